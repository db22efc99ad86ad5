// Jumps: the take-off, the rise, the hang at the top, the release into a fall, and landing.

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "progression/task_data.h"
#include "world/camera_controller.h"
#include "world/track_queries.h"

#include <algorithm>

namespace vt {

bool HeroController::CheckAniAllowJump() const { return !IsJumpState(mesAniRunNow) && !FlightActive(); }
bool HeroController::CheckAniAllowDown() const { return !FlightActive(); }
bool HeroController::CheckAniAllowSkis() const { return !FlightActive() && !Modules.useSkis; }

// Pushes the runner down at a speed of value * speedGame * numSpeedAct. The old velocity is
// cleared first, so the push replaces it instead of adding to it: with value 2, speedGame 10 and
// numSpeedAct 1 the runner falls at 20, whatever it did before.
void HeroController::AddForceHero(float value) {
  Rigidbody* b = body();
  if (!b) return;
  b->SetVelocity(Vec3(0));
  b->SetAngularVelocity(Vec3(0));
  b->AddForce(Vec3(0, -1, 0) * value * Modules.speedGame * numSpeedAct, ForceMode::kVelocityChange);
  // JumpHero and MoveHero put the body to sleep through RemoveForceHero(true), so it is woken for
  // the push.
  b->WakeUp();
}

void HeroController::RemoveForceHero(bool sleep) {
  Rigidbody* b = body();
  if (!b) return;
  b->SetVelocity(Vec3(0));
  b->SetAngularVelocity(Vec3(0));
  if (sleep) b->Sleep();
}

// Hands the runner back to physics: it undoes the kinematic switch of the flights and the gravity
// that JumpHero turned off.
void HeroController::SetRigibodyNormal() {
  if (Rigidbody* b = body()) {
    b->SetIsKinematic(false);
    b->SetUseGravity(true);
    b->SetInterpolate(true);
  }
}

void HeroController::MoveUp(bool checkMoreMove) {
  if (Modules.statusGame != StatusGame::play || Modules.lockControll) return;
  // A runner in the air may not jump again, unless it is being thrown back or riding a wall. A
  // flight, or a jump clip still playing, blocks the swipe in every case.
  const bool blocked = (!doneJumpHero && !mesStartBack && handleJumpSkisWall == 0) || !CheckAniAllowJump();
  if (blocked) {
    // The blocked swipe is kept as code 3, and AutoControlLast tries it again after a landing or a
    // finished lane change.
    if (checkMoreMove) addMoreMove = 3;
    return;
  }
  GuideStep(2);
  Modules.PlayAudioClipFree(Modules.useSkis   ? Modules.audioSkisJumpStart
                            : Modules.usePower ? Modules.audioSneakerJump
                            : Modules.useBoat  ? Modules.audioBoatJump
                                               : Modules.audioSwipeUp,
                            false);
  JumpHero(false);
  JumpClip();
  statusHero = StatusHero::jump;
  TaskData::Report(TaskEvent::jump);
  if (Modules.useBoat) TaskData::Report(TaskEvent::jumpBoat);
}

// The clip follows the run style, with another set while usePower is on. The boat shares the
// runSkis styles, so useBoat picks its clips inside those cases. Flight styles fall to the default
// and keep their own clip.
void HeroController::JumpClip() {
  const bool power = Modules.usePower;
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      if (power) CallAniNew(Pick(aniJumpPower), TypeAniRun::jumpPower, true, 1.25f, 0, -1);
      else CallAniNew(Pick(aniJumpNormal), TypeAniRun::jumpNormal, false, 1.25f, 0, -1);
      break;
    case TypeAniRun::runMagnet:
      if (power) CallAniNew(Pick(aniJumpMagnetPower), TypeAniRun::jumpMagnetPower, true, 1.25f, 0, -1);
      else CallAniNew(Pick(aniJumpMagnet), TypeAniRun::jumpMagnet, false, 1.25f, 0, -1);
      break;
    case TypeAniRun::runSkis:
      if (power)
        CallAniNew(Pick(Modules.useBoat ? aniJumpBoatPower : aniJumpSkisPower), TypeAniRun::jumpSkisPower, false, 1.25f, 0, -1);
      else
        CallAniNew(Pick(Modules.useBoat ? aniJumpBoat : aniJumpSkis), TypeAniRun::jumpSkis, false, 1.5f, 0, -1);
      break;
    case TypeAniRun::runSkisMagnet:
      if (power)
        CallAniNew(Pick(Modules.useBoat ? aniJumpBoatMagnetPower : aniJumpSkisMagnetPower),
                   TypeAniRun::jumpSkisMagnetPower, false, 1.25f, 0, -1);
      else
        CallAniNew(Pick(Modules.useBoat ? aniJumpBoatMagnet : aniJumpSkisMagnet), TypeAniRun::jumpSkisMagnet, false,
                   1.5f, 0, -1);
      break;
    default: break;
  }
}

// Prepares a rise that RunJumpHero then carries out frame by frame: its speed, its top and the
// camera's follow time. The first matching branch wins, so the order of the tests is the order of
// precedence: bonus intro, trampoline, jetpack, cable, jet-ball, power or ramp, plain jump.
// StartFlight must set the flight flags before calling this.
void HeroController::JumpHero(bool useWaterRamp) {
  RemoveForceHero(true);
  ResetDown(false, false);
  checkFalling = false;
  const float y = transform().position().y;
  // Recorded only when no lane change, jump or throw-back is under way; otherwise the point saved
  // earlier stays valid.
  if (doneMoveLeftRight && doneJumpHero && doneBackHero)
    oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, y, 0};
  Rigidbody* b = body();
  if (b) b->SetIsKinematic(false);
  countTimeFallNormal = 0;
  timeLerpJump = 1.0f;
  maxHeightJump = y + jumpNormalHeight;

  bool flight = false;
  bool skipFlightStep = false;
  const auto kinematic = [b] {
    if (b) b->SetIsKinematic(true);
  };
  if (Modules.statusGame == StatusGame::bonusEffect && !overBonusRoad && !Modules.useTemple) {
    speedJump = speedJumpBonus * numSpeedAct;
    // This top and those of the flights are fixed world heights, while the other jumps add theirs
    // to the present y. From a roof at y 3, a plain jump ends at 3 + jumpNormalHeight, but a
    // jetpack climb still ends at jumpRocketHeight.
    maxHeightJump = jumpBonusHeight;
    timeLerpJump = 0.02f;
    kinematic();
    Modules.startBonusRoad = false;
    if (SceneObject* intro = Modules.panelBGEffectBonus.get()) intro->SetActive(true);
    Modules.underBridge = false;
    skipFlightStep = true;
  } else if (Modules.useJumper) {
    speedJump = speedJumpJumper * numSpeedAct;
    maxHeightJump = jumpJumperHeight;
    timeLerpJump = 0.015f;
    kinematic();
    countTimeFallJumper = 0;
    Modules.PlayAudioClipFree(Modules.audioTrapoline, false);
    flight = true;
  } else if (Modules.useRocket) {
    speedJump = speedJumpRocket * numSpeedAct;
    maxHeightJump = jumpRocketHeight;
    timeLerpJump = 0.02f;
    kinematic();
    Modules.PlayAudioClipFree(Modules.audioJetpackStart, false);
    flight = true;
  } else if (Modules.useCable) {
    speedJump = speedJumpCable * numSpeedAct;
    maxHeightJump = jumpCableHeight;
    timeLerpJump = 0.02f;
    kinematic();
    Modules.PlayAudioClipFree(Modules.audioCable, false);
    flight = true;
  } else if (Modules.useJetBall) {
    speedJump = speedJumpJetBall * numSpeedAct;
    maxHeightJump = jumpJetBallHeight;
    timeLerpJump = 0.02f;
    kinematic();
    Modules.PlayAudioClipFree(Modules.audioJetBall, false);
    flight = true;
  } else if (Modules.usePower || useWaterRamp) {
    Modules.speedSneakerJump = 0.35f;
    countTimeFallPower = 0;
    speedJump = speedJumpNormal * numSpeedAct;
    maxHeightJump = y + jumpNormalHeight;
    if (!useWaterRamp) {
      // The high jump needs free space above; otherwise the normal values set just before stay.
      // With y 0 and jumpPowerHeight 6 the limit is 9.6: a roof at 9 keeps the jump low, one at 10
      // allows the high one. A ramp skips this test and always uses the normal height.
      const Vec3 from = RayOrigin();
      CameraController* cam = Camera();
      const bool lowBridge = Modules.underBridge && cam && y > cam->GetHeightBasicNow() + 4;
      const auto roof = Physics::Raycast(from, {0, 1, 0}, Physics::kInfinity, Layers::kAll, false);
      const bool lowRoof = roof && roof->point.y <= y + jumpPowerHeight + 3.6f;
      if (!lowBridge && !lowRoof) {
        speedJump = speedJumpPower * numSpeedAct;
        timeLerpJump = 0.5f;
        maxHeightJump = y + jumpPowerHeight;
      }
    }
  } else {
    speedJump = speedJumpNormal * numSpeedAct;
    maxHeightJump = y + jumpNormalHeight;
    timeLerpJump = 1.0f;
  }
  // Flights keep to the lanes from -1 to 1, so a runner further out is sent one lane inwards, from
  // 2 to 1 for instance.
  if (flight && !skipFlightStep) {
    if (numberLaneOld >= 2) MoveLeft(false);
    else if (numberLaneOld <= -2) MoveRight(false);
    Modules.underBridge = false;
  }

  doneJumpHero = false;
  // Must come after the lane step above, because MoveHero clears this flag. While it is set,
  // SetDoneMoveLeftRight ends a lane change without the downward push that would cut the jump
  // short.
  mesSwipeJump = true;
  if (b) {
    b->SetUseGravity(false);
    b->SetInterpolate(false);
  }
  mesStartJump = true;
  addMoreMove = 0;
  timeBeginJump = 1.0f;
  // During a lane change the camera keeps the follow time that MoveHero gave it. In a flight the
  // time grows with height: 0.02 at height 10 gives 0.2.
  if (doneMoveLeftRight)
    if (CameraController* cam = Camera()) cam->timeFollow = FlightActive() ? timeLerpJump * y : timeLerpJump;
}

void HeroController::RunJumpHero() {
  if (Modules.statusGame == StatusGame::flyScene) {
    mesStartJump = false;
    return;
  }
  if (!mesStartJump) return;
  // A fixed step per frame: the rise slows over its first 50 frames.
  timeBeginJump = std::min(timeBeginJump + RunnerReach::kRiseSlowPerFrame, RunnerReach::kRiseSlowMost);
  const Vec3 p = transform().position();
  // The rise never moves the runner down: a top already below it (a landing on something)
  // ends the rise where it is.
  const Vec3 target{p.x, std::max(maxHeightJump, p.y), 0};
  // timeBeginJump divides the speed, so its growth slows the rise: a speedJump of 10 gives 10
  // units a second at 1, and 8 at 1.25.
  const Vec3 next = MoveTowards(p, target, speedJump / timeBeginJump * Time::deltaTime);
  transform().SetPosition(next);
  if (target.y - next.y > 0) {
    if (FlightActive())
      if (CameraController* cam = Camera()) {
        cam->timeFollow = timeLerpJump * next.y;
        Vec3 e = cam->transform().eulerAngles();
        cam->transform().SetEulerAngles({e.x - 0.5f * Time::deltaTime, e.y, e.z});
      }
  } else {
    // mesStartJump stays set at the top, so this is called again each frame until the release
    // clears it. That is how the hang times below are counted.
    SetFallJumpHero();
  }
}

void HeroController::SetFallJumpHero() {
  // At the top of a wall ride's jump the runner comes back to its lane.
  if (handleJumpSkisWall != 0) {
    // Cleared before the throw back to the lane, so a later call goes on to the normal release
    // instead of starting the return again.
    handleJumpSkisWall = 0;
    GetCollWhenBack();
    HandleBackHero(0.3f);
    return;
  }
  RemoveSpeedSlow();
  // The jetpack, hoverbike and jet-ball keep the runner at flight height while their bar runs.
  if (HasProgress(TypeItems::jetpack) || HasProgress(TypeItems::hoverbike) || HasProgress(TypeItems::jetball)) return;
  // The bonus intro also holds the runner at the top for as long as this status lasts.
  if (Modules.statusGame == StatusGame::bonusEffect && !overBonusRoad && !Modules.useTemple) return;
  const float dt = Time::deltaTime;
  // The waits run one after another, not side by side. With timeFallJumper 2 and timeFallNormal
  // 0.1, a trampoline jump without usePower hangs for about 2.1 seconds.
  if (Modules.useJumper && countTimeFallJumper < timeFallJumper) {
    countTimeFallJumper += dt;
    return;
  }
  if (Modules.usePower && countTimeFallPower < timeFallPower) {
    countTimeFallPower += dt;
    return;
  }
  if (countTimeFallNormal < timeFallNormal) {
    countTimeFallNormal += dt;
    return;
  }
  mesStartJump = false;
  checkFalling = true;
  // Must precede the push below, since a body that is still kinematic after a flight would not
  // react to it.
  SetRigibodyNormal();
  oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, transform().position().y, 0};
  AddForceHero(RunnerReach::kReleasePush);
  if (!FlightActive()) return;
  // Comes after the push, which is scaled by speedGame: a trampoline runner is released at the
  // trampoline's speed, and only then does the remover restore the saved one.
  EndFlight();
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
}

// Lets the runner drop when an action such as a lane change ends, perhaps over a gap. Returns true
// only if it started the falling clip. In a jump not yet landed it leaves the clip and the body's
// settings alone.
bool HeroController::SetFallingAfterAction(bool addForce, bool checkDown) {
  if (Modules.statusGame == StatusGame::flyScene || Modules.statusGame == StatusGame::bonusEffect || FlightActive())
    return false;
  // A roll in the air already drops the runner faster than this push would.
  if (addForce && !mesStartJump && !isDown) AddForceHero(RunnerReach::kReleasePush);
  if (doneJumpHero) {
    SetRigibodyNormal();
    if (checkDown && !CheckNearGround(kNearGround) && !isDown) {
      checkFalling = true;
      SetAniFalling();
      return true;
    }
  }
  return false;
}

// HandleLanding calls this before AutoControlLast. The order matters: MoveUp accepts a remembered
// jump only once doneJumpHero is true again.
void HeroController::HandleOnTerrain() {
  oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, transform().position().y, 0};
  checkFalling = false;
  mesStartJump = false;
  doneJumpHero = true;
  Modules.speedSneakerJump = 0;
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
  statusHero = StatusHero::run;
}

// Replays the remembered swipe: 1 left, 2 right, 3 up, 4 down. The code is not cleared here but in
// JumpHero and MoveHero, once a move really starts, so a swipe refused now stays for the next
// call.
void HeroController::AutoControlLast() {
  if (Modules.statusGame != StatusGame::play) return;
  switch (addMoreMove) {
    case 1: MoveLeft(false); break;
    case 2: MoveRight(false); break;
    case 3: MoveUp(true); break;
    case 4: MoveDown(true); break;
    default: break;
  }
}

}  // namespace vt
