#pragma once
// Makes the main camera follow the runner with smoothing once its menu-to-run animation has
// reached the run pose, rising less than the runner when it jumps.
//
// The camera's animator (assets/animators/camera_menu_run.json) holds the menu pose in
// "CameraMenu", swings to the run pose on "TriPlay" and rests in "CameraMenuRun", the state
// the follow waits for. The run pose is the camera prefab's own pose and `originPoint`.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class Animator;

class CameraController : public Component {
  VT_COMPONENT(CameraController)
 public:
  // After the world has moved and the runner has stepped.
  static constexpr int kExecutionOrder = 200;
  /// Seconds between the checks of the menu-to-run animation.
  static constexpr float kCheckAnimationEvery = 0.1f;
  static constexpr const char* kMenuState = "CameraMenu";
  static constexpr const char* kRunState = "CameraMenuRun";
  static constexpr const char* kPlayTrigger = "TriPlay";

  /// Seconds the follow takes to close most of the gap (the runner shortens it for moves).
  float timeFollow = 0.25f;
  float originTimeFollow = 0.25f;
  Vec3 originDeltaPoint{0}, originDeltaAngle{0};
  /// The camera's run pose: its offset from the runner and its Euler angles (degrees).
  Vec3 originPoint{0}, originAngle{0};
  Vec3 deltaPoint{0}, deltaAngle{0};
  bool mesStartFollow = false;
  Ref<SceneObject> objectFollow;
  /// World heights of the ground the damping counts from: the track, and below a bridge.
  float heightBasic = -1.0f;
  float heightUnder = -20.7f;
  /// The camera rises by 1 - 1/numConver of the runner's rise; must be positive.
  float numConver = 3.5f;
  /// Above this height over the ground the damping stops.
  float heightMaxAllow = 15.0f;
  bool allowFollow = true;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<CameraController>& m);
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  void CallStart();
  void ResetTimeFollow() { timeFollow = originTimeFollow; }
  float GetOriginTimeFollow() const { return originTimeFollow; }
  void ResetDeltaPoint();
  void UpdateDeltaPoint(const Vec3& addPoint, const Vec3& addAngle);
  void SetObjectFollow(SceneObject* newObject) { objectFollow = newObject; }
  /// Holds the camera at a pose for `timeStay` seconds, then follows again with `newTimeFollow`.
  void SetPointAngle(const Vec3& newPoint, const Vec3& newAngle, float timeStay, float newTimeFollow);
  void StartAllowFollow() { allowFollow = true; }
  void StopAllowFollow() { allowFollow = false; }
  float GetHeightBasicNow() const;
  /// The follow offset's height for a runner standing at `height` (world units), damped.
  float DampedOffsetY(float height) const;
  void CheckDoneAnimation();

 private:
  /// The camera's animator when it still has a menu-to-run animation to play.
  Animator* MenuAnimator() const;
  void BeginFollow();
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
