// The advert facade over two networks: the first when it has an advert ready, the second
// otherwise, one answer per rewarded request, and "no advert available" on a build without
// networks.

#include "engine/scene/engine.h"
#include "platform/ads_manager.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt::test {
namespace {

// A network whose adverts are ready when the test says, and whose rewarded video ends as the
// test says (or, with `twice`, reports its end twice, as a faulty network might).
struct FakeNetwork final : AdvertNetwork {
  // Showing a rewarded video or an interstitial clears its flag, so one advert serves one show.
  // The banner flag stays as the test set it.
  bool rewarded = false, interstitial = false, banner = false, twice = false;
  AdvertOutcome ends = AdvertOutcome::watched;
  // Every load, show and hide is recorded in order. The tests compare whole lists, so an extra
  // call or a changed order fails them.
  std::vector<std::string> calls;
  void LoadRewarded() override { calls.push_back("loadRewarded"); }
  void LoadInterstitial() override { calls.push_back("loadInterstitial"); }
  void LoadBanner() override { calls.push_back("loadBanner"); }
  bool RewardedReady() const override { return rewarded; }
  bool InterstitialReady() const override { return interstitial; }
  bool HasBanner() const override { return banner; }
  // The answer comes before this call returns. The flag is cleared first, so code that runs inside
  // the callback already finds the advert used up.
  void ShowRewarded(std::function<void(AdvertOutcome)> done) override {
    calls.push_back("showRewarded");
    rewarded = false;
    done(ends);
    if (twice) done(ends);
  }
  void ShowInterstitial() override {
    calls.push_back("showInterstitial");
    interstitial = false;
  }
  void ShowBanner() override { calls.push_back("showBanner"); }
  void HideBanner() override { calls.push_back("hideBanner"); }
  std::string Name() const override { return "fake"; }
};

class AdsManagerTest : public ::testing::Test {
 protected:
  // The manager is one instance shared by every test, so each test installs fresh networks. The
  // raw pointers must be taken before the move, which hands ownership to the manager. Calls
  // recorded during the installation are dropped, so that each test starts from an empty list.
  void SetUp() override {
    ads = &AdsManager::Instance();
    auto a = std::make_unique<FakeNetwork>();
    auto b = std::make_unique<FakeNetwork>();
    first = a.get();
    second = b.get();
    ads->SetNetworks(std::move(a), std::move(b));
    first->calls.clear();
    second->calls.clear();
  }
  // The callback writes to a local by reference. This works because the fakes answer before
  // ShowVideoReward returns, and for the same reason the returned list is complete.
  std::vector<AdvertOutcome> Ask() {
    std::vector<AdvertOutcome> heard;
    ads->ShowVideoReward([&heard](AdvertOutcome o) { heard.push_back(o); });
    return heard;
  }

  Engine engine;
  AdsManager* ads = nullptr;
  FakeNetwork* first = nullptr;
  FakeNetwork* second = nullptr;
};

// The third row has the network report its end twice, yet one answer may reach the caller. In the
// last row the fakes would end with watched, so hearing notAvailable shows that no network was
// asked to play.
TEST_F(AdsManagerTest, ARewardedVideoComesFromTheFirstNetworkWithOneReadyAndIsAnsweredOnce) {
  struct Case {
    bool firstReady, secondReady, twice;
    AdvertOutcome ends, heard;
    const char* shownBy;
  } cases[] = {
      {true, true, false, AdvertOutcome::watched, AdvertOutcome::watched, "first"},
      {false, true, false, AdvertOutcome::skipped, AdvertOutcome::skipped, "second"},
      {true, false, true, AdvertOutcome::watched, AdvertOutcome::watched, "first"},
      {false, false, false, AdvertOutcome::watched, AdvertOutcome::notAvailable, ""},
  };
  for (const Case& c : cases) {
    // The fakes live through all rows and a show uses up the ready flag, so flags, endings and
    // call lists are set anew for each row.
    first->rewarded = c.firstReady;
    second->rewarded = c.secondReady;
    first->twice = second->twice = c.twice;
    first->ends = second->ends = c.ends;
    first->calls.clear();
    second->calls.clear();
    const std::vector<AdvertOutcome> heard = Ask();
    ASSERT_EQ(heard.size(), 1u) << c.shownBy << ": one answer for one request";
    EXPECT_EQ(heard[0], c.heard) << c.shownBy;
    // An empty name stands for no network and selects the other branch of the checks.
    FakeNetwork* shower = std::string(c.shownBy) == "first" ? first : std::string(c.shownBy) == "second" ? second : nullptr;
    if (shower) {
      // The network that showed the video is also the one asked for the next, and only after the
      // show.
      EXPECT_EQ(shower->calls, (std::vector<std::string>{"showRewarded", "loadRewarded"})) << "the next one loads";
    } else {
      EXPECT_EQ(second->calls, std::vector<std::string>{"loadRewarded"}) << "nothing ready: the second loads";
      EXPECT_TRUE(first->calls.empty());
    }
  }
}

TEST_F(AdsManagerTest, InterstitialsAndTheBannerFallBackToTheSecondNetwork) {
  first->interstitial = true;
  ads->ShowInterstitial();
  EXPECT_EQ(first->calls, (std::vector<std::string>{"showInterstitial", "loadInterstitial"})) << "the next at once";
  // The first show used up the first network's interstitial and the second never had one, so this
  // request shows nothing and only starts a load.
  ads->ShowInterstitial();
  EXPECT_EQ(second->calls, std::vector<std::string>{"loadInterstitial"}) << "none ready: the second loads one";
  second->calls.clear();

  ads->ShowBanner();
  ads->HideBanner();
  // The second network gets the banner calls although its own banner flag is false too: being the
  // fallback is enough. Hiding is then followed by a load.
  EXPECT_EQ(second->calls, (std::vector<std::string>{"showBanner", "hideBanner", "loadBanner"}));
  first->banner = true;
  // The interstitial calls recorded above would otherwise be part of the comparison below.
  first->calls.clear();
  ads->ShowBanner();
  ads->HideBanner();
  // With a banner of its own the first network takes both calls, and here hiding starts no load.
  EXPECT_EQ(first->calls, (std::vector<std::string>{"showBanner", "hideBanner"}));
}

TEST(AdsManagerBuild, WithoutNetworksEveryOfferHearsNoAdvertAvailable) {
  Engine engine;
  AdsManager& ads = AdsManager::Instance();
  EXPECT_EQ(&ads, &AdsManager::Instance()) << "one per process";
  EXPECT_FALSE(ads.isVideoAvaiable());
  int heard = 0;
  // Starts as a different outcome, so the check below passes only if the callback really wrote
  // notAvailable.
  AdvertOutcome outcome = AdvertOutcome::watched;
  ads.ShowVideoReward([&](AdvertOutcome o) {
    ++heard;
    outcome = o;
  });
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(outcome, AdvertOutcome::notAvailable);
  // Nothing is expected of these calls except that they return when there is no advert to show.
  ads.ShowInterstitial();
  ads.ShowBanner();
  ads.HideBanner();
}

}  // namespace
}  // namespace vt::test
