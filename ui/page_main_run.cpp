// The main page's run: the characters of the menu, the tap to play, the intro walk to the
// start line, the run's touches and hoverboard, the end of a run, and the menu hop.

#include "ui/page_main_game.h"

#include "core/modules.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "online/load_list_enemy.h"
#include "progression/task_messages.h"
#include "runner/hero_controller.h"
#include "ui/language_text.h"
#include "ui/page_main_shared.h"
#include "world/random_pick.h"
#include "world/enemy_controller.h"
#include "world/terrain_controller.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {
// The menu hop's clip plays this much faster than authored; the chaser's start and intro
// clips play at these speeds.
constexpr float kHopClipSpeed = 1.75f;
constexpr float kChaserStartSpeed = 1.35f;
constexpr float kChaserIntroSpeed = 0.8f;
// Seconds the challenge reminder stays and the decoration car stays after the start.
constexpr float kChallengeShowTime = 2;
constexpr float kCarPoliceTime = 5;
// Seconds of the hoverboard reminder's next draw: a whole number in [min, max).
constexpr int kWarningMin = 10, kWarningMax = 30;
// The reminder shows while the player owns this many hoverboards or fewer.
constexpr int kWarningStock = 3;

HeroController* HeroOf(SceneObject* o) { return o ? o->GetComponent<HeroController>() : nullptr; }
}  // namespace

SceneObject* ChooseHero(const std::vector<Ref<SceneObject>>& listHeroUse, std::string& codeHeroUse,
                        std::string& codeHeroTrying) {
  const auto byCode = [&listHeroUse](const std::string& code) -> SceneObject* {
    for (const Ref<SceneObject>& entry : listHeroUse)
      if (HeroController* hero = HeroOf(entry.get()); hero && hero->idHero == code) return entry.get();
    return nullptr;
  };
  SceneObject* first = nullptr;
  for (const Ref<SceneObject>& entry : listHeroUse)
    if (HeroOf(entry.get())) {
      first = entry.get();
      break;
    }
  if (!first) return nullptr;
  if (!byCode(codeHeroUse)) codeHeroUse = HeroOf(first)->idHero;
  if (!codeHeroTrying.empty() && !byCode(codeHeroTrying)) codeHeroTrying.clear();
  return byCode(codeHeroTrying.empty() ? codeHeroUse : codeHeroTrying);
}

void PageMainGame::CreateCharacters() {
  if (SceneObject* old = Modules.mainCharacter.get()) Destroy(old);
  Modules.mainCharacter = {};
  SceneObject* parent = parentCharacters ? parentCharacters.get() : gameObject();
  SceneObject* chosen = ChooseHero(listHeroUse, Modules.codeHeroUse, Modules.codeHeroTrying);
  if (!chosen) {
    Log("PageMainGame: no character in listHeroUse, the menu shows none");
  } else {
    SceneObject* hero = Instantiate(*chosen, parent, Vec3{0, Modules.pointHeroTerrain + kMenuHeight, 0},
                                    EulerToQuat({0, 180, 0}));
    hero->SetActive(true);
    Modules.mainCharacter = hero;
    HeroController* controller = HeroOf(hero);
    Modules.speedPercentHero = controller->speedPercent;
    if (SceneObject* board = controller->mySkis.get())
      Modules.SetModelUseItem(hero, controller->codeBody, board, "Skis");
    PlayBoardPose();
    timeRunJump = static_cast<float>(jump_.keyCount());
    mesFakeJump = false;
    originPointJump = hero->transform().position().y;
    ScheduleMenuHop();
  }
  // The decoration car stands on the second chunk of the menu's track.
  CancelInvoke("HideCarPolice");
  auto* terrain = dynamic_cast<TerrainController*>(Modules.terrainController.get());
  if (policeCar && terrain && terrain->listShowTerrain.size() > 1) {
    if (!carPolice) carPolice = Instantiate(*policeCar.get());
    SceneObject* car = carPolice.get();
    car->SetActive(true);
    car->SetParent(terrain->listShowTerrain[1].get());
    car->transform().SetPosition({pointPoliceCar.x, pointPoliceCar.y + Modules.pointHeroTerrain, pointPoliceCar.z});
  }
  // The chaser is the scene's own: it waits beside the character, turned to the camera.
  if (EnemyController* chaser = EnemyController::Find()) {
    chaser->ReStart(true);
    chaser->transform().SetPosition(
        {pointStartEnemyLeft.x, pointStartEnemyLeft.y + Modules.pointHeroTerrain, pointStartEnemyLeft.z});
    chaser->transform().SetEulerAngles({0, angleStartEnemyLeft, 0});
    chaser->CallAniMenu(chaser->aniIdleStart, 1);
  }
}

// The board pose of the menu: on a hoverbike the cable pose, else the board's; a character
// with no board to stand on keeps its menu idle.
void PageMainGame::PlayBoardPose() {
  HeroController* hero = Hero();
  if (!hero) return;
  const std::string& board = Modules.codeSkisTrying.empty() ? Modules.codeSkisUse : Modules.codeSkisTrying;
  const auto& hover = Modules.listIDSkisHover;
  const bool hoverbike = std::find(hover.begin(), hover.end(), board) != hover.end();
  const ClipRef& pose = !hero->mySkis ? hero->aniIdleMenu : hoverbike ? hero->aniRunCable : hero->aniRunSkis;
  hero->CallAniMenu(pose, 1, true);
}

void PageMainGame::ScheduleMenuHop() {
  CancelInvoke("RunJumpIdleMenu");
  Invoke("RunJumpIdleMenu", Random::Global().Range(timeRanJump.x, timeRanJump.y));
}

void PageMainGame::RunJumpIdleMenu() {
  HeroController* hero = Hero();
  if (!hero || !MenuShown() || mesFakeJump) return;
  const std::string& board = Modules.codeSkisTrying.empty() ? Modules.codeSkisUse : Modules.codeSkisTrying;
  const auto& hover = Modules.listIDSkisHover;
  const bool hoverbike = std::find(hover.begin(), hover.end(), board) != hover.end();
  if (const ClipRef* clip = RandomPick(hoverbike ? hero->aniJumpCable : hero->aniJumpSkis))
    hero->CallAniMenu(*clip, kHopClipSpeed, false);
  if (!hoverbike) Modules.PlayAudioClipFree(Modules.audioSkisJumpStart, false);
  timeRunJump = 0;
  originPointJump = hero->transform().position().y;
  mesFakeJump = true;
}

void PageMainGame::RunMenuHop() {
  HeroController* hero = Hero();
  if (!hero) return;
  // The hop lasts as many seconds as the curve has keys, whatever the curve's own length.
  if (timeRunJump < static_cast<float>(jump_.keyCount())) {
    float height = 0;
    jump_.Evaluate(timeRunJump, &height);
    const Vec3 p = hero->transform().position();
    hero->transform().SetPosition({p.x, originPointJump + height, p.z});
    timeRunJump += Time::deltaTime;
  }
  Animation* anim = hero->aniHero.get();
  if (mesFakeJump && (!anim || !anim->isPlaying())) {
    mesFakeJump = false;
    PlayBoardPose();
    ScheduleMenuHop();
  }
}

void PageMainGame::ClickPlayGame(bool playAudio) {
  if (Modules.statusGame != StatusGame::menu || !MenuShown()) return;
  if (playAudio) Modules.PlayAudioClipFree(Modules.audioTapPlay, false);
  if (const auto& cues = Modules.audioPoStart; Modules.indexLanguage >= 0 &&
                                               Modules.indexLanguage < static_cast<int>(cues.size()))
    Modules.PlayAudioClipFree(cues[static_cast<std::size_t>(Modules.indexLanguage)], false);
  page_main::SetShown(rateBox, false);
  page_main::SetShown(containUIMenu, false);
  CancelInvoke("RunJumpIdleMenu");
  if (EnemyController* chaser = EnemyController::Find()) chaser->CallAniMenu(chaser->aniRunStart, kChaserStartSpeed);
  // The intro follows the camera's swing from the menu to the run; without one, a moment
  // after the tap.
  if (Animator* animator = CameraAnimator(); animator && animator->enabled()) {
    animator->SetTrigger("TriPlay");
    waitPlayAnimation_ = true;
  } else {
    Invoke("StartMainGame", kPlayAnimationTime);
  }
}

void PageMainGame::ClickPlayGameDogecoin(bool playAudio) {
  const bool menu = Modules.statusGame == StatusGame::menu && MenuShown();
  ClickPlayGame(playAudio);
  if (menu) Modules.playDogecoinMode = true;
}

void PageMainGame::StartMainGame() {
  if (Modules.statusGame != StatusGame::menu) return;
  Modules.statusGame = StatusGame::start;
  Modules.PlayAudioClipFree(Modules.audioSurprise, false);
  HeroController* hero = Hero();
  if (hero) {
    SceneObject* o = hero->gameObject();
    Modules.RemoveModelUseItem(o, "Skis");
    // The hop may have lifted the character: it walks on the track.
    const Vec3 menu = o->transform().position();
    pointHeroTarget = {menu.x, Modules.pointHeroTerrain, menu.z};
    const Vec3 from =
        hero->pointShowHero ? hero->pointShowHero->transform().position() : pointHeroTarget + pointShowHeroFallback;
    o->transform().SetPosition({from.x, Modules.pointHeroTerrain, from.z});
    introHero_ = o->transform().position();
    o->transform().SetEulerAngles({0, 0, 0});
    for (const Ref<SceneObject>& hide : hero->listObjectHide)
      if (SceneObject* h = hide.get()) h->SetActive(false);
    // A character without its start clip runs to the line for the default time.
    if (const float clip = hero->CallAniMenu(hero->aniOhNoMenu, 1, false); clip > 0) timeAniStart = clip;
    else hero->CallAniMenu(hero->aniRunNormal, 1, true);
  }
  runTimeAniStart = 0;
  mesAniStart = true;
  // The chaser runs in from its mark to its near station behind the character.
  if (EnemyController* chaser = EnemyController::Find()) {
    SceneObject* o = chaser->gameObject();
    const Vec3 p = o->transform().position();
    if (SceneObject* mark = chaser->pointShow.get()) {
      const Vec3 m = mark->transform().position();
      o->transform().SetPosition({m.x, p.y, m.z});
    }
    introChaser_ = o->transform().position();
    o->transform().SetEulerAngles({0, 0, 0});
    chaser->CallAniMenu(chaser->aniRun, kChaserIntroSpeed);
    pointEnemyLeftTarget = {chaser->pointX, p.y, chaser->pointZNear};
  }
  Invoke("HideCarPolice", kCarPoliceTime);
}

void PageMainGame::RunIntro() {
  if (runTimeAniStart < timeAniStart) {
    const float step = kIntroWalkSpeed * Time::deltaTime;
    introHero_ = MoveTowards(introHero_, pointHeroTarget, step);
    introChaser_ = MoveTowards(introChaser_, pointEnemyLeftTarget, step);
    runTimeAniStart += Time::deltaTime;
    return;
  }
  EndIntro();
}

// The walk is placed after the characters' own steps, which keep a runner on its line, so that
// the frame draws it where the walk has got to; the height stays theirs.
void PageMainGame::LateUpdate() {
  if (!mesAniStart) return;
  const auto place = [](SceneObject* o, const Vec3& at) {
    if (o) o->transform().SetPosition({at.x, o->transform().position().y, at.z});
  };
  if (HeroController* hero = Hero()) place(hero->gameObject(), introHero_);
  if (EnemyController* chaser = EnemyController::Find()) place(chaser->gameObject(), introChaser_);
}

void PageMainGame::EndIntro() {
  TaskMessages::AutoShowRemidTask();
  mesAniStart = false;
  HeroController* hero = Hero();
  if (hero) hero->transform().SetPosition(pointHeroTarget);
  Modules.PlayAudioClipLoop(Modules.audioBackgrond, gameObject(), true, true);
  Modules.statusGame = StatusGame::play;
  page_main::SetShown(containUIPlay, true);
  if (hero) {
    hero->SetupShowMenu(0);
    hero->ReStart(0);
  }
  if (EnemyController* chaser = EnemyController::Find()) chaser->ReStart(false);
  ++runsStarted_;
  CancelInvoke("UpdateAvatarTop");
  runTimeWait = 0;
  UpdateAvatarTop();
  page_main::SetShown(panelMissions, false);
  page_main::SetShown(panelChallenge, false);
  page_main::SetShown(mesPlayDogeMode, Modules.playDogecoinMode);
  if (Modules.playDogecoinMode)
    if (auto* animator = page_main::Get<Animator>(mesPlayDogeMode)) animator->Play("PanelPlayDogecoinPlay");
  if (Modules.gameGuide == "YES") ShowGuide();
  else ShowMissionsChallenge();
}

// The start of a first run: the panel with its first line, the swipe arrow on phones and the
// four arrow keys elsewhere, the left one pulsing.
void PageMainGame::ShowGuide() {
  SceneObject* panel = panelGameGuide.get();
  if (!panel) return;
  Modules.SetAllowHoverbike(false);
  panel->SetActive(true);
  const auto child = [panel](const char* name) { return panel->FindDescendant(name); };
  if (SceneObject* t = child("TextGuide"))
    if (Text* text = t->GetComponent<Text>()) {
      if (const std::string& line = InLanguage(AllLanguages::playSwipeLeft); !line.empty()) text->SetText(line);
      UseFont(text, AllLanguages::listFontLangA);
    }
  const bool phone = Input::isMobilePlatform();
  if (SceneObject* a = child("ArrowGuide")) a->SetActive(phone);
  for (const char* k : {"KeyUp", "KeyDown", "KeyLeft", "KeyRight"})
    if (SceneObject* o = child(k)) o->SetActive(!phone);
  if (SceneObject* o = child("KeySpace")) o->SetActive(false);
  if (!phone)
    if (SceneObject* o = child("KeyLeft"))
      if (auto* animator = o->GetComponent<Animator>()) animator->SetTrigger("TriPlay");
  // The chaser keeps its distance while the guide runs.
  Modules.distanceEnemy(2);
}

void PageMainGame::ShowMissionsChallenge() {
  if (!Modules.dataMissionsUse.empty()) page_main::SetShown(panelMissions, true);
  if (!Modules.dataChallengeUse.empty()) {
    page_main::SetShown(panelChallenge, true);
    Invoke("AudoHideChallenge", kChallengeShowTime);
  }
}

void PageMainGame::HideChallenge() { page_main::SetShown(panelChallenge, false); }

void PageMainGame::HideCarPolice() { page_main::SetShown(carPolice, false); }

void PageMainGame::UpdateScoreNow() {
  if (LoadListEnemy* loader = LoadListEnemy::Find()) loader->UpdateScoreNow();
}

void PageMainGame::UseHoverboard() {
  if (Modules.totalSkis > 0 || Modules.useSkis) {
    if (HeroController* hero = Hero()) hero->gameObject()->SendMessage("UseSkis");
    return;
  }
  Modules.PlayAudioClipFree(Modules.audioButton, false);
  OpenPage(PageId::buyHoverMore);
}

void PageMainGame::CheckHoverboardReminder() {
  const float now = static_cast<float>(Time::time);
  if (now - oldTime < timeShowWarning) return;
  timeShowWarning = static_cast<float>(Random::Global().Range(kWarningMin, kWarningMax));
  oldTime = now;
  if (Modules.useSkis || Modules.totalSkis > kWarningStock || Modules.statusGame != StatusGame::play) return;
  if (SceneObject* button = buttonHoverboard.get()) {
    button->SetActive(true);
    button->SendMessage("ShowWarning");
  }
}

// --- the run's controls ---------------------------------------------------------------------

void PageMainGame::InputButtonDown() {
  if (RunControls* controls = RunControls::Find()) controls->InputButtonDown();
}

void PageMainGame::InputButtonStay() {
  if (RunControls* controls = RunControls::Find()) controls->InputButtonStay();
}

void PageMainGame::InputButtonUp() {
  if (RunControls* controls = RunControls::Find()) controls->InputButtonUp();
}

// Back in the menu opens the settings.
void PageMainGame::ControlsMenuBack() {
  if (MenuShown()) ButtonSettingClick();
}

// The hoverboard is for a run; in the menu the same key taps to play.
void PageMainGame::ControlsUseHoverboard() {
  if (Modules.statusGame == StatusGame::play) UseHoverboard();
}

// --- the end of a run ----------------------------------------------------------------------

// After the crash (and the continue dialog, when there is one) the end rule has banked the run
// and opened the page that follows it; while that page is not in the scene nothing is shown,
// and the menu comes back after a while. The timed call fires while the page is hidden.
void PageMainGame::WatchRunEnd() {
  if (endScheduled_) return;
  endScheduled_ = true;
  Invoke("BackToMenuAfterRun", returnToMenuAfter);
}

void PageMainGame::BackToMenuAfterRun() {
  endScheduled_ = false;
  if (!OpenPageName().empty()) return;
  ResetGame();
}

}  // namespace vt
