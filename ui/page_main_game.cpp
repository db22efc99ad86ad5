// The main page's life: creation and the references it publishes, the reset back to the menu,
// the frame, the dialog gate and the language of its labels.

#include "ui/page_main_game.h"

#include "core/modules.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "progression/reward_popup.h"
#include "progression/task_data.h"
#include "progression/task_messages.h"
#include "runner/hero_controller.h"
#include "ui/language_text.h"
#include "ui/page_main_shared.h"
#include "ui/task_list_box.h"
#include "world/camera_controller.h"
#include "world/create_pool_terrains.h"
#include "world/terrain_controller.h"

#include <cmath>

namespace vt {

void PageMainGame::Reflect(FieldVisitor& v) {
#define VT_PAGE_REFLECT(name) v.Field(#name, name);
  VT_PAGE_PUBLISHED_OBJECTS(VT_PAGE_REFLECT)
  VT_PAGE_PUBLISHED_TEXTS(VT_PAGE_REFLECT)
  VT_PAGE_OBJECTS(VT_PAGE_REFLECT)
#undef VT_PAGE_REFLECT
  v.Field("listHeroUse", listHeroUse);
  v.Field("carPolice", carPolice);
  v.Field("pointPoliceCar", pointPoliceCar);
  v.Field("pointStartEnemyLeft", pointStartEnemyLeft);
  v.Field("angleStartEnemyLeft", angleStartEnemyLeft);
  v.Field("pointShowHeroFallback", pointShowHeroFallback);
  v.Field("curveJump", curveJump);
  v.Field("timeShowWarning", timeShowWarning);
  v.Field("maxTime", maxTime);
  v.Field("timeWaitTop", timeWaitTop);
  v.Field("timeRanJump", timeRanJump);
  v.Field("timeAniStart", timeAniStart);
  v.Field("returnToMenuAfter", returnToMenuAfter);
}

void PageMainGame::DeclareMethods(MethodTable<PageMainGame>& m) {
  m.Add<&PageMainGame::ResetGame>("ResetGame");
  m.Add<&PageMainGame::StartMainGame>("StartMainGame");
  m.Add<&PageMainGame::RunJumpIdleMenu>("RunJumpIdleMenu");
  m.Add<&PageMainGame::InputButtonDown>("InputButtonDown");
  m.Add<&PageMainGame::InputButtonStay>("InputButtonStay");
  m.Add<&PageMainGame::InputButtonUp>("InputButtonUp");
  m.Add<&PageMainGame::UseHoverboard>("UseHoverboard");
  m.Add<&PageMainGame::BuyScoreBooster>("BuyScoreBooster");
  m.Add<&PageMainGame::ShowMissionsChallenge>("ShowMissionsChallenge");
  m.Add<&PageMainGame::UpdateScoreNow>("UpdateScoreNow");
  m.Add<&PageMainGame::ChangeAllLanguage>("ChangeAllLanguage");
  m.Add<&PageMainGame::ButtonPauseGameClick>("ButtonPauseGameClick");
  m.Add<&PageMainGame::ButtonSettingClick>("ButtonSettingClick");
  m.Add<&PageMainGame::ButtonRankingClick>("ButtonRankingClick");
  m.Add<&PageMainGame::ButtonHeroClick>("ButtonHeroClick");
  m.Add<&PageMainGame::ButtonShopClick>("ButtonShopClick");
  m.Add<&PageMainGame::ButtonRankClick>("ButtonRankClick");
  m.Add<&PageMainGame::ButtonSkisMenuClick>("ButtonSkisMenuClick");
  m.Add<&PageMainGame::ButtonKeyMenuClick>("ButtonKeyMenuClick");
  m.Add<&PageMainGame::ButtonViewAdsClick>("ButtonViewAdsClick");
  m.Add<&PageMainGame::ButtonMissionsClick>("ButtonMissionsClick");
  m.Add<&PageMainGame::ButtonChallengeClick>("ButtonChallengeClick");
  m.Add<&PageMainGame::ButtonTaskClick>("ButtonTaskClick");
  m.Add<&PageMainGame::ButtonRateClick>("ButtonRateClick");
  m.Add<&PageMainGame::ButtonShareFacebook>("ButtonShareFacebook");
  m.Add<&PageMainGame::ButtonSpinWheel>("ButtonSpinWheel");
  m.Add<&PageMainGame::ButtonInviteFacebook>("ButtonInviteFacebook");
  m.Add<&PageMainGame::ShowRateBox>("ShowRateBox");
  m.Add<&PageMainGame::EffectAddSkisKeys>("EffectAddSkisKeys");
  m.Add<&PageMainGame::UpdateNewTotalSkis>("UpdateNewTotalSkis");
  m.Add<&PageMainGame::UpdateNewTotalKey>("UpdateNewTotalKey");
  m.Add<&PageMainGame::UpdateAvatarTop>("UpdateAvatarTop");
  m.Add<&PageMainGame::HideMesWeekReward>("HideMesWeekReward");
  m.Add<&PageMainGame::UpdateKeys>("UpdateKeys");
  m.Add<&PageMainGame::UpdateNeedKeys>("UpdateNeedKeys");
  m.Add<&PageMainGame::BackToMenuAfterRun>("BackToMenuAfterRun");
  // The controls of the menu, without arguments: the tap to play sounds, the one after
  // another page's play button does not.
  m.Add<&PageMainGame::ClickPlayGameTap>("ClickPlayGame");
  m.Add<&PageMainGame::ClickPlayGameDogecoinTap>("ClickPlayGameDogecoin");
  m.Add<&PageMainGame::HideChallenge>("AudoHideChallenge");
  m.Add<&PageMainGame::HideCarPolice>("HideCarPolice");
}

PageMainGame* PageMainGame::Find() {
  return Engine::HasCurrent() ? Engine::Current().FindObjectOfType<PageMainGame>() : nullptr;
}

HeroController* PageMainGame::Hero() const {
  SceneObject* hero = Modules.mainCharacter.get();
  return hero ? hero->GetComponent<HeroController>() : nullptr;
}

bool PageMainGame::MenuShown() const { return page_main::Shown(containUIMenu); }

Animator* PageMainGame::CameraAnimator() {
  CameraController* cam = camera_.get();
  return cam ? cam->GetComponent<Animator>() : nullptr;
}

// The camera's swing is over once it reaches the run pose; the camera then stops its animator
// and follows the runner.
bool PageMainGame::PlayAnimationDone() {
  Animator* animator = CameraAnimator();
  return !animator || !animator->enabled() || animator->IsInState("CameraMenuRun");
}

bool PageMainGame::PoolReady() const {
  SceneObject* poolObject = Modules.poolTerrains.get();
  auto* pool = poolObject ? poolObject->GetComponent<CreatePoolTerrains>() : nullptr;
  return !pool || pool->complete();
}

void PageMainGame::Awake() {
  jump_ = page_main::CurveOf(curveJump);
  // No hop is under way: the hop runs while its clock is below the curve's key count.
  timeRunJump = static_cast<float>(jump_.keyCount());
  // Published once; a reference the scene leaves empty keeps what another component set.
#define VT_PAGE_PUBLISH(name) \
  if (name) Modules.name = name.get();
  VT_PAGE_PUBLISHED_OBJECTS(VT_PAGE_PUBLISH)
#undef VT_PAGE_PUBLISH
#define VT_PAGE_PUBLISH_TEXT(name) \
  if (Text* t = page_main::Get<Text>(name)) Modules.name = t;
  VT_PAGE_PUBLISHED_TEXTS(VT_PAGE_PUBLISH_TEXT)
#undef VT_PAGE_PUBLISH_TEXT
  if (Modules.listHeroUse.empty()) Modules.listHeroUse = listHeroUse;
  if (auto* image = page_main::Get<Image>(avatarTop)) Modules.avatarTop = image;
  if (auto* image = page_main::Get<Image>(flagTop)) Modules.flagTop = image;
  ChangeAllLanguage();
}

void PageMainGame::Start() {
  // The run's controls read the keys, the pad and the finger and ask the page about its
  // dialogs; the page's touch surface hands them its touches.
  if (RunControls* controls = RunControls::Find()) {
    controls->SetHost(this);
    controls->readPointer = false;
  }
  TakeOverTaskButton();
  InvokeRepeating("EffectAddSkisKeys", 2, 2);
  page_main::SetShown(containUIMenu, false);
  page_main::SetShown(containUIPlay, false);
}

void PageMainGame::OnEnable() {
  Runtime = runTimeWait = 0;
  page_main::SetShown(mesSetting, false);
  if (HeroController* hero = Hero()) {
    PlayBoardPose();
    hero->transform().SetPosition({0, Modules.pointHeroTerrain + kMenuHeight, 0});
    timeRunJump = static_cast<float>(jump_.keyCount());
    mesFakeJump = false;
    originPointJump = hero->transform().position().y;
    ScheduleMenuHop();
  }
  if (TaskData::newTaskDone != -1 && page_main::Shown(containUIPlay)) {
    TaskMessages::ShowMessageTask(TaskData::newTaskDone);
    TaskData::newTaskDone = -1;
  }
  Modules.SetStatusButWheelSpin(butWheelSpin.get());
  UpdatePageButtons();
}

void PageMainGame::OnDisable() {
  // The end rule hides the page for the page that follows the run; while that page is not in
  // the scene nothing else shows, and the menu comes back.
  if (Modules.statusGame == StatusGame::over) WatchRunEnd();
}

void PageMainGame::ResetGame() {
  endScheduled_ = false;
  CancelInvoke("BackToMenuAfterRun");
  page_main::SetShown(rateBox, false);
  page_main::SetShown(containUIMenu, true);
  page_main::SetShown(containUIPlay, false);
  if (Text* t = page_main::Get<Text>(textCoinPlay)) t->SetText("0");
  waitPlayAnimation_ = false;
  if (Animator* animator = CameraAnimator()) {
    animator->SetTrigger("TriReset");
    animator->SetEnabled(true);
  }
  page_main::SetShown(containMainGame, true);
  for (const Ref<SceneObject>* other : {&containHeroConstruct, &containAchievement, &containShopItem, &containHighScore,
                                        &containOpenBox, &containWheelSpin, &containScratchCard, &containRank})
    page_main::SetShown(*other, false);
  // The daily sets' dialogs show the set in play, or fetch one.
  for (const Ref<SceneObject>* box : {&missionsBox, &challengeBox})
    if (SceneObject* o = box->get()) o->SendMessage("StartShowMessage");
  page_main::SetText(textTotalSkis, std::to_string(Modules.totalSkis));
  page_main::SetText(textTotalKeys, std::to_string(Modules.totalKey));
  page_main::SetShown(backgroundMeter, false);
  if (SceneObject* meter = backgroundMeter.get(); meter && meter->transform().childCount() > 2)
    meter->transform().GetChild(2)->transform().SetLocalEulerAngles({0, 0, 0});
  page_main::SetShown(frameScorebooster, false);
  // The run's state back to its defaults; this also stops the music of the run on the page.
  Modules.ResetGame();
  Modules.PlayAudioClipLoop(Modules.audioBGMenu, gameObject(), true, true);
  // The pages finished in the run are paid as the menu shows.
  TaskData::PayPendingPageRewards();
  if (auto* terrain = dynamic_cast<TerrainController*>(Modules.terrainController.get())) terrain->ResetTerrain();
  if (CameraController* cam = camera_.get()) cam->CallStart();
  CreateCharacters();
  UpdateMyInfo();
  runTimeWait = 0;
  UpdateAvatarTop();
  if (Modules.autoTapPlay) {
    Modules.autoTapPlay = false;
    ClickPlayGame(false);
  }
}

bool PageMainGame::CheckNoMessageShow() const {
  if (TaskListBox::IsOpen() || CurrentRewardPopup()) return false;
  return ShownDialogs().empty();
}

void PageMainGame::ChangeAllLanguage() {
  struct Label {
    Ref<SceneObject> PageMainGame::*text;
    const std::vector<std::string>* table;
    bool bodyFace;
  };
  const Label labels[] = {
      {&PageMainGame::textTapToPlay, &AllLanguages::menuTapToPlay, false},
      {&PageMainGame::textButMission, &AllLanguages::menuMissions, false},
      {&PageMainGame::textButChallenge, &AllLanguages::menuChallenge, false},
      {&PageMainGame::textButTask, &LanguageTask::taskTitle, false},
      {&PageMainGame::textButTopRun, &AllLanguages::menuTopRun, false},
      {&PageMainGame::textButHero, &AllLanguages::menuHero, false},
      {&PageMainGame::textButShop, &AllLanguages::menuShop, false},
      {&PageMainGame::textButHighScore, &AllLanguages::menuHighScore, false},
      {&PageMainGame::textButApply, &AllLanguages::menuApply, false},
      {&PageMainGame::textButCancel, &AllLanguages::menuCancel, false},
      {&PageMainGame::textButSpin, &AllLanguages::menuSpin, false},
      {&PageMainGame::textNoteGetFree, &AllLanguages::menuGetFree, true},
      {&PageMainGame::textButSetting, &AllLanguages::menuSetting, false},
      {&PageMainGame::textNeedKeys, nullptr, false},
      {&PageMainGame::textPlayerName, nullptr, false},
  };
  for (const Label& l : labels) {
    Text* t = page_main::Get<Text>(this->*l.text);
    if (!t) continue;
    if (l.table)
      if (const std::string& s = InLanguage(*l.table); !s.empty()) t->SetText(s);
    UseFont(t, l.bodyFace ? AllLanguages::listFontLangB : AllLanguages::listFontLangA);
  }
  if (SceneObject* guide = panelGameGuide.get())
    if (SceneObject* text = guide->FindChild("TextGuide")) UseFont(text->GetComponent<Text>(), AllLanguages::listFontLangA);
  ApplyTaskLanguage();
  shownLanguage_ = Modules.indexLanguage;
}

void PageMainGame::Update() {
  if (!ready_) {
    // The menu waits for the track pieces to be pooled: nothing to stand on before.
    if (!PoolReady()) return;
    ready_ = true;
    ResetGame();
    return;
  }
  if (Modules.indexLanguage != shownLanguage_) ChangeAllLanguage();
  WarmTaskMessages();
  ShowTaskMessages();
  // A dialog holds the game still (the run's controls give up the touch).
  if (Time::timeScale == 0) return;
  if (MenuShown()) ReadMenuKeys();
  if (waitPlayAnimation_ && PlayAnimationDone()) {
    waitPlayAnimation_ = false;
    StartMainGame();
  }
  if (mesAniStart) RunIntro();
  CheckHoverboardReminder();
  if (MenuShown()) RunMenuHop();
  if (Modules.typeWeekReward != 0) PayWeekReward();
}

// Away from a touch screen Return and Space, or the pad's A or Start, tap to play, unless a
// dialog takes them.
void PageMainGame::ReadMenuKeys() {
  if (Modules.statusGame != StatusGame::menu || !CheckNoMessageShow()) return;
  const bool key = Input::GetKeyDown(Key::kReturn) || Input::GetKeyDown(Key::kSpace);
  const bool pad = Input::GetPadButtonDown(PadButton::kA) || Input::GetPadButtonDown(PadButton::kStart);
  if (key || pad) ClickPlayGame(true);
}

}  // namespace vt
