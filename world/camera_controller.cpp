/*
 * Hands the camera over from its menu animation to a smoothed follow. CheckDoneAnimation polls the
 * animator until the run pose is reached, then BeginFollow targets the runner, switches the
 * animator off and sets mesStartFollow. From then on LateUpdate moves the camera towards the
 * target plus deltaPoint and deltaAngle, unless allowFollow is off. CallStart goes back to waiting
 * for the animation.
 */
#include "world/camera_controller.h"

#include "core/modules.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "runner/hero_controller.h"

namespace vt {

namespace {
constexpr float kDefaultNumConver = 3.5f;
}  // namespace

void CameraController::Reflect(FieldVisitor& v) {
  v.Field("timeFollow", timeFollow);
  v.Field("originDeltaPoint", originDeltaPoint);
  v.Field("originDeltaAngle", originDeltaAngle);
  v.Field("originPoint", originPoint);
  v.Field("originAngle", originAngle);
  v.Field("heightBasic", heightBasic);
  v.Field("heightUnder", heightUnder);
  v.Field("numConver", numConver);
  v.Field("heightMaxAllow", heightMaxAllow);
}

void CameraController::DeclareMethods(MethodTable<CameraController>& m) {
  m.Add<&CameraController::CheckDoneAnimation>("CheckDoneAnimation");
  m.Add<&CameraController::StartAllowFollow>("StartAllowFollow");
  m.Add<&CameraController::CallStart>("CallStart");
}

// Returns null when no camera follow is found; nothing is kept then, so the next call searches
// again.
CameraController* CameraLink::get() {
  if (CameraController* kept = camera_.get(); kept && kept->gameObject()->activeInHierarchy()) return kept;
  CameraController* found = Engine::Current().FindObjectOfType<CameraController>();
  camera_ = found;
  return found;
}

void CameraController::Awake() {
  // Kept before moves change timeFollow, since ResetTimeFollow and CallStart restore it from here.
  originTimeFollow = timeFollow;
  // DampedOffsetY divides by numConver, so zero must not get through.
  if (numConver <= 0) {
    Log("CameraController: numConver must be positive, using " + std::to_string(kDefaultNumConver));
    numConver = kDefaultNumConver;
  }
}

// If the follow had already begun, the animator is off, so this check leads straight to
// BeginFollow, which resets the offsets and targets the main character again.
void CameraController::OnEnable() { Invoke("CheckDoneAnimation", kCheckAnimationEvery); }

void CameraController::CallStart() {
  // Drops a pending check, which would otherwise run beside the one started below, and the pending
  // end of a SetPointAngle hold.
  CancelInvoke();
  deltaPoint = deltaAngle = Vec3(0);
  allowFollow = true;
  // The follow waits for the menu-to-run animation again, which starts from the menu pose.
  mesStartFollow = false;
  transform().SetPosition(originPoint);
  transform().SetEulerAngles(originAngle);
  timeFollow = originTimeFollow;
  // BeginFollow switched it off; left off, the next check would find no menu animation and follow
  // at once.
  if (auto* animator = gameObject()->GetComponent<Animator>()) animator->SetEnabled(true);
  Invoke("CheckDoneAnimation", kCheckAnimationEvery);
}

Animator* CameraController::MenuAnimator() const {
  auto* animator = gameObject()->GetComponent<Animator>();
  if (!animator || !animator->enabled()) return nullptr;
  const AnimatorController* machine = animator->controller.get();
  if (!machine || machine->FindState(kRunState) < 0) {
    Log("CameraController: the camera's animator has no state " + std::string(kRunState) + ", following at once");
    return nullptr;
  }
  return animator;
}

void CameraController::CheckDoneAnimation() {
  Animator* animator = MenuAnimator();
  // A camera without its menu animation (or one playing nothing) is in its run pose at once.
  if (!animator || animator->IsInState(kRunState) || animator->currentStateName().empty()) {
    BeginFollow();
    return;
  }
  // A run under way never waits in the menu pose: a run started without the page's play
  // animation gets the camera's own.
  const bool running = Modules.statusGame == StatusGame::start || Modules.statusGame == StatusGame::play;
  // Limited to the menu state, so the trigger is not set again once the swing has begun.
  if (running && animator->IsInState(kMenuState) && animator->controller->FindParameter(kPlayTrigger) >= 0)
    animator->SetTrigger(kPlayTrigger);
  Invoke("CheckDoneAnimation", kCheckAnimationEvery);
}

void CameraController::BeginFollow() {
  objectFollow = Modules.mainCharacter.get();
  // A running animator could keep writing its own pose over the follow.
  if (auto* animator = gameObject()->GetComponent<Animator>()) animator->SetEnabled(false);
  deltaPoint = originDeltaPoint = originPoint;
  deltaAngle = originDeltaAngle = originAngle;
  mesStartFollow = true;
}

void CameraController::ResetDeltaPoint() {
  deltaPoint = originDeltaPoint;
  deltaAngle = originDeltaAngle;
}

void CameraController::UpdateDeltaPoint(const Vec3& addPoint, const Vec3& addAngle) {
  deltaPoint += addPoint;
  deltaAngle += addAngle;
}

// newTimeFollow stays in force after the hold, until ResetTimeFollow or another change.
void CameraController::SetPointAngle(const Vec3& newPoint, const Vec3& newAngle, float timeStay, float newTimeFollow) {
  timeFollow = newTimeFollow;
  allowFollow = false;
  transform().SetPosition(newPoint);
  transform().SetEulerAngles(newAngle);
  Invoke("StartAllowFollow", timeStay);
}

float CameraController::GetHeightBasicNow() const {
  SceneObject* f = objectFollow.get();
  return f && f->transform().position().y < heightBasic ? heightUnder : heightBasic;
}

float CameraController::DampedOffsetY(float height) const {
  const float ground = GetHeightBasicNow();
  if (height >= ground + heightMaxAllow) return deltaPoint.y;
  // With ground -1 and numConver 3.5, a runner at 2.5 lowers the offset by 1, so the camera's goal
  // rises 2.5 for a rise of 3.5.
  return deltaPoint.y - (height - ground) / numConver;
}

void CameraController::LateUpdate() {
  SceneObject* target = objectFollow.get();
  if (!mesStartFollow || !target || !allowFollow) return;
  Vec3 offset = deltaPoint;
  auto* hero = target->GetComponent<HeroController>();
  // Rides and flights move the camera themselves.
  if (!Modules.useJumper && !Modules.useRocket && !Modules.useCable && !Modules.useJetBall &&
      Modules.statusGame != StatusGame::flyScene && hero && target == Modules.mainCharacter.get() &&
      !hero->hideMeshBonus && !Modules.allowUseHoverbike)
    offset.y = DampedOffsetY(target->transform().position().y);
  // A frame of 0.02 s with timeFollow 0.25 covers 0.08 of the gap; the cap keeps a long frame from
  // overshooting.
  const float t = timeFollow > 0 ? std::min(1.0f, Time::deltaTime / timeFollow) : 1.0f;
  const Vec3 goal = target->transform().position() + offset;
  transform().SetPosition(glm::mix(transform().position(), goal, t));
  // Slerp between quaternions takes the short way round, where mixing Euler angles could turn the
  // long way across 360 degrees.
  const Quat goalRot = EulerToQuat(target->transform().eulerAngles() + deltaAngle);
  transform().SetRotation(glm::slerp(transform().rotation(), goalRot, t));
}

}  // namespace vt
