// What each collectible or bought item does to the runner (RunFunctionItem): coins and the
// barrel, the totals picked up, the timed power-ups (sneakers, coin magnet, score multiplier,
// double coins) with their models, run clips and ends, the multiplier rewards, the blue arrow,
// the bonus-road clear and the clean-up on a continue. The flights are in hero_flights.cpp.

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "core/scene_helpers.h"
#include "engine/base/random.h"
#include "engine/scene/engine.h"
#include "engine/widgets/rect_transform.h"
#include "progression/challenge_progress.h"
#include "progression/missions_progress.h"
#include "progression/task_data.h"
#include "runner/power_up_kit.h"
#include "ui/panel_show_use_item.h"
#include "world/destroy_particle.h"

#include <algorithm>

namespace vt {

namespace {
// The timer bars' icons, by their place in Modules.listIconItem.
constexpr int kIconSneaker = 1, kIconMagnet = 2, kIconXPoint = 4, kIconDoubleCoin = 7;

// The worn models a continue takes off.
constexpr const char* kWornModels[] = {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Cable", "JetBall"};

// A secret box's multiplier rewards, drawn at even odds, with their messages.
struct SecretReward {
  int reward;
  Ref<SceneObject> ModulesClass::*message;
};
constexpr SecretReward kSecretRewards[] = {{30, &ModulesClass::mesMultiplyX30},
                                           {50, &ModulesClass::mesMultiplyX50},
                                           {80, &ModulesClass::mesMultiplyX80},
                                           {100, &ModulesClass::mesMultiplyX100},
                                           {150, &ModulesClass::mesMultiplyX150}};

void AddCapped(int& total, int cap) { total = std::min(total + 1, cap); }

// A message of the run (multiplier, coin loss) shown at the centre of the message layer.
void ShowRunMessage(const Ref<SceneObject>& message) {
  const SceneObject* source = message.get();
  SceneObject* parent = Modules.containMesBoom.get();
  if (!source || !parent) return;
  SceneObject* clone = Instantiate(*source, parent);
  if (auto* rect = clone->GetComponent<RectTransform>()) rect->anchoredPosition = Vec2(0, 0);
  else clone->transform().SetLocalPosition(Vec3(0));
  clone->SetActive(true);
}

// The run music on the main game object, as the run start plays it.
void LoopRunMusic(const AssetRef<AudioClip>& clip) {
  if (SceneObject* main = Modules.containMainGame.get()) Modules.PlayAudioClipLoop(clip, main, true, true);
}
}  // namespace

void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
  if (Modules.statusGame == StatusGame::flyScene) return;
  const auto kind = static_cast<std::size_t>(codeItem);
  if (!useBuy && kind < Modules.itemsPicked.size()) Modules.itemsPicked[kind] += 1;
  switch (codeItem) {
    case TypeItems::coin: Modules.AddCoinsEaten(Modules.ValueOneCoin()); break;
    case TypeItems::key:
      TaskData::Report(TaskEvent::powerUpPicked);
      TaskData::Report(TaskEvent::keyPicked);
      Modules.totalKey += 1;
      // Saved at once: a key is the player's for good.
      Modules.SaveKey();
      break;
    case TypeItems::sneaker:
      TaskData::Report(TaskEvent::powerUpPicked);
      TaskData::Report(TaskEvent::sneakersPicked);
      // Taken again, the shoes stay on and the clip runs on; only the bar's length is new.
      if (!Modules.usePower) {
        Wear(Modules.itemShoeLeft.get(), "ShoeLeft");
        Wear(Modules.itemShoeRight.get(), "ShoeRight");
        if (typeAniRun == TypeAniRun::runMagnet) PlayRunClip(aniRunSneakerMagnet, TypeAniRun::runMagnet, 1);
        else if (typeAniRun == TypeAniRun::runNormal) PlayRunClip(aniRunSneaker, TypeAniRun::runNormal, 1);
        PlayPowerUpSound(codeItem, true);
      }
      Modules.usePower = true;
      Modules.SetPanelShowItem(TypeItems::sneaker, PowerUpIcon(kIconSneaker));
      break;
    case TypeItems::magnet:
      TaskData::Report(TaskEvent::powerUpPicked);
      TaskData::Report(TaskEvent::magnetPicked);
      if (!Modules.useMagnet) {
        Wear(Modules.itemMagnet.get(), "Magnet");
        PlayPowerUpSound(codeItem, true);
      }
      Modules.useMagnet = true;
      Modules.SetPanelShowItem(TypeItems::magnet, PowerUpIcon(kIconMagnet));
      SetAniAddMagnet();
      break;
    case TypeItems::jetpack:
      TaskData::Report(TaskEvent::powerUpPicked);
      TaskData::Report(TaskEvent::jetpackPicked);
      StartFlight(Flight::rocket, pointXItems);
      break;
    case TypeItems::trampoline: StartFlight(Flight::jumper, pointXItems); break;
    case TypeItems::hoverbike:
      // Picked up or bought as a head start: a power-up for the task book either way.
      TaskData::Report(TaskEvent::powerUpPicked);
      StartFlight(Flight::cable, pointXItems);
      break;
    case TypeItems::jetball: StartFlight(Flight::jetBall, pointXItems); break;
    case TypeItems::xpoint: {
      TaskData::Report(TaskEvent::powerUpPicked);
      // The value on screen doubles: a change still waiting to show is not doubled.
      const int add = DisplayedMultiplier();
      Modules.xPointPlayer += add;
      Modules.ShowPanelEffectAddPoint(add, Vec3(0), Modules.containEffectAddPoint.get(), kXPointTextDelay);
      Invoke("UpdateXPoint", kXPointTextDelay);
      if (!Modules.useXPoint) PlayPowerUpSound(codeItem, true);
      Modules.useXPoint = true;
      Modules.SetPanelShowItem(TypeItems::xpoint, PowerUpIcon(kIconXPoint));
      break;
    }
    case TypeItems::doubleCoin:
      TaskData::Report(TaskEvent::powerUpPicked);
      UseDoubleCoin();
      break;
    case TypeItems::hoverboard:
      TaskData::Report(TaskEvent::powerUpPicked);
      AddCapped(Modules.totalSkis, Modules.maxHoverboard);
      Modules.SaveSkis();
      break;
    case TypeItems::scoreBooster:
      if (!useBuy) {
        AddCapped(Modules.totalScoreBooster, Modules.maxScorebooster);
        Modules.SaveScoreBooster();
        break;
      }
      // Used from the button: the run's base multiplier grows for the rest of the run.
      Modules.xPointPlayer += 1;
      Modules.countScoreUse += 1;
      Modules.ShowPanelEffectAddPoint(1, Vec3(0), Modules.containEffectAddPoint.get(), kXPointTextDelay);
      Invoke("UpdateXPoint", kXPointTextDelay);
      break;
    case TypeItems::headStart:
      AddCapped(Modules.totalHeadStart, Modules.maxHeadstart);
      Modules.SaveHeadStart();
      break;
    case TypeItems::mysteryBox:
      TaskData::Report(TaskEvent::powerUpPicked);
      TaskData::Report(TaskEvent::mysteryBoxPicked);
      // Opened after the run.
      Modules.totalMysteryBox += 1;
      break;
    case TypeItems::spinWheel:
      Modules.totalWheelSpin += 1;
      Modules.SaveSpinWheel();
      break;
    // The day's mission token and the challenge's letters: their progress is the daily's.
    case TypeItems::missions: CollectMissionItem(); break;
    case TypeItems::challenge:
      // The panel shows for a while after each letter; a later one starts the while again.
      if (CollectChallengeLetter(indexChallenge) && !Modules.dataChallengeUse.empty()) {
        CancelInvoke("AudoHideChallenge");
        Invoke("AudoHideChallenge", kChallengePanelTime);
      }
      break;
    case TypeItems::boomTNT:
      TaskData::Report(TaskEvent::barrelCrash);
      Modules.ExploTrapBoom(Random::Global().Range(kBoomLossMin, kBoomLossMax));
      break;
    case TypeItems::blueArrow:
      Modules.speedBuleArrow = kBlueArrowSpeed;
      PlayParticles(Modules.parSpeedFly.get());
      // A second arrow starts the burst's time again; the bursts do not add up.
      CancelInvoke("RemoveBlueArrow");
      Invoke("RemoveBlueArrow", kBlueArrowTime);
      break;
    case TypeItems::secretBox: {
      const SecretReward& drawn = kSecretRewards[Random::Global().Range(0, static_cast<int>(std::size(kSecretRewards)))];
      ShowRunMessage(Modules.*drawn.message);
      // At x1 the reward is the new multiplier (x30), above it the reward adds (x3 gives x33).
      const int add = DisplayedMultiplier() == 1 ? drawn.reward - 1 : drawn.reward;
      Modules.xPointSecretBox += add;
      Modules.xPointPlayer += add;
      Modules.UpdateXPointText();
      CancelInvoke("RemoveXPointSecretBox");
      Invoke("RemoveXPointSecretBox", kSecretBoxTime);
      break;
    }
    // The balloon, the water ramp and the bonus road are rides and sections of their own; the
    // track's markers do nothing here.
    default: break;
  }
}

void HeroController::Wear(SceneObject* model, const char* name) {
  if (!model || Modules.GetModelUseItem(gameObject(), name)) return;
  Modules.SetModelUseItem(gameObject(), codeBody, model, name);
}

void HeroController::PlayRunClip(const ClipRef& clip, TypeAniRun style, float speedMore) {
  typeAniRun = style;
  CallAniNew(clip, style, true, speedMore, Modules.moreSpeedAni, Modules.maxSpeedAni);
}

void HeroController::UseDoubleCoin() {
  if (!Modules.useDouble) PlayPowerUpSound(TypeItems::doubleCoin, true);
  Modules.useDouble = true;
  if (SceneObject* parent = Modules.parentTextEffect.get()) {
    for (SceneObject* child : parent->transform().children()) Destroy(child);
    const auto slot = static_cast<std::size_t>(Modules.indexLanguage);
    if (slot < Modules.textDiamond.size())
      if (const SceneObject* banner = Modules.textDiamond[slot].get()) {
        SceneObject* clone = Instantiate(*banner, parent);
        clone->SetActive(true);
        if (auto* d = clone->GetComponent<DestroyParticle>()) d->hideObjects = Modules.parentShowHide;
      }
  }
  Modules.SetPanelShowItem(TypeItems::doubleCoin, PowerUpIcon(kIconDoubleCoin));
  LoopRunMusic(Modules.audioDiamondFrenzy);
}

void HeroController::RemovePowerItem() {
  if (Modules.usePower) PlayPowerUpSound(TypeItems::sneaker, false);
  Modules.usePower = false;
  Modules.RemoveModelUseItem(gameObject(), "ShoeLeft");
  Modules.RemoveModelUseItem(gameObject(), "ShoeRight");
  if (Modules.useBonus || Modules.useTemple || !doneJumpHero) return;
  // The same style without the shoes.
  switch (typeAniRun) {
    case TypeAniRun::runNormal: PlayRunClip(aniRunNormal, typeAniRun, 1); break;
    case TypeAniRun::runMagnet: PlayRunClip(aniRunMagnet, typeAniRun, 1); break;
    case TypeAniRun::runSkis: PlayRunClip(Modules.useBoat ? aniRunBoat : aniRunSkis, typeAniRun, 1); break;
    case TypeAniRun::runSkisMagnet:
      PlayRunClip(Modules.useBoat ? aniRunBoatMagnet : aniRunSkisMagnet, typeAniRun, 1);
      break;
    default: break;
  }
}

void HeroController::RemoveMagnetItem(bool setAni) {
  if (Modules.useMagnet) PlayPowerUpSound(TypeItems::magnet, false);
  Modules.useMagnet = false;
  Modules.RemoveModelUseItem(gameObject(), "Magnet");
  if (setAni) SetAniRemoveMagnet();
}

void HeroController::RemoveXPointItem() {
  if (Modules.useXPoint) {
    Modules.xPointPlayer = Modules.countScoreUse + Modules.xPointSecretBox;
    Modules.UpdateXPointText();
    PlayPowerUpSound(TypeItems::xpoint, false);
  }
  Modules.useXPoint = false;
}

void HeroController::RemoveDoubleCoinItem(bool setAudio) {
  if (Modules.useDouble) PlayPowerUpSound(TypeItems::doubleCoin, false);
  Modules.useDouble = false;
  // The delivery's own music comes back with the bag.
  if (setAudio) LoopRunMusic(Modules.audioBackgrond);
}

void HeroController::SetAniAddMagnet() {
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      PlayRunClip(Modules.usePower ? aniRunSneakerMagnet : aniRunMagnet, TypeAniRun::runMagnet, 1);
      break;
    case TypeAniRun::runSkis:
      PlayRunClip(Modules.useBoat ? aniRunBoatMagnet : aniRunSkisMagnet, TypeAniRun::runSkisMagnet, 1);
      break;
    case TypeAniRun::runRocket: PlayRunClip(aniRunRocketMagnet, TypeAniRun::runRocketMagnet, kRocketClipSpeed); break;
    case TypeAniRun::runCable: PlayRunClip(aniRunCableMagnet, TypeAniRun::runCableMagnet, 1); break;
    case TypeAniRun::runJetBall: PlayRunClip(aniRunJetBallMagnet, TypeAniRun::runJetBallMagnet, 1); break;
    default: break;
  }
  ResetDown(false, false);
}

void HeroController::SetAniRemoveMagnet() {
  // On the ground styles the style changes at once, the clip only when no jump runs.
  const auto ground = [this](const ClipRef& clip, TypeAniRun style) {
    if (doneJumpHero) PlayRunClip(clip, style, 1);
    else typeAniRun = style;
  };
  switch (typeAniRun) {
    case TypeAniRun::runMagnet: ground(Modules.usePower ? aniRunSneaker : aniRunNormal, TypeAniRun::runNormal); break;
    case TypeAniRun::runSkisMagnet: ground(Modules.useBoat ? aniRunBoat : aniRunSkis, TypeAniRun::runSkis); break;
    case TypeAniRun::runRocketMagnet: PlayRunClip(aniRunRocket, TypeAniRun::runRocket, kRocketClipSpeed); break;
    case TypeAniRun::runCableMagnet: PlayRunClip(aniRunCable, TypeAniRun::runCable, 1); break;
    case TypeAniRun::runJetBallMagnet: PlayRunClip(aniRunJetBall, TypeAniRun::runJetBall, 1); break;
    default: break;
  }
  ResetDown(false, false);
}

void HeroController::RemoveProgress(TypeItems codeItem, bool handleContent) {
  SceneObject* container = Modules.containMesItems.get();
  if (!container) return;
  for (SceneObject* child : container->transform().children())
    if (auto* bar = child->GetComponent<PanelShowUseItem>(); bar && bar->codeItemNow == codeItem)
      bar->RemovePanel(handleContent);
}

bool HeroController::HasProgress(TypeItems codeItem) { return PanelShowUseItem::Find(codeItem) != nullptr; }

void HeroController::SetAniAddBonus() {
  for (TypeItems kind : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint,
                         TypeItems::jetpack, TypeItems::hoverbike, TypeItems::jetball, TypeItems::doubleCoin})
    RemoveProgress(kind, true);
  // The boards' end comes with the rides.
  if (Modules.usePower) RemovePowerItem();
  if (Modules.useMagnet) RemoveMagnetItem(false);
  if (Modules.useXPoint) RemoveXPointItem();
  if (Modules.useCable) RemoveCableItem(false);
  if (Modules.useRocket) RemoveRocketItem(false);
  if (Modules.useJumper) RemoveJumperItem(false);
  if (Modules.useJetBall) RemoveJetBallItem(false);
  if (Modules.useDouble) RemoveDoubleCoinItem(false);
  typeAniRun = TypeAniRun::runNormal;
  CallAniNew(aniRunBonus, TypeAniRun::runBonus, false, 1, 0, -1);
}

void HeroController::ResetItemUse() {
  SceneObject* character = Modules.mainCharacter.get();
  for (const char* name : kWornModels) Modules.RemoveModelUseItem(character, name);
  Modules.useHoverSecretBox = 0;
  Modules.xDiamondSecretBox = 1;
  CancelInvoke("RemoveXPointSecretBox");
  Modules.xPointSecretBox = 0;
  Modules.xPointPlayer = Modules.countScoreUse;
  Modules.UpdateXPointText();
  // The blue arrow's and the flights' speed lines end with the life they belonged to.
  StopSpeedLines();
}

void HeroController::UpdateXPoint() { Modules.UpdateXPointText(); }

void HeroController::RemoveXPointSecretBox() {
  const int rest = Modules.xPointPlayer - Modules.xPointSecretBox;
  if (rest < 1) return;
  Modules.xPointPlayer = rest;
  Modules.xPointSecretBox = 0;
  Modules.UpdateXPointText();
}

void HeroController::RemoveBlueArrow() {
  Modules.speedBuleArrow = 0;
  SetStopEffectQuick();
}

void HeroController::AudoHideChallenge() {
  if (SceneObject* panel = Modules.panelChallenge.get()) panel->SetActive(false);
}

}  // namespace vt
