#pragma once
// An advertising network as the game's advert facade uses it: rewarded videos, interstitials
// and a banner, each loaded ahead and shown when ready. The desktop build has no network: its
// stand-in never has an advert, so every offer sees "no advert available".

#include <functional>
#include <memory>
#include <string>

namespace vt {

/// How a rewarded video ended.
enum class AdvertOutcome {
  /// Watched to the end: the offer pays.
  watched,
  /// Closed before its end: nothing is paid.
  skipped,
  /// There was none to show (nothing loaded, or no network).
  notAvailable,
};

const char* AdvertOutcomeName(AdvertOutcome outcome);

class AdvertNetwork {
 public:
  virtual ~AdvertNetwork() = default;
  /// Starts loading one of each kind; loads that fail are only logged.
  virtual void LoadRewarded() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void LoadBanner() = 0;
  virtual bool RewardedReady() const = 0;
  virtual bool InterstitialReady() const = 0;
  virtual bool HasBanner() const = 0;
  /// Shows the loaded rewarded video; `done` is called once, when it closes.
  virtual void ShowRewarded(std::function<void(AdvertOutcome)> done) = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  /// For the log: "none" for the stand-in.
  virtual std::string Name() const = 0;
};

/// The network of a build without adverts: nothing ever loads, nothing is shown.
std::unique_ptr<AdvertNetwork> MakeNoAdvertNetwork();

}  // namespace vt
