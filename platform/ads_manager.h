#pragma once
// The one advert facade the game calls (rewarded videos, interstitials, the banner), over a
// first network and a second one used whenever the first has nothing ready. A build without
// adverts runs it over two stand-ins that never have one: every rewarded offer then hears
// "no advert available" at once and handles it as its own failure.

#include "engine/scene/component.h"
#include "platform/advert_network.h"

#include <functional>
#include <memory>
#include <string>

namespace vt {

class AdsManager : public Component {
  VT_COMPONENT(AdsManager)
 public:
  /// The networks' identifiers for this build (empty: none configured).
  std::string adMobAppID;
  std::string bannerUnit, interstitialUnit, rewardedUnit;
  std::string placementBanner, placementInterstitial, placementRewarded;

  /// The facade of the process: the stored one, else the first in the scene, else one made on
  /// an object of its own that outlives scene loads.
  static AdsManager& Instance();

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  /// Puts the two networks in place (tests, and builds that have networks) and loads ahead.
  void SetNetworks(std::unique_ptr<AdvertNetwork> first, std::unique_ptr<AdvertNetwork> second);
  /// Loads one advert of each kind on both networks again.
  void InitializeAds();

  /// Shows a rewarded video from the first network that has one ready; `done` hears exactly
  /// once how it ended (at once with notAvailable when none has one, after a new load was
  /// started on the second).
  void ShowVideoReward(std::function<void(AdvertOutcome)> done);
  /// Whether a rewarded video is ready to show.
  bool isVideoAvaiable() const;
  /// Shows an interstitial when one is ready (the first network loads its next one at once).
  void ShowInterstitial();
  void ShowBanner();
  void HideBanner();

  /// Rewarded videos asked for and how many of them were available, for the state dump.
  int rewardedAsked() const { return rewardedAsked_; }
  int rewardedShown() const { return rewardedShown_; }

 private:
  AdvertNetwork& First();
  AdvertNetwork& Second();

  std::unique_ptr<AdvertNetwork> first_, second_;
  int rewardedAsked_ = 0;
  int rewardedShown_ = 0;
  bool loggedNone_ = false;
  static inline AdsManager* instance_ = nullptr;
};

}  // namespace vt
