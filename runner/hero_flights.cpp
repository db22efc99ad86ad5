// The four flights (jetpack, trampoline, cable flight, jet-ball): the take-off from a pick-up,
// the exclusive switch from one flight to another, the speed effect and its end, the run
// styles in the air and the end of a flight with its fall clip. The climb, the stay at flight
// height and the release are the jump's (hero_jump.cpp).

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "core/scene_helpers.h"
#include "runner/power_up_kit.h"

namespace vt {

namespace {
// The timer bars' icons, by their place in Modules.listIconItem.
constexpr int kIconJetpack = 3, kIconCable = 5, kIconJetBall = 6;

// Clears the flags and models of the flights `except` does not keep; the jetpack's speed bonus
// goes with it.
void ClearOtherFlights(SceneObject* hero, bool keepRocket, bool keepCable, bool keepJetBall) {
  if (!keepRocket) {
    Modules.useRocket = false;
    Modules.speedPercentJetpack = 0;
    Modules.RemoveModelUseItem(hero, "Rocket");
  }
  if (!keepCable) {
    Modules.useCable = false;
    Modules.RemoveModelUseItem(hero, "Cable");
  }
  if (!keepJetBall) {
    Modules.useJetBall = false;
    Modules.RemoveModelUseItem(hero, "JetBall");
  }
}
}  // namespace

void HeroController::StartFlight(Flight flight, float pointXItems) {
  switch (flight) {
    case Flight::rocket: {
      SceneObject* jetpack = myJetpack ? myJetpack.get() : Modules.itemRocket.get();
      if (!Modules.useRocket) Wear(jetpack, "Rocket");
      break;
    }
    case Flight::cable:
      if (!Modules.useCable) Wear(Modules.itemCable.get(), "Cable");
      break;
    case Flight::jetBall:
      if (!Modules.useJetBall) Wear(Modules.itemJetBall.get(), "JetBall");
      break;
    case Flight::jumper: break;
  }
  SetLaneFollowItem(pointXItems);
  Modules.distanceEnemy(2);
  // The flight taken over ends before the climb: the climb picks its height, speed and sound
  // by the flags, and must see only the new flight's. A trampoline ends the others through
  // their removers, after its own speed effect has saved the run speed.
  flightsEnding_ = {Modules.useRocket && flight != Flight::rocket, Modules.useCable && flight != Flight::cable,
                    Modules.useJetBall && flight != Flight::jetBall};
  if (flight != Flight::jumper) Modules.useJumper = false;
  Modules.useRocket = flight == Flight::rocket;
  Modules.useCable = flight == Flight::cable;
  Modules.useJetBall = flight == Flight::jetBall;
  Modules.useJumper = Modules.useJumper || flight == Flight::jumper;
  switch (flight) {
    case Flight::rocket:
      // The equipped jetpack's own speed bonus comes with the jetpacks of the shop.
      Modules.SetPanelShowItem(TypeItems::jetpack, PowerUpIcon(kIconJetpack));
      CreateEffectItemFly(kFlightSpeedMore);
      break;
    case Flight::cable:
      Modules.SetPanelShowItem(TypeItems::hoverbike, PowerUpIcon(kIconCable));
      CreateEffectItemFly(kFlightSpeedMore);
      break;
    case Flight::jetBall:
      Modules.SetPanelShowItem(TypeItems::jetball, PowerUpIcon(kIconJetBall));
      CreateEffectItemFly(kFlightSpeedMore);
      break;
    case Flight::jumper: CreateEffectItemFly(-kJumperSpeed); break;
  }
  JumpHero(false);
  switch (flight) {
    case Flight::rocket: SetAniAddRocket(); break;
    case Flight::cable: SetAniAddCable(); break;
    case Flight::jetBall: SetAniAddJetBall(); break;
    case Flight::jumper: SetAniAddJumper(); break;
  }
  // The fly-cam that follows comes with the rides; the bag stays out of a jetpack's way.
  if (flight == Flight::rocket)
    if (SceneObject* bag = myBagUse.get()) bag->SetActive(false);
}

void HeroController::CreateEffectItemFly(float speedMore) {
  if (speedMore < 0) {
    // The trampoline: the run goes at a set speed, whatever it was, until the jump ends.
    Modules.speedAddMoreUse = 1;
    // A trampoline taken on a trampoline keeps the speed saved first, not the set one.
    if (oldSpeedRun == -1) oldSpeedRun = Modules.speedGame;
    Modules.speedGame = -speedMore;
  } else {
    Modules.speedAddMoreUse = Modules.speedAddUseRocket * speedMore;
    if (oldSpeedRun != -1) {
      Modules.speedGame = oldSpeedRun;
      oldSpeedRun = -1;
    }
  }
  PlayParticles(Modules.parSpeedFly.get());
  // A flight collects the lanes beside it: the collider is twice as wide.
  if (SceneObject* c = myCollider.get()) {
    const Vec3 s = c->transform().localScale();
    c->transform().SetLocalScale({2 * originScaleX, s.y, s.z});
  }
}

void HeroController::RemoveEffectItemFly() {
  Modules.speedAddMoreUse = 1;
  if (oldSpeedRun != -1) {
    Modules.speedGame = oldSpeedRun;
    Modules.UpdateSpeedScoreBooster();
    // Restored once: a later flight or ride must not go back to this speed.
    oldSpeedRun = -1;
  }
  SetStopEffectQuick();
  if (SceneObject* c = myCollider.get()) {
    const Vec3 s = c->transform().localScale();
    c->transform().SetLocalScale({originScaleX, s.y, s.z});
  }
}

void HeroController::SetStopEffectQuick() {
  if (Modules.speedBoatUp != 0 || Modules.speedBuleArrow != 0 || FlightActive()) return;
  StopSpeedLines();
}

void HeroController::PutAwayForFlight(std::initializer_list<TypeItems> barsToClose) {
  for (TypeItems kind : barsToClose) RemoveProgress(kind, true);
  // The board rides along hidden; the boat's end comes with the rides.
  if (Modules.useSkis) skisHide = Modules.HideModelUseItem(gameObject(), "Skis");
}

void HeroController::SetAniAddRocket() {
  PutAwayForFlight({TypeItems::hoverbike, TypeItems::jetball});
  ClearOtherFlights(gameObject(), true, false, false);
  Modules.useJumper = false;
  if (Modules.useMagnet) PlayRunClip(aniRunRocketMagnet, TypeAniRun::runRocketMagnet, kRocketClipSpeed);
  else PlayRunClip(aniRunRocket, TypeAniRun::runRocket, kRocketClipSpeed);
}

void HeroController::SetAniAddCable() {
  PutAwayForFlight({TypeItems::jetpack, TypeItems::jetball});
  ClearOtherFlights(gameObject(), false, true, false);
  Modules.useJumper = false;
  if (Modules.useMagnet) PlayRunClip(aniRunCableMagnet, TypeAniRun::runCableMagnet, 1);
  else PlayRunClip(aniRunCable, TypeAniRun::runCable, 1);
}

void HeroController::SetAniAddJetBall() {
  PutAwayForFlight({TypeItems::jetpack, TypeItems::hoverbike});
  ClearOtherFlights(gameObject(), false, false, true);
  Modules.useJumper = false;
  if (Modules.useMagnet) PlayRunClip(aniRunJetBallMagnet, TypeAniRun::runJetBallMagnet, 1);
  else PlayRunClip(aniRunJetBall, TypeAniRun::runJetBall, 1);
}

void HeroController::SetAniAddJumper() {
  PutAwayForFlight({TypeItems::jetpack, TypeItems::hoverbike, TypeItems::jetball});
  // Through their removers: each ends its speed effect, which gives back the speed the
  // trampoline saved a moment ago, and narrows the collider again.
  if (flightsEnding_.cable) RemoveCableItem(false);
  if (flightsEnding_.rocket) RemoveRocketItem(false);
  if (flightsEnding_.jetBall) RemoveJetBallItem(false);
  flightsEnding_ = {};
  typeAniRun = TypeAniRun::runJumper;
  CallAniNew(Pick(aniRunJumper), TypeAniRun::runJumper, false, 1.3f, 0, -1);
  ResetDown(false, false);
}

void HeroController::RemoveFlight(bool ModulesClass::*flag, TypeItems kind, const char* model, bool setAni) {
  if (Modules.*flag) PlayPowerUpSound(kind, false);
  Modules.*flag = false;
  if (model) Modules.RemoveModelUseItem(gameObject(), model);
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveRocketItem(bool setAni) {
  Modules.speedPercentJetpack = 0;
  RemoveFlight(&ModulesClass::useRocket, TypeItems::jetpack, "Rocket", setAni);
}

void HeroController::RemoveJumperItem(bool setAni) {
  RemoveFlight(&ModulesClass::useJumper, TypeItems::trampoline, nullptr, setAni);
}

void HeroController::RemoveCableItem(bool setAni) {
  RemoveFlight(&ModulesClass::useCable, TypeItems::hoverbike, "Cable", setAni);
}

void HeroController::RemoveJetBallItem(bool setAni) {
  RemoveFlight(&ModulesClass::useJetBall, TypeItems::jetball, "JetBall", setAni);
}

void HeroController::SetAniRemoveJumperRocketCable() {
  struct Fall {
    bool applies;
    const ClipRef& clip;
    TypeAniRun state;
  };
  const TypeAniRun t = typeAniRun;
  const Fall falls[] = {
      {t == TypeAniRun::runRocket || t == TypeAniRun::runRocketMagnet, aniFallRocket, TypeAniRun::fallRocket},
      {t == TypeAniRun::runJumper, aniFallJumper, TypeAniRun::fallJumper},
      {t == TypeAniRun::runCable || t == TypeAniRun::runCableMagnet, aniFallCable, TypeAniRun::fallCable},
      {t == TypeAniRun::runJetBall || t == TypeAniRun::runJetBallMagnet, aniFallJetBall, TypeAniRun::fallJetBall},
  };
  for (const Fall& f : falls)
    if (f.applies && f.clip) {
      CallAniNew(f.clip, f.state, false, 1, 0, -1);
      break;
    }
  SetAniAfterFall();
}

void HeroController::EndFlight() {
  if (Modules.useJumper) RemoveJumperItem(true);
  else if (Modules.useRocket) RemoveRocketItem(true);
  else if (Modules.useCable) RemoveCableItem(true);
  else if (Modules.useJetBall) RemoveJetBallItem(true);
}

}  // namespace vt
