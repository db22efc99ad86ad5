// Lane changes: the left and right moves, their kinematics and the side clips.

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "progression/task_data.h"
#include "world/camera_controller.h"
#include "world/track_queries.h"

namespace vt {

bool HeroController::FlightActive() const {
  return Modules.useJumper || Modules.useRocket || Modules.useCable || Modules.useJetBall;
}

// Both ends of the range count as valid: with min -1 and max 1 the lanes are -1, 0 and 1.
bool HeroController::ValidLane(int lane, int total) const {
  const LaneRange lanes = LanesOf(total);
  return lane >= lanes.min && lane <= lanes.max;
}

void HeroController::MoveLeft(bool) {
  if (Modules.statusGame != StatusGame::play || Turning() || Modules.lockControll) return;
  // When CheckCrossroads answers true the swipe is used up here, and no lane change, sound or
  // guide step follows.
  if (CheckCrossroads({-1, 0, 0})) return;
  // On the bonus road and in flight the runner stays within lanes -1 to 1: from 0 it may go left,
  // from -1 it may not. A flight begun on lane 2 still gets past this test, which JumpHero needs
  // to bring it inwards.
  if (numberLaneNew < 0 && (Modules.useBonus || FlightActive())) return;
  GuideStep(0);
  Modules.PlayAudioClipFree(Modules.useBoat ? Modules.audioBoatSwipeMove : Modules.audioSwipeMove, false);
  MoveHero(true);
  TaskData::Report(TaskEvent::laneChanged);
  // In a jump or a fall the body changes lane but its clip plays on. Flights pass, because they
  // have side clips of their own.
  if ((!doneJumpHero && !FlightActive()) || checkFalling) return;
  SideClip(true);
  Modules.flyCamCatch = false;
}

void HeroController::MoveRight(bool) {
  if (Modules.statusGame != StatusGame::play || Turning() || Modules.lockControll) return;
  if (CheckCrossroads({1, 0, 0})) return;
  if (numberLaneNew > 0 && (Modules.useBonus || FlightActive())) return;
  GuideStep(1);
  Modules.PlayAudioClipFree(Modules.useBoat ? Modules.audioBoatSwipeMove : Modules.audioSwipeMove, false);
  MoveHero(false);
  TaskData::Report(TaskEvent::laneChanged);
  if ((!doneJumpHero && !FlightActive()) || checkFalling) return;
  SideClip(false);
  Modules.flyCamCatch = false;
}

void HeroController::MoveHero(bool moveLeft) {
  if (!ValidLane(numberLaneNew, TotalLanesNow())) return;
  // A swipe during a lane change counts from the lane being headed for. Moving from 0 to 1, a
  // second swipe right leads on to 2, and a swipe left leads back to 0.
  if (mesStartMove) numberLaneOld = numberLaneNew;
  // On a wall ride a swipe towards the wall is refused: 1 blocks left, 2 blocks right. A swipe the
  // other way goes on and ends the ride.
  if ((handleJumpSkisWall == 1 && moveLeft) || (handleJumpSkisWall == 2 && !moveLeft)) {
    numberLaneNew = numberLaneOld;
    return;
  }
  handleJumpSkisWall = 0;
  stopMoveLeftRight = false;
  // A lane change breaks off a throw-back in progress, and its target lane becomes the start of
  // the new move.
  if (mesStartBack) {
    mesStartBack = false;
    doneBackHero = true;
    numberLaneOld = numberLaneNew;
    listCollCheck.clear();
  }
  ResetDown(false, false);
  speedMove = numSpeedAct * speedMoveLeftRight * (Modules.useBoat ? 1.5f : 1.0f);
  if (CameraController* cam = Camera()) cam->timeFollow = 0.1f;
  oldPointBefore = {static_cast<float>(numberLaneOld) * moveLeftRight, transform().position().y, 0};
  doneMoveLeftRight = false;
  // This also stops a fall. RunMoveHero then lowers the runner gently, and SetDoneMoveLeftRight
  // gives the downward push again at the end.
  RemoveForceHero(true);
  if (Rigidbody* b = body(); b && !FlightActive()) b->SetInterpolate(true);
  addMoreMove = 0;
  mesStartMove = true;
  stopMoveLeftRight = false;
  mesSwipeJump = false;
  numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
  sightCheckMove = moveLeft ? -1 : 1;
  // Taken once at the start of the move; RunMoveHero relies on it for the whole lane change.
  checkInAir = CheckOnTheAir();
}

void HeroController::RunMoveHero() {
  if (Modules.statusGame == StatusGame::flyScene || Modules.statusGame == StatusGame::bonusEffect) mesStartMove = false;
  if (stopMoveLeftRight || !mesStartMove) return;
  const float dt = Time::deltaTime;
  const float targetX = static_cast<float>(numberLaneNew) * moveLeftRight;
  const Vec3 p = transform().position();
  // A runner that was falling and in the air at the start sinks slowly while it crosses; otherwise
  // the height is left alone.
  const float y = checkFalling && checkInAir ? p.y - RunnerReach::kSinkInLaneChange * dt : p.y;
  const Vec3 next{p.x + speedMove * dt * static_cast<float>(sightCheckMove), y, 0};
  transform().SetPosition(next);
  // Multiplying by the direction makes one test serve both sides. Going left to -3, a step to -3.2
  // gives 0.2 * -1 = -0.2, so the move is done and the overshoot is corrected by the snap to the
  // lane.
  if ((targetX - next.x) * static_cast<float>(sightCheckMove) <= 0) SetDoneMoveLeftRight();
}

void HeroController::SetDoneMoveLeftRight() {
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  mesStartMove = false;
  doneMoveLeftRight = true;
  const Vec3 p = transform().position();
  transform().SetPosition({static_cast<float>(numberLaneNew) * moveLeftRight, p.y, 0});
  // The lane must be settled before AutoControlLast below, which may start the next move at once
  // and counts from numberLaneOld.
  numberLaneOld = numberLaneNew;
  oldPointBefore = transform().position();
  // The push is left out when a jump began during the lane change, because JumpHero has set
  // mesSwipeJump.
  SetFallingAfterAction(!mesSwipeJump, true);
  AutoControlLast();
  // The stumble of a glancing hit ends with the next lane change (its slow-down ended above).
  stumbleSide = false;
}

void HeroController::SideClip(bool left) {
  const ClipRef* clip = nullptr;
  TypeAniRun state = TypeAniRun::none;
  const int offset = left ? 0 : 10;
  // Each right-hand state must lie exactly 10 after its left-hand one in TypeAniRun: a left state
  // of value 20 becomes 30 for the right. Reordering the enum breaks this without an error.
  auto at = [offset](TypeAniRun t) { return static_cast<TypeAniRun>(static_cast<int>(t) + offset); };
  float speedMore = 0.6f;
  switch (typeAniRun) {
    case TypeAniRun::runNormal: clip = left ? &aniLeftNormal : &aniRightNormal; state = at(TypeAniRun::moveNormalLeft); break;
    case TypeAniRun::runMagnet: clip = left ? &aniLeftMagnet : &aniRightMagnet; state = at(TypeAniRun::moveMagnetLeft); break;
    case TypeAniRun::runSkis:
      if (Modules.useBoat) {
        // The boat runs under the skis style but borrows the cable's side clips, with 0.9 in place
        // of 0.6.
        clip = &Pick(left ? aniLeftCable : aniRightCable);
        speedMore = 0.9f;
      } else {
        clip = left ? &aniLeftSkis : &aniRightSkis;
      }
      state = at(TypeAniRun::moveSkisLeft);
      break;
    case TypeAniRun::runSkisMagnet:
      if (Modules.useBoat) {
        clip = &Pick(left ? aniLeftCableMagnet : aniRightCableMagnet);
        speedMore = 0.9f;
      } else {
        clip = left ? &aniLeftSkisMagnet : &aniRightSkisMagnet;
      }
      state = at(TypeAniRun::moveSkisMagnetLeft);
      break;
    case TypeAniRun::runRocket: clip = left ? &aniLeftRocket : &aniRightRocket; state = at(TypeAniRun::moveRocketLeft); break;
    case TypeAniRun::runRocketMagnet:
      clip = left ? &aniLeftRocketMagnet : &aniRightRocketMagnet;
      state = at(TypeAniRun::moveRocketMagnetLeft);
      break;
    case TypeAniRun::runCable: clip = &Pick(left ? aniLeftCable : aniRightCable); state = at(TypeAniRun::moveCableLeft); break;
    case TypeAniRun::runCableMagnet:
      clip = &Pick(left ? aniLeftCableMagnet : aniRightCableMagnet);
      state = at(TypeAniRun::moveCableMagnetLeft);
      break;
    case TypeAniRun::runJetBall: clip = left ? &aniLeftJetBall : &aniRightJetBall; state = at(TypeAniRun::moveJetBallLeft); break;
    case TypeAniRun::runJetBallMagnet:
      clip = left ? &aniLeftJetBallMagnet : &aniRightJetBallMagnet;
      state = at(TypeAniRun::moveJetBallMagnetLeft);
      break;
    // Styles without side clips, such as the trampoline's runJumper, keep the clip that is
    // playing.
    default: return;
  }
  if (clip) CallAniNew(*clip, state, false, speedMore, 0, -1);
}

}  // namespace vt
