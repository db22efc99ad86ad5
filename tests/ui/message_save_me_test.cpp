// The continue dialog on its own: its price, its countdown in physics steps, the advert every
// other key press, the continue for an advert (once, with its grace) and the ways it ends the
// run when the player does not continue.

#include "core/modules.h"
#include "core/register_game.h"
#include "core/save_load_data.h"
#include "engine/scene/engine.h"
#include "engine/store/preferences.h"
#include "engine/time/time.h"
#include "platform/ads_manager.h"
#include "ui/message_save_me.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace vt {
namespace {

// An advertising network with a rewarded video always ready that ends as the test says.
struct ReadyNetwork final : AdvertNetwork {
  AdvertOutcome ends = AdvertOutcome::watched;
  std::function<void(AdvertOutcome)> pending;
  void LoadRewarded() override {}
  void LoadInterstitial() override {}
  void LoadBanner() override {}
  bool RewardedReady() const override { return true; }
  bool InterstitialReady() const override { return false; }
  bool HasBanner() const override { return false; }
  // The video closes when the test says (Close), as a real one would frames later.
  void ShowRewarded(std::function<void(AdvertOutcome)> done) override { pending = std::move(done); }
  void Close() {
    if (auto done = std::move(pending)) done(ends);
  }
  void ShowInterstitial() override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  std::string Name() const override { return "ready"; }
};

class SaveMeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("vt-save-me-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ResetModulesToDefaults();
    RegisterGameComponents();
    Time::Reset();
    store = std::make_unique<Preferences>();
    ASSERT_TRUE(store->Open(dir));
    SaveLoadData::store = store.get();
    Modules.bonusFirst = 1;
    Modules.winRunning = 0;
    Modules.statusGame = StatusGame::over;
    box = engine.CreateObject("SaveMeBox");
    dialog = box->AddComponent<MessageSaveMe>();
    Modules.mesSaveMeBox = box;
    MessageSaveMe::runTimeShowInterstitial = 0;
  }
  void TearDown() override {
    SaveLoadData::store = nullptr;
    std::filesystem::remove_all(dir);
    Time::Reset();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(Time::fixedDeltaTime);
  }
  void Crash() {
    Modules.statusGame = StatusGame::over;
    box->SetActive(true);
    dialog->StartShowMessage();
  }
  ReadyNetwork* UseReadyNetwork() {
    auto n = std::make_unique<ReadyNetwork>();
    ReadyNetwork* ready = n.get();
    AdsManager::Instance().SetNetworks(std::move(n), nullptr);
    return ready;
  }

  std::filesystem::path dir;
  std::unique_ptr<Preferences> store;
  Engine engine;
  SceneObject* box = nullptr;
  MessageSaveMe* dialog = nullptr;
};

TEST_F(SaveMeTest, EachContinueCostsTwiceTheLastAndTooFewKeysHandOverToBuyingKeys) {
  SceneObject* buyKeys = engine.CreateObject("NotEnoughKey");
  buyKeys->SetActive(false);
  Modules.mesNotEnoughKey = buyKeys;
  Modules.totalKey = 1 + 2 + 4 + 7;
  Steps(5);
  for (const int price : {1, 2, 4}) {
    Crash();
    EXPECT_EQ(Modules.ContinueCost(), price);
    const int before = Modules.totalKey;
    dialog->ButtonSaveMeClick();
    EXPECT_EQ(Modules.totalKey, before - price);
    EXPECT_EQ(Modules.statusGame, StatusGame::play) << "continued for " << price;
    EXPECT_GT(Modules.timeSaveMeLatest, 0) << "with the grace after a continue";
  }
  Crash();
  dialog->ButtonSaveMeClick();
  EXPECT_EQ(Modules.totalKey, 7) << "8 keys asked, 7 owned: nothing paid";
  EXPECT_TRUE(buyKeys->activeSelf()) << "the key shop opens";
  EXPECT_FALSE(box->activeSelf()) << "and the continue dialog closes";
  EXPECT_FALSE(dialog->mesShow) << "its countdown stopped under the key shop";
  EXPECT_EQ(Modules.statusGame, StatusGame::over);
}

TEST_F(SaveMeTest, TheCountdownRunsThreeSecondsOfPhysicsStepsThenTheRunEnds) {
  Modules.coinPlayer = 40;
  const int banked = Modules.totalCoin;
  Crash();
  EXPECT_EQ(dialog->totalTime, 150);
  Steps(149);
  EXPECT_TRUE(dialog->mesShow);
  EXPECT_EQ(Modules.totalCoin, banked) << "not over yet";
  Steps(1);
  EXPECT_FALSE(dialog->mesShow);
  EXPECT_FALSE(box->activeSelf());
  EXPECT_EQ(Modules.totalCoin, banked + 40) << "the run ended and its coins were banked";
}

TEST_F(SaveMeTest, EveryOtherPressOfTheKeyButtonInTheProcessShowsAnAdvert) {
  AdsManager& ads = AdsManager::Instance();
  ads.SetNetworks(nullptr, nullptr);
  Modules.totalKey = 100;
  const int asked = ads.rewardedAsked();
  for (int press = 1; press <= 4; ++press) {
    Crash();
    dialog->ButtonSaveMeClick();
    EXPECT_EQ(ads.rewardedAsked() - asked, (press + 1) / 2) << "press " << press;
  }
}

TEST_F(SaveMeTest, AnAdvertContinuesOnceWithItsGraceAndNoAdvertLetsTheCountdownGoOn) {
  // No advert: the countdown goes on where it stood, and a tap outside still gives up.
  AdsManager::Instance().SetNetworks(nullptr, nullptr);
  Crash();
  Steps(50);
  dialog->ButtonSaveMeAdsClick();
  EXPECT_TRUE(dialog->mesShow) << "no advert: the countdown goes on";
  EXPECT_EQ(dialog->tunTime, 50);
  dialog->PanelOutsideClick(true);
  EXPECT_FALSE(box->activeSelf()) << "giving up still works";

  // A watched advert: one continue after half a second, with the grace of a continue.
  ReadyNetwork* network = UseReadyNetwork();
  Crash();
  const int price = Modules.ContinueCost();
  dialog->ButtonSaveMeAdsClick();
  EXPECT_FALSE(dialog->mesShow) << "the countdown waits for the advert";
  Steps(500);
  EXPECT_EQ(Modules.statusGame, StatusGame::over) << "nothing before the advert closes";
  network->Close();
  dialog->PanelOutsideClick(false);
  EXPECT_TRUE(box->activeSelf()) << "a tap outside after the continue was granted is ignored";
  Steps(static_cast<int>(0.6f / Time::fixedDeltaTime));
  EXPECT_EQ(Modules.statusGame, StatusGame::play);
  EXPECT_GT(Modules.timeSaveMeLatest, 0);
  EXPECT_EQ(Modules.ContinueCost(), price * 2) << "one continue raises the price once";
  dialog->CallReward(true);
  Steps(50);
  EXPECT_EQ(Modules.ContinueCost(), price * 2) << "a second completion pays nothing";

  // A skipped advert grants nothing and the countdown goes on.
  network->ends = AdvertOutcome::skipped;
  Crash();
  dialog->ButtonSaveMeAdsClick();
  network->Close();
  EXPECT_TRUE(dialog->mesShow);
  EXPECT_FALSE(dialog->clickReborn);
  AdsManager::Instance().SetNetworks(nullptr, nullptr);
}

}  // namespace
}  // namespace vt
