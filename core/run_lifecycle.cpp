// The run lifecycle: reset to the menu, continues after a crash, the end of a run and the
// page that follows it.

#include "core/modules.h"
#include "core/page_controller.h"
#include "core/scene_helpers.h"
#include "core/terrain_resume.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "engine/render/material.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "online/daily_sets.h"
#include "online/load_list_enemy.h"
#include "progression/task_data.h"
#include "world/high_items_controller.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vt {

namespace {
// An empty reference is skipped, so callers can hide panels a scene does not have.
void Hide(const Ref<SceneObject>& o) {
  if (SceneObject* p = o.get()) p->SetActive(false);
}

void DestroyChildren(const Ref<SceneObject>& parent) {
  if (SceneObject* p = parent.get())
    for (SceneObject* child : p->transform().children()) Destroy(child);
}

// The page names the reward pages chain through.
const char* kShowAchievement = "ShowAchievement";
const char* kShowWheelSpin = "ShowWheelSpin";
const char* kShowOpenBox = "ShowOpenBox";
const char* kMenuGame = "MenuGame";
}  // namespace

// The tutorial panel back at its first step.
static void ResetGuidePanel() {
  SceneObject* panel = Modules.panelGameGuide.get();
  if (!panel) return;
  // Every direct child is switched on, whatever step the tutorial had reached; the lines below
  // then set the text, arrow and picture of the first step.
  for (SceneObject* child : panel->transform().children()) child->SetActive(true);
  if (SceneObject* t = panel->FindChild("TextGuide"))
    if (auto* text = t->GetComponent<Text>()) text->SetText("Swipe left");
  if (SceneObject* arrow = panel->FindChild("ArrowGuide")) arrow->transform().SetLocalEulerAngles({0, 0, 0});
  // The loop above has just activated this object, so its picture is hidden by disabling the Image
  // component.
  if (SceneObject* icon = panel->FindChild("IconItemBuy"))
    if (auto* image = icon->GetComponent<Image>()) image->SetEnabled(false);
}

// The container is activated before CallStart, so the controller starts on a page that is already
// shown.
void OpenPage(SceneObject* container) {
  if (!container) return;
  container->SetActive(true);
  if (SceneObject* cam = container->FindChild("MainCamera"))
    if (auto* page = cam->GetComponent<PageController>()) page->CallStart();
}

// On the boat, values below 2 are ignored: 1 leaves distanEnemy unchanged, while the 2 passed by
// RebornGame is accepted.
void ModulesClass::distanceEnemy(int value) {
  if (useBoat && value < 2) return;
  distanEnemy = value;
}

// The price in keys doubles with each continue: timeSaveMe 0 costs 1, and 3 costs 8. At 31 the
// power exceeds INT_MAX, so it is compared as a double and capped before the cast, which would be
// undefined for such a value.
int ModulesClass::ContinueCost() const {
  const double cost = std::pow(2.0, static_cast<double>(timeSaveMe));
  return cost >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(cost);
}

// The cast limits the assignment to the RunState part of Modules. A field added to RunState is
// reset with it; one declared elsewhere needs its own line here.
void ModulesClass::ResetGame() {
  // The run, its life and its power-ups back to their defaults in one assignment.
  static_cast<RunState&>(*this) = RunState{};
  nextPageOpenBox.clear();
  nextPageScratchCard.clear();
  if (admobAds) TaskData::ResetOneRun();

  // The active mission and challenge count from nothing again; the rivals come from the service.
  ResetMissions(*this);
  ResetChallenge(*this);
  Hide(panelCrackGlass);
  if (LoadListEnemy* loader = LoadListEnemy::Find()) loader->CallStart();
  Hide(panelHighScoreNow);
  Hide(panelBonus);
  Hide(panelBGEffectBonus);
  Hide(panelTextEffectBonus);
  Hide(panelTextEffectWinLose);
  Hide(parentResultOnline);

  if (gameGuide == "YES") {
    stepGuide = 0;
    ResetGuidePanel();
  }

  DestroyChildren(containButtonBuy);
  DestroyChildren(containMesItems);

  // GetXScoreNow reads the multiplier back from this label, so the label has to follow the reset.
  UpdateXPointText();
  if (HighItemsController* airborne = HighItemsController::Find()) airborne->ResetAllItems();

  Hide(panelChangeSky);
  // The colour is made opaque again while its panel is hidden, and the material gets the same
  // value.
  colorBGChangeMap.a = 1;
  if (Material* m = matBGChangeMap.get()) m->color = colorBGChangeMap;

  if (SceneObject* main = containMainGame.get()) StopAudioClipLoop(main);
}

void ModulesClass::RebornGame() {
  // Score, coins and multiplier stay; the life and its power-ups start again.
  static_cast<LifeState&>(*this) = LifeState{};
  static_cast<PowerUpState&>(*this) = PowerUpState{};
  // Set after the two assignments above, so that neither can undo it.
  statusGame = StatusGame::play;
  distanceEnemy(2);
  // Raises the next price from ContinueCost.
  timeSaveMe += 1;
  Hide(panelCrackGlass);
}

// Returns false and changes nothing when the keys do not suffice. The cost is read once, before
// RebornNow raises timeSaveMe. With timeSaveMe 2 and 5 keys, 4 are paid, 1 is left, and the next
// continue costs 8.
bool ModulesClass::HandleReborn() {
  const int cost = ContinueCost();
  if (totalKey < cost) return false;
  totalKey -= cost;
  SaveKey();
  RebornNow();
  // Stamped after RebornNow, so its state resets cannot clear the value.
  timeSaveMeLatest = static_cast<float>(Time::time);
  return true;
}

void ModulesClass::HandleGameOver() {
  // A run that beats the best since the game started goes to the boards.
  if (LoadListEnemy* loader = LoadListEnemy::Find()) loader->UpdateScoreNow();
  ResetTrialItems();
  CheckShowAds();
  UpdateIndexRunTerrain();
  showScorePlay = true;
  // Saturated: a long career never wraps the bank into a debt.
  totalCoin = coinPlayer > 0 && totalCoin > INT_MAX - coinPlayer ? INT_MAX : totalCoin + coinPlayer;
  // The coins are saved before a page opens. A bank of INT_MAX - 10 and a run of 25 coins store
  // INT_MAX.
  SaveCoin();
  // Only a strictly higher score is a record; an equal one goes on to the reward pages. The record
  // page opens instead of them, hence the return.
  if (scorePlayer > totalScore) {
    totalScore = scorePlayer;
    SaveScore();
    Hide(containMainGame);
    OpenPage(containHighScore.get());
    return;
  }
  CheckNextPageGameOver(containMainGame.get());
}

// Opens the first page that has something to give, in the order scratch card, wheel, box, and
// otherwise the achievement page. Only the page being opened is told its successor: with 1 card,
// no spins and 2 boxes, the card page opens and is followed by "ShowOpenBox". A null objectHide is
// allowed.
void ModulesClass::CheckNextPageGameOver(SceneObject* objectHide) {
  if (objectHide) objectHide->SetActive(false);
  if (totalScratchCard >= 1) {
    nextPageScratchCard = totalWheelSpin >= 1 ? kShowWheelSpin : totalMysteryBox >= 1 ? kShowOpenBox : kShowAchievement;
    OpenPage(containScratchCard.get());
  } else if (totalWheelSpin >= 1) {
    nextPageWheelSpin = totalMysteryBox >= 1 ? kShowOpenBox : kShowAchievement;
    OpenPage(containWheelSpin.get());
  } else if (totalMysteryBox >= 1) {
    nextPageOpenBox = kShowAchievement;
    OpenPage(containOpenBox.get());
  } else {
    OpenPage(containAchievement.get());
  }
}

void ModulesClass::ShowScratchCardPage() {
  SceneObject* main = containMainGame.get();
  if (!effectBonusCard || totalScratchCard < 1 || !main || !main->activeInHierarchy() || statusGame != StatusGame::menu)
    return;
  // Cleared before the page opens, so one bonus opens it once. The next page is the menu here, not
  // the reward chain.
  effectBonusCard = false;
  nextPageScratchCard = kMenuGame;
  main->SetActive(false);
  OpenPage(containScratchCard.get());
}

// Nothing here tests bonusFirst, so paying the bonus only once is up to the caller.
void ModulesClass::ShowBonusFirst() {
  totalCoin += 5000;
  SaveCoin();
  // A board already owned is not listed twice, and the list is saved only when it has changed.
  if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) == listSkisUnlock.end()) {
    listSkisUnlock.push_back(codeSkisReward);
    SaveListSkisUnlock();
  }
  bonusFirst = 1;
  SaveBonusWinFirst();
  OpenDialog(bonusFirstBox.get());
}

void ModulesClass::ResetTrialItems() {
  struct Kind {
    std::string* trying;
    std::vector<std::string>* trials;
    void (ModulesClass::*save)();
  };
  const Kind kinds[] = {{&codeHeroTrying, &listHeroTrial, &ModulesClass::SaveListHeroTrial},
                        {&codeSkisTrying, &listSkisTrial, &ModulesClass::SaveListSkisTrial},
                        {&codeJetpackTrying, &listJetpackTrial, &ModulesClass::SaveListJetpackTrial},
                        {&codeBoatTrying, &listBoatTrial, &ModulesClass::SaveListBoatTrial}};
  for (const Kind& k : kinds) {
    // An empty code means nothing of this kind was on trial, so its list and stored key stay
    // untouched.
    if (k.trying->empty()) continue;
    std::erase(*k.trials, *k.trying);
    (this->*k.save)();
    // Cleared last, because the erase above compares against this very string.
    k.trying->clear();
  }
}

// The point packs terrain type, chunk index, track position and hero position into x, y, z and w.
// A negative index means there is nothing to resume, and the earlier saved point is kept.
void ModulesClass::UpdateIndexRunTerrain() {
  auto* terrain = dynamic_cast<TerrainResumeProvider*>(terrainController.get());
  if (!terrain) return;
  const Vec4 point = terrain->GetPointRunTerrain();
  if (RoundToInt(point.y) < 0) return;
  indexTypeTerrain = RoundToInt(point.x);
  indexRunTerrain = RoundToInt(point.y);
  pointRunTerrain = point.z;
  pointHeroTerrain = point.w;
  listCodeTerrain = terrain->GetCodeRunTerrain();
  SaveIndexTypeTerrain();
  SaveIndexRunTerrain();
  SavePointRunTerrain();
  SavePointHeroTerrain();
  SaveCodeRunTerrain();
}

// Skis are capped: with a maximum of 100, 98 held and 5 drawn give 100. Keys have no cap here, and
// any other bonus name gives nothing.
void ModulesClass::RewardKeysSkis() {
  const auto draw = [](const Vec2& range) { return Random::Global().Range(RoundToInt(range.x), RoundToInt(range.y)); };
  if (itemBonusViewAds == "Skis") {
    totalSkis = std::min(maxHoverboard, totalSkis + draw(numberSkisBonus));
    SaveSkis();
  } else if (itemBonusViewAds == "Key") {
    totalKey += draw(numberKeyBonus);
    SaveKey();
  }
}

// Counts 2 to 8 pick a minimum speed from the table, and the speed is only ever raised. Count 4
// lifts 0.9 to 0.95 but leaves 1.0 alone.
void ModulesClass::UpdateSpeedScoreBooster() {
  static const float kFloors[] = {0.8f, 0.9f, 0.95f, 1.0f, 1.05f, 1.1f, 1.15f};
  if (countScoreUse < 2 || countScoreUse > 8) return;
  const float floor = kFloors[countScoreUse - 2];
  if (speedGame < floor) speedGame = floor;
}

bool ModulesClass::CheckReceivedFB() const {
  return std::find(listHeroUnlock.begin(), listHeroUnlock.end(), codeHeroReward) != listHeroUnlock.end();
}

}  // namespace vt

namespace vt {

// A repeated value returns early, so the locks are touched only on a change, and only on buttons
// present at that moment. The flag is stored even when there is no button container.
void ModulesClass::SetAllowHoverbike(bool valueSet) {
  if (allowUseHoverbike == valueSet) return;
  allowUseHoverbike = valueSet;
  // The head-start buttons show their lock while the hoverbike is not allowed.
  SceneObject* buttons = containButtonBuy.get();
  if (!buttons) return;
  for (SceneObject* button : buttons->transform().children()) {
    SceneObject* lock = button->FindChild("IconLock");
    if (!lock || button->name() != "headStart") continue;
    lock->SetActive(!valueSet);
    for (SceneObject* part : lock->transform().children()) part->SetActive(!valueSet);
  }
}

}  // namespace vt
