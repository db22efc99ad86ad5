/*
 * Names the outcomes of a rewarded video and supplies the network that has none. Its readiness
 * answers are all false, so a caller that checks first does not reach its show methods.
 */
#include "platform/advert_network.h"

namespace vt {

const char* AdvertOutcomeName(AdvertOutcome outcome) {
  switch (outcome) {
    case AdvertOutcome::watched: return "watched";
    case AdvertOutcome::skipped: return "skipped";
    case AdvertOutcome::notAvailable: return "no advert available";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

namespace {

class NoAdvertNetwork final : public AdvertNetwork {
 public:
  void LoadRewarded() override {}
  void LoadInterstitial() override {}
  void LoadBanner() override {}
  bool RewardedReady() const override { return false; }
  bool InterstitialReady() const override { return false; }
  bool HasBanner() const override { return false; }
  void ShowRewarded(std::function<void(AdvertOutcome)> done) override {
    // Answers before ShowRewarded returns; an empty callback is skipped because calling it would
    // throw.
    if (done) done(AdvertOutcome::notAvailable);
  }
  void ShowInterstitial() override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  std::string Name() const override { return "none"; }
};

}  // namespace

std::unique_ptr<AdvertNetwork> MakeNoAdvertNetwork() { return std::make_unique<NoAdvertNetwork>(); }

}  // namespace vt
