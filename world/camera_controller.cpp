#include "world/camera_controller.h"

#include "core/modules.h"
#include "engine/anim/animator.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "runner/hero_controller.h"

namespace vt {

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

CameraController* CameraLink::get() {
  if (CameraController* kept = camera_.get(); kept && kept->gameObject()->activeInHierarchy()) return kept;
  CameraController* found = Engine::Current().FindObjectOfType<CameraController>();
  camera_ = found;
  return found;
}

void CameraController::OnEnable() { Invoke("CheckDoneAnimation", 0.1f); }

void CameraController::CallStart() {
  CancelInvoke();
  deltaPoint = deltaAngle = Vec3(0);
  allowFollow = true;
  transform().SetPosition(originPoint);
  transform().SetEulerAngles(originAngle);
  timeFollow = originTimeFollow;
  Invoke("CheckDoneAnimation", 0.1f);
}

void CameraController::CheckDoneAnimation() {
  auto* animator = gameObject()->GetComponent<Animator>();
  // A camera without its menu animation is in its run pose at once.
  if (!animator || !animator->enabled() || animator->IsInState("CameraMenuRun")) {
    objectFollow = Modules.mainCharacter.get();
    if (animator) animator->SetEnabled(false);
    deltaPoint = originDeltaPoint = originPoint;
    deltaAngle = originDeltaAngle = originAngle;
    mesStartFollow = true;
    return;
  }
  Invoke("CheckDoneAnimation", 0.1f);
}

void CameraController::ResetDeltaPoint() {
  deltaPoint = originDeltaPoint;
  deltaAngle = originDeltaAngle;
}

void CameraController::UpdateDeltaPoint(const Vec3& addPoint, const Vec3& addAngle) {
  deltaPoint += addPoint;
  deltaAngle += addAngle;
}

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

void CameraController::LateUpdate() {
  SceneObject* target = objectFollow.get();
  if (!mesStartFollow || !target || !allowFollow) return;
  Vec3 offset = deltaPoint;
  auto* hero = target->GetComponent<HeroController>();
  if (!Modules.useJumper && !Modules.useRocket && !Modules.useCable && !Modules.useJetBall &&
      Modules.statusGame != StatusGame::flyScene && hero && target == Modules.mainCharacter.get() &&
      !hero->hideMeshBonus && !Modules.allowUseHoverbike) {
    const float g = GetHeightBasicNow();
    const float y = target->transform().position().y;
    if (y < g + heightMaxAllow) offset.y = deltaPoint.y - (y - g) / numConver;
  }
  const float t = timeFollow > 0 ? std::min(1.0f, Time::deltaTime / timeFollow) : 1.0f;
  const Vec3 goal = target->transform().position() + offset;
  transform().SetPosition(glm::mix(transform().position(), goal, t));
  const Quat goalRot = EulerToQuat(target->transform().eulerAngles() + deltaAngle);
  transform().SetRotation(glm::slerp(transform().rotation(), goalRot, t));
}

}  // namespace vt
