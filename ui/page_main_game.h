#pragma once
// The main page: the menu before a run and the run's interface during one. It owns the two
// interface groups (containUIMenu, containUIPlay) and switches between them, builds the
// character and the chaser for every run, plays the tap-to-play and the intro in which the
// character walks to the start line, reads the run's keys and touches, and opens every other
// page and dialog reachable from the menu through one table of entries (page_main_entries.cpp).
// A page or dialog that is not in the scene yet leaves its button shown greyed, taking no press.
//
// Split by concern: page_main_game.cpp (creation, reset, the frame, language, the gate),
// page_main_run.cpp (characters, the start, the intro, the end of a run, the menu hop),
// page_main_entries.cpp (the buttons and what they open), page_main_info.cpp (counters, the
// player badge, the leader, the weekly reward), page_main_tasks.cpp (the task popups).

#include "engine/anim/curve.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "ui/run_controls.h"
#include "world/camera_controller.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class Animator;
class HeroController;

// Scene references that the page publishes into the Modules field of the same name, as
// objects and as texts.
#define VT_PAGE_PUBLISHED_OBJECTS(X)                                                                         \
  X(containMainGame) X(containHeroConstruct) X(containAchievement) X(containShopItem) X(containHighScore)     \
  X(containOpenBox) X(containWheelSpin) X(containScratchCard) X(containRank) X(containMesItems)                \
  X(containButtonBuy) X(containEffectAddPoint) X(panelHighScoreNow) X(panelGameGuide) X(panelMissions)         \
  X(panelChallenge) X(panelBonus) X(panelCrackGlass) X(buttonHoverboard) X(mesSaveMeBox) X(mesSaveMeFullBox)   \
  X(mesNotEnoughKey) X(bonusFirstBox) X(resultOnlineBox) X(parentTextEffect) X(containMesBoom) X(parentShowHide)   \
  X(panelBGEffectBonus) X(panelTextEffectBonus) X(panelTextEffectWinLose) X(panelShowEatItemsLeft)              \
  X(panelShowEatItemsRight) X(panelEffectAddPoint) X(mesDiamondDeduction) X(mesDiamondIncrease)
#define VT_PAGE_PUBLISHED_TEXTS(X) X(textCoinPlay) X(textScorePlay) X(textXPointPlay) X(textHighScore) X(textWorldScore)

// The page's own scene references.
#define VT_PAGE_OBJECTS(X)                                                                                    \
  X(containUIMenu) X(containUIPlay) X(textTotalSkis) X(textTotalKeys) X(textSkis) X(textKey) X(parentSkis)     \
  X(parentKey) X(textNeedKeys) X(textTotalKeySave) X(mesPauseGame) X(mesCountTime) X(mesSetting) X(getSkisBox) \
  X(getKeysBox) X(missionsBox) X(challengeBox) X(listLanguageBox) X(rateBox) X(shareFBBox) X(inviteFBBox)      \
  X(listTaskBox) X(mesBuyHoverMore) X(mesBuyScoreMore) X(mesWeekReward) X(mesPlayDogeMode)                     \
  X(policeCar) X(parentCharacters) X(backgroundMeter) X(frameScorebooster) X(butWheelSpin) X(iconButSkis)      \
  X(iconMesSkis) X(panelIconMe) X(myAvatar) X(myFlag) X(myBadge) X(avatarTop) X(flagTop) X(textTapToPlay)      \
  X(textButMission) X(textButChallenge) X(textButTask) X(textButTopRun) X(textButHero) X(textButShop)          \
  X(textButHighScore) X(textButSpin) X(textButApply) X(textButCancel) X(textNoteGetFree) X(messageBox)         \
  X(messageRemid) X(textButSetting) X(textPlayerName) X(textScoreTop)

/// What a menu button opens: another page (its container replaces this page) or a dialog
/// over it.
enum class PageId {
  pauseGame,
  setting,
  ranking,
  hero,
  shop,
  rank,
  spinWheel,
  skisMenu,
  keyMenu,
  missions,
  challenge,
  task,
  rate,
  shareFB,
  buyHoverMore,
  buyScoreMore,
};

class PageMainGame : public Component, public RunControlsHost {
  VT_COMPONENT(PageMainGame)
 public:
  // Keys and touches are read before the runner steps.
  static constexpr int kExecutionOrder = -100;
  /// Seconds of tap-to-play before the intro when the camera has no menu-to-run animation.
  static constexpr float kPlayAnimationTime = 0.3f;
  /// Units a second the character and the chaser walk during the intro.
  static constexpr float kIntroWalkSpeed = 7.5f;
  /// The character stands this high above the track in the menu.
  static constexpr float kMenuHeight = 0.3f;
  /// Seconds a pop-up of the counters lives.
  static constexpr float kCounterPopTime = 0.3f;

#define VT_PAGE_DECLARE(name) Ref<SceneObject> name;
  VT_PAGE_PUBLISHED_OBJECTS(VT_PAGE_DECLARE)
  VT_PAGE_PUBLISHED_TEXTS(VT_PAGE_DECLARE)
  VT_PAGE_OBJECTS(VT_PAGE_DECLARE)
#undef VT_PAGE_DECLARE

  /// The characters a player can run with; the first is the fallback of an unknown code.
  std::vector<Ref<SceneObject>> listHeroUse;
  /// Where the chaser (Modules.createEnemyLeft) waits in the menu, beside the character, and
  /// its turn about the vertical, degrees.
  Vec3 pointStartEnemyLeft{-3.5f, 0, 2.5f};
  float angleStartEnemyLeft = 160;
  /// The decoration car of the menu, made once from policeCar and reused.
  Ref<SceneObject> carPolice;
  Vec3 pointPoliceCar{6, 0, 12};
  /// Where the character starts its intro walk when it has no marker of its own (pointShowHero),
  /// relative to its menu spot.
  Vec3 pointShowHeroFallback{0, 0, -7.5f};
  /// The menu hop: keys of (seconds, height).
  std::vector<Vec2> curveJump{{0, 0}, {0.5f, 1.2f}, {1, 0}};

  // --- page state ---
  bool firstChangeBadge = true;
  float oldTime = 0;
  float timeShowWarning = 25;
  int oldValueSkis = 0, oldValueKeys = 0;
  int maxTime = 5;
  int Runtime = 0;
  int timeWaitTop = 5;
  int runTimeWait = 0;
  Vec2 timeRanJump{5, 15};
  bool mesFakeJump = false;
  float originPointJump = 0;
  float timeRunJump = 0;
  bool mesAniStart = false;
  float timeAniStart = 1;
  float runTimeAniStart = 0;
  Vec3 pointHeroTarget{0}, pointEnemyLeftTarget{0};
  /// Seconds after a crash before the menu returns when no end-of-run page takes over.
  float returnToMenuAfter = 2;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<PageMainGame>& m);
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

  // --- the page's life (page_main_game.cpp) ---
  /// Back to the menu and a fresh run set-up; the other pages call it when they return.
  void ResetGame();
  /// True when none of the page's dialogs is shown.
  bool CheckNoMessageShow() const;
  void ChangeAllLanguage();
  /// The page of the main scene, or null.
  static PageMainGame* Find();

  // --- the run (page_main_run.cpp) ---
  void CreateCharacters();
  void ClickPlayGame(bool playAudio);
  void ClickPlayGameDogecoin(bool playAudio);
  void ClickPlayGameTap() { ClickPlayGame(true); }
  void ClickPlayGameDogecoinTap() { ClickPlayGameDogecoin(true); }
  /// The end of the tap-to-play: the intro begins.
  void StartMainGame();
  void UseHoverboard();
  void ShowMissionsChallenge();
  /// The end of a run beat the best since the game started: it goes to the boards.
  void UpdateScoreNow();
  void RunJumpIdleMenu();
  void HideChallenge();
  void HideCarPolice();
  /// The run's touch surface: handed to the run's controls.
  void InputButtonDown();
  void InputButtonStay();
  void InputButtonUp();

  // --- what the run's controls ask of the page ---
  bool ControlsDialogShown() const override { return !CheckNoMessageShow(); }
  void ControlsPause() override { ButtonPauseGameClick(); }
  void ControlsMenuBack() override;
  void ControlsUseHoverboard() override;
  int runsStarted() const { return runsStarted_; }

  // --- buttons (page_main_entries.cpp) ---
  /// Opens a page or a dialog as its button does; false when it is not in the scene yet.
  bool OpenPage(PageId id);
  /// Whether the page or dialog behind a button is in the scene.
  bool PageAvailable(PageId id) const;
  /// A button's press: its sound, then what it opens.
  void Press(PageId id);
  /// Greys the buttons whose page or dialog is not in the scene, so that they take no press.
  void UpdatePageButtons();
  void ButtonPauseGameClick();
  void ButtonSettingClick();
  void ButtonRankingClick();
  void ButtonHeroClick();
  void ButtonShopClick();
  void ButtonRankClick();
  void ButtonSkisMenuClick();
  void ButtonKeyMenuClick();
  void ButtonViewAdsClick();
  void ButtonMissionsClick();
  void ButtonChallengeClick();
  void ButtonTaskClick();
  void ButtonRateClick();
  void ButtonShareFacebook();
  void ButtonSpinWheel();
  void ButtonInviteFacebook();
  void BuyScoreBooster();
  void ShowRateBox();
  /// The name of the shown page container ("containMainGame", ...), "" when none is.
  std::string OpenPageName() const;
  /// The names of the page's shown dialogs.
  std::vector<std::string> ShownDialogs() const;

  // --- the menu's information (page_main_info.cpp) ---
  void UpdateMyInfo();
  void EffectAddSkisKeys();
  void UpdateNewTotalSkis();
  void UpdateNewTotalKey();
  void UpdateAvatarTop();
  void PayWeekReward();
  void HideMesWeekReward();
  void UpdateKeys();
  void UpdateNeedKeys(int total);

 private:
  HeroController* Hero() const;
  bool MenuShown() const;
  bool PoolReady() const;
  void ReadMenuKeys();
  void RunIntro();
  void EndIntro();
  void ShowGuide();
  void RunMenuHop();
  void PlayBoardPose();
  void ScheduleMenuHop();
  void BackToMenuAfterRun();
  void WatchRunEnd();
  void ShowTaskMessages();
  void WarmTaskMessages();
  void ApplyTaskLanguage();
  void CheckHoverboardReminder();
  void TakeOverTaskButton();

  /// The main camera's menu-to-run animation, which the page's play and reset drive; null
  /// when the camera has none.
  Animator* CameraAnimator();
  bool PlayAnimationDone();

  Curve jump_;
  CameraLink camera_;
  bool waitPlayAnimation_ = false;
  // Where the intro's walk has brought the character and the chaser (x and z).
  Vec3 introHero_{0}, introChaser_{0};
  bool ready_ = false;
  bool endScheduled_ = false;
  int runsStarted_ = 0;
  int shownLanguage_ = -1;
  // The colours of the buttons greyed while their page is not in the scene, by button name.
  std::map<std::string, Color> buttonColors_;
  // The task popups' texts in the player's language, and the scale they were laid out at.
  std::vector<std::string> taskTexts_;
  float warmScale_ = 0;
  int shownMessage_ = -1;
};

/// Coins and rank text of a weekly reward type: 1 to 3 are the week's top three; any other
/// type pays nothing and reads "1".
struct WeekRewardPay {
  int amount;
  const char* rank;
};
WeekRewardPay WeekRewardOf(int typeWeekReward);

/// The template of `listHeroUse` to clone for the codes chosen; fixes the codes the way the menu
/// does: an unknown hero code becomes the first character's, an unknown trial code is cleared.
SceneObject* ChooseHero(const std::vector<Ref<SceneObject>>& listHeroUse, std::string& codeHeroUse,
                        std::string& codeHeroTrying);

}  // namespace vt
