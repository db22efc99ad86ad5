#pragma once
// Makes the main camera follow the runner with smoothing once its menu-to-run animation has
// reached the run pose, rising less than the runner when it jumps.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class CameraController : public Component {
  VT_COMPONENT(CameraController)
 public:
  // After the world has moved and the runner has stepped.
  static constexpr int kExecutionOrder = 200;

  float timeFollow = 0.25f;
  float originTimeFollow = 0.25f;
  Vec3 originDeltaPoint{0}, originDeltaAngle{0};
  /// The camera's pose behind the runner (also its menu pose when it has no animation).
  Vec3 originPoint{0}, originAngle{0};
  Vec3 deltaPoint{0}, deltaAngle{0};
  bool mesStartFollow = false;
  Ref<SceneObject> objectFollow;
  float heightBasic = -1.0f;
  float heightUnder = -20.7f;
  float numConver = 3.5f;
  float heightMaxAllow = 15.0f;
  bool allowFollow = true;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<CameraController>& m);
  void Awake() override { originTimeFollow = timeFollow; }
  void OnEnable() override;
  void LateUpdate() override;

  void CallStart();
  void ResetTimeFollow() { timeFollow = originTimeFollow; }
  float GetOriginTimeFollow() const { return originTimeFollow; }
  void ResetDeltaPoint();
  void UpdateDeltaPoint(const Vec3& addPoint, const Vec3& addAngle);
  void SetObjectFollow(SceneObject* newObject) { objectFollow = newObject; }
  void SetPointAngle(const Vec3& newPoint, const Vec3& newAngle, float timeStay, float newTimeFollow);
  void StartAllowFollow() { allowFollow = true; }
  void StopAllowFollow() { allowFollow = false; }
  float GetHeightBasicNow() const;
  void CheckDoneAnimation();
};

/// The scene's camera follow as a handle kept across frames: looked up by type only when the
/// kept one is gone or out of the active hierarchy.
class CameraLink {
 public:
  CameraController* get();

 private:
  Ref<CameraController> camera_;
};

}  // namespace vt
