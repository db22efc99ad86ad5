// Rolls: the move down, its clip, the halved collider, and the end of a roll.

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "engine/physics/rigidbody.h"
#include "progression/task_data.h"
#include "world/track_queries.h"

namespace vt {

void HeroController::MoveDown(bool checkMoreMove) {
  if (Modules.statusGame != StatusGame::play || Modules.lockControll) return;
  if (isDown || !CheckAniAllowDown()) {
    // With checkMoreMove a refused roll is noted as 4 in addMoreMove; a roll that starts clears
    // the note below.
    if (checkMoreMove) addMoreMove = 4;
    return;
  }
  GuideStep(3);
  Modules.PlayAudioClipFree(Modules.useBoat ? Modules.audioBoatSpeedUp : Modules.audioSwipeDown, false);
  SetRigibodyNormal();
  // A roll in the air drops the runner at once.
  AddForceHero(RunnerReach::kRollPush);
  RollClip();
  TaskData::Report(TaskEvent::roll);
  if (SceneObject* c = myCollider.get()) {
    const Vec3 s = c->transform().localScale();
    const Vec3 p = c->transform().localPosition();
    // Halves the stored original height, not the current one, so the result cannot shrink further
    // with repeated rolls. The centre drops with it: scale 2 at height 1 becomes scale 1 at 0.5.
    c->transform().SetLocalScale({s.x, originScaleY * 0.5f, s.z});
    c->transform().SetLocalPosition({p.x, originPointY * 0.5f, p.z});
  }
  isDown = true;
  mesStartJump = false;
  // The roll replaces a running jump, so the jump is marked done here.
  doneJumpHero = true;
  addMoreMove = 0;
  // A wall jump or a move back is cut short: its flags are closed and the runner is put on the
  // centre of lane numberLaneOld, so lane -1 with a spacing of 3 gives x -3.
  if (handleJumpSkisWall != 0 || mesStartBack) {
    mesStartBack = false;
    doneBackHero = true;
    mesStartMove = false;
    doneMoveLeftRight = true;
    stopMoveLeftRight = true;
    const Vec3 p = transform().position();
    transform().SetPosition({static_cast<float>(numberLaneOld) * moveLeftRight, p.y, 0});
  }
  Modules.flyCamCatch = false;
}

// Chosen by the run style; styles outside these four, such as the flights, keep their current
// clip.
void HeroController::RollClip() {
  switch (typeAniRun) {
    case TypeAniRun::runNormal: CallAniNew(Pick(aniDownNormal), TypeAniRun::downNormal, false, 1, 0, -1); break;
    case TypeAniRun::runMagnet: CallAniNew(Pick(aniDownMagnet), TypeAniRun::downMagnet, false, 1, 0, -1); break;
    case TypeAniRun::runSkis:
      CallAniNew(Pick(Modules.useBoat ? aniDownCable : aniDownSkis), TypeAniRun::downSkis, false, 1, 0, -1);
      break;
    case TypeAniRun::runSkisMagnet:
      CallAniNew(Pick(Modules.useBoat ? aniDownCableMagnet : aniDownSkisMagnet), TypeAniRun::downSkisMagnet, false, 1, 0,
                 -1);
      break;
    default: break;
  }
}

// Does nothing and returns false unless a roll is on, so the magnet changes can call it every
// time. Otherwise the result is that of SetFallingAfterAction.
bool HeroController::ResetDown(bool addForce, bool checkDown) {
  if (!isDown) return false;
  handleJumpSkisWall = 0;
  // A finished roll also ends a stumble's slowdown.
  RemoveSpeedSlow();
  isDown = false;
  if (SceneObject* c = myCollider.get()) {
    const Vec3 s = c->transform().localScale();
    const Vec3 p = c->transform().localPosition();
    // Undoes MoveDown's halving from the same stored values; x and z keep whatever they are now.
    c->transform().SetLocalScale({s.x, originScaleY, s.z});
    c->transform().SetLocalPosition({p.x, originPointY, p.z});
  }
  return SetFallingAfterAction(addForce, checkDown);
}

}  // namespace vt
