// The runner's life: start, the frame's order of work, restarts and its timed calls.

#include "runner/hero_controller.h"

#include "core/modules.h"
#include "engine/anim/animation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/blob_shadow.h"
#include "engine/scene/engine.h"
#include "progression/task_data.h"
#include "world/camera_controller.h"
#include "world/track_queries.h"

namespace vt {

namespace {
// Seconds between the runner's periodic checks (the ceiling above it, the task book's clocks).
constexpr float kPeriodicCheck = 0.5f;
}  // namespace

// Hands the visitor each tuning value under a key spelled like its member. Run state such as
// lanes, jump timers and stumble flags is left out, so it starts from the header's initial values
// and is reset by ReStart.
void HeroController::Reflect(FieldVisitor& v) {
  v.Field("idHero", idHero);
  v.Field("codeBody", codeBody);
  v.Field("costHero", costHero);
  v.Field("noteHero", noteHero);
  v.Field("maleHero", maleHero);
  v.Field("speedPercent", speedPercent);
  v.Field("numSpeedAni", numSpeedAni);
  v.Field("numSpeedAct", numSpeedAct);
  v.Field("moveLeftRight", moveLeftRight);
  v.Field("speedMoveLeftRight", speedMoveLeftRight);
  v.Field("speedMoveBack", speedMoveBack);
  v.Field("jumpNormalHeight", jumpNormalHeight);
  v.Field("speedJumpNormal", speedJumpNormal);
  v.Field("jumpPowerHeight", jumpPowerHeight);
  v.Field("speedJumpPower", speedJumpPower);
  v.Field("jumpRocketHeight", jumpRocketHeight);
  v.Field("speedJumpRocket", speedJumpRocket);
  v.Field("jumpJumperHeight", jumpJumperHeight);
  v.Field("speedJumpJumper", speedJumpJumper);
  v.Field("jumpCableHeight", jumpCableHeight);
  v.Field("speedJumpCable", speedJumpCable);
  v.Field("jumpJetBallHeight", jumpJetBallHeight);
  v.Field("speedJumpJetBall", speedJumpJetBall);
  v.Field("jumpBonusHeight", jumpBonusHeight);
  v.Field("speedJumpBonus", speedJumpBonus);
  v.Field("balloonHeight", balloonHeight);
  v.Field("speedBalloonFly", speedBalloonFly);
  v.Field("flyHeight", flyHeight);
  v.Field("speedFly", speedFly);
  v.Field("distanceHeightFlyCam", distanceHeightFlyCam);
  v.Field("distanceCatchFlyCam", distanceCatchFlyCam);
  v.Field("distanceMissFlyCam", distanceMissFlyCam);
  v.Field("deactiveAfferInstan", deactiveAfferInstan);
  v.Field("timeFallNormal", timeFallNormal);
  v.Field("timeFallPower", timeFallPower);
  v.Field("timeFallJumper", timeFallJumper);
  v.Field("pointCheckRay", pointCheckRay);
  v.Field("pointShowHero", pointShowHero);
  v.Field("mySkis", mySkis);
  v.Field("myJetpack", myJetpack);
  v.Field("myBoat", myBoat);
  v.Field("myCollider", myCollider);
  v.Field("boneTrap", boneTrap);
  v.Field("boneFlyCam", boneFlyCam);
  v.Field("effectStunned", effectStunned);
  v.Field("listObjectHide", listObjectHide);
  v.Field("modelIdelShow", modelIdelShow);
  v.Field("modelIdelStun", modelIdelStun);
  v.Field("modelIdelWin", modelIdelWin);
  v.Field("modelIdelLose", modelIdelLose);
  v.Field("effectUnlock", effectUnlock);
  v.Field("iconSale", iconSale);
  v.Field("myBagTake", myBagTake);
  v.Field("myBagUse", myBagUse);
  v.Field("aniHero", aniHero);
// The slot list takes one macro for single clips and one for clip lists. Both are the same here
// because Field is called alike for either, so a slot aniRunNormal becomes v.Field("aniRunNormal",
// aniRunNormal).
#define VT_REFLECT_CLIP(name) v.Field(#name, name);
  VT_HERO_CLIP_SLOTS(VT_REFLECT_CLIP, VT_REFLECT_CLIP)
#undef VT_REFLECT_CLIP
}

// The strings are the names used for timed calls: ReStart passes "UpdateFarEnemy" and
// "CheckCeintBlock" in exactly this spelling, so a renamed entry must change there too.
void HeroController::DeclareMethods(MethodTable<HeroController>& m) {
  m.Add<&HeroController::UpdateFarEnemy>("UpdateFarEnemy");
  m.Add<&HeroController::CheckCeintBlock>("CheckCeintBlock");
  m.Add<&HeroController::RemoveGuide>("RemoveGuide");
  m.Add<&HeroController::ShowTextBegin>("ShowTextBegin");
  m.Add<&HeroController::PlaySneakerLeft>("PlaySneakerLeft");
  m.Add<&HeroController::PlaySneakerRight>("PlaySneakerRight");
  m.Add<&HeroController::ShowBoxSaveMe>("ShowBoxSaveMe");
  m.Add<&HeroController::SetBackObjectFollow>("SetBackObjectFollow");
  m.Add<&HeroController::UpdateXPoint>("UpdateXPoint");
  m.Add<&HeroController::RemoveXPointSecretBox>("RemoveXPointSecretBox");
  m.Add<&HeroController::RemoveBlueArrow>("RemoveBlueArrow");
  m.Add<&HeroController::AudoHideChallenge>("AudoHideChallenge");
}

// Looked up on every call and null once SetupShowMenu has destroyed the body, so callers test the
// result.
Rigidbody* HeroController::body() const { return gameObject()->GetComponent<Rigidbody>(); }

BoxCollider* HeroController::collider() const {
  SceneObject* c = myCollider.get();
  return c ? c->GetComponent<BoxCollider>() : nullptr;
}

// An Animation already assigned to aniHero wins; the one on the runner's own object is only the
// fallback.
void HeroController::Awake() {
  if (!aniHero) aniHero = gameObject()->GetComponent<Animation>();
}

// Records the collider's starting scale and height, so nothing may have resized or moved it before
// this runs.
void HeroController::Start() {
  started_ = true;
  if (SceneObject* b = myBagTake.get()) b->SetActive(false);
  if (SceneObject* b = myBagUse.get()) b->SetActive(false);
  if (SceneObject* c = myCollider.get()) {
    originScaleY = c->transform().localScale().y;
    originScaleX = c->transform().localScale().x;
    originPointY = c->transform().localPosition().y;
  }
  // Comes last, so the bags are hidden and the collider is measured before the object goes
  // inactive.
  if (deactiveAfferInstan) gameObject()->SetActive(false);
}

// Holds the runner on physics steps as well as frames; unlike Update, this also goes on while the
// game status is stop.
void HeroController::FixedUpdate() { HoldOnTrack(); }

// The hold comes first, so the lane, jump and bounce steps start from a corrected position; the
// check for having fallen out comes last and sees where they left the runner.
void HeroController::Update() {
  if (onlyShowMenu > 0 || Modules.statusGame == StatusGame::stop) return;
  HoldOnTrack();
  ReturnRunBasic();
  RunMoveHero();
  RunJumpHero();
  RunBackHero();
  // The runner barely moves while the world scrolls past, so physics may put its body to sleep;
  // waking it keeps gravity and contacts working.
  if (Rigidbody* b = body(); b && b->IsSleeping()) b->WakeUp();
  CheckFellOut();
}

void HeroController::HoldOnTrack() {
  if (onlyShowMenu > 0) return;
  // The world scrolls toward the runner: whatever it touches may lift it or stop it, never
  // carry it along or aside. Lane changes and bounces move it in x themselves.
  Vec3 p = transform().position();
  if (p.z != 0) transform().SetPosition({p.x, p.y, 0});
  // A ramp or a step of the ground sliding under the runner lifts it at once: the physics
  // step alone lets it sink into the slope and meet what the ramp leads onto below its top.
  bool lifted = false;
  // Skipped during a jump, fall or bounce, which would otherwise be snapped to the ground. With
  // feet at 0, ground at 0.5 lifts the runner to 0.5; ground at 1.0 is beyond kStepUp (0.75), so
  // the feet's own height comes back and nothing moves.
  if (doneJumpHero && !checkFalling && !mesStartBack)
    if (const float top = StepUnderFeet(); top > p.y) {
      transform().SetPosition({p.x, top, 0});
      lifted = true;
    }
  Rigidbody* b = body();
  if (!b || b->isKinematic()) return;
  Vec3 v = b->velocity();
  // Lifted onto the top, the runner stands on it: a fall speed kept from the press onto the
  // ground would carry it back under the top in the next step, deeper each time.
  if (lifted && v.y < 0) v.y = 0;
  // Only the vertical speed survives: {0.2, -3, 1} becomes {0, -3, 0}, or {0, 0, 0} after a lift.
  // A rising speed is kept in both cases.
  if (v.x != 0 || v.z != 0 || lifted) b->SetVelocity({0, v.y, 0});
}

void HeroController::ReStart(float heightHero) {
  if (onlyShowMenu > 0) return;
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
  mesStartMove = mesStartJump = mesStartBack = false;
  doneMoveLeftRight = doneJumpHero = doneBackHero = true;
  ResetDown(false, false);
  numberLaneNew = numberLaneOld = handleJumpSkisWall = addMoreMove = 0;
  // The centre lane, on top of whatever stands there now.
  transform().SetPosition({0, transform().position().y, 0});
  // The probe starts from the current position, so the move to the centre lane must come before
  // it. The longer reach of 4 finds a deck 3 above the spot and gives y = 3 + heightHero above
  // that spot.
  const Vec3 p{0, StepUnderFeet(kStartOnTop) + heightHero, 0};
  transform().SetPosition(p);
  oldPointBefore = p;
  overBonusRoad = false;
  checkFalling = false;
  AddForceHero(RunnerReach::kReleasePush);
  typeAniRun = TypeAniRun::runNormal;
  statusHero = StatusHero::run;
  CallAniNew(aniRunNormal, TypeAniRun::runNormal, true, 1.0f, Modules.moreSpeedAni, Modules.maxSpeedAni);
  // Must precede the two calls below, or it would cancel them too. Without it, timers of the
  // previous run would still fire, and a second repeating check could count run time twice.
  CancelInvoke();
  Invoke("UpdateFarEnemy", static_cast<float>(Modules.timeFarEnemy));
  InvokeRepeating("CheckCeintBlock", kPeriodicCheck, kPeriodicCheck);
  usingNextGate = stumbleSlow = stumbleSide = showRemindCatch = false;
  oldSpeedRun = -1;
  listCollCheck.clear();
  lastHit_.clear();
  // The run goes on: it has not ended yet.
  Modules.endedRun.clear();
  Modules.endedBy.clear();
  if (SceneObject* e = effectStunned.get()) e->SetActive(false);
  if (SceneObject* main = Modules.containMainGame.get()) Modules.PlayAudioClipLoop(Modules.audioBackgrond, main, true, true);
}

// The levels add up: 1 removes the physics parts, 2 the shadow as well. Passing 0 later does not
// bring them back. Any value above 0 also turns off Update, ReStart and the collision handlers.
void HeroController::SetupShowMenu(int indexValue) {
  onlyShowMenu = indexValue;
  if (indexValue >= 1) {
    if (Rigidbody* b = body()) Destroy(b);
    if (SceneObject* c = myCollider.get()) Destroy(c);
  }
  if (indexValue >= 2)
    if (auto* s = gameObject()->GetComponentInChildren<BlobShadow>(true)) Destroy(s);
}

// Returns the playing time in seconds: a 2 second clip at speed 0.5 gives 4. A missing animation
// or clip and a speed of 0 all give 0.
float HeroController::CallAniMenu(const ClipRef& clip, float speedAni, bool loopAni) {
  Animation* anim = aniHero.get();
  if (!anim || !clip) return 0;
  AnimationState* state = anim->State(clip.get());
  // The clip is added on its first use; later calls find its state.
  if (!state) state = anim->AddClip(clip.shared());
  state->speed = speedAni;
  state->wrapMode = loopAni ? WrapMode::kLoop : WrapMode::kOnce;
  // Rewinds, so a clip shown again starts from its beginning.
  state->SetTime(0);
  anim->Play(clip);
  return speedAni != 0 ? clip->length / speedAni : 0;
}

// The time reported is the repeat interval itself, so both must stay the same constant: ten checks
// during play report 5 seconds.
void HeroController::CheckCeintBlock() {
  if (Modules.statusGame == StatusGame::play) TaskData::Report(TaskEvent::runTick, kPeriodicCheck);
  if (Modules.statusGame == StatusGame::play && Modules.gameGuide != "YES" && !Modules.useBonus && !Modules.useTemple) {
    const Vec3 from = RayOrigin();
    auto hit = Physics::Raycast(from, {0, 1, 0}, Physics::kInfinity, Layers::kAll, false);
    // Open sky allows the hoverbike and a ceiling on a layer other than 0 forbids it; a hit on
    // layer 0 leaves the last answer standing.
    if (!hit) Modules.SetAllowHoverbike(true);
    else if (hit->layer() != 0) Modules.SetAllowHoverbike(false);
  }
}

// Both sneaker sounds are registered by name in DeclareMethods, so they can be started as timed
// calls.
void HeroController::PlaySneakerLeft() { Modules.PlayAudioClipFree(Modules.audioSneakerLeft, false); }
void HeroController::PlaySneakerRight() { Modules.PlayAudioClipFree(Modules.audioSneakerRight, false); }

}  // namespace vt
