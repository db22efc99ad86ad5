#pragma once
// The start and end of a run, until the main page takes these over: in the menu Space,
// Return, the pad's A or Start or a tap beside the interface starts a run (not while a dialog
// or a reward shows); after a crash the run ends and the menu comes back. The run's own
// controls are RunControls (ui/run_controls.h).

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "world/camera_controller.h"

namespace vt {

class HeroController;

class RunnerInput : public Component {
  VT_COMPONENT(RunnerInput)
 public:
  static constexpr int kExecutionOrder = -100;

  /// Seconds after a crash before the menu returns.
  float returnToMenuAfter = 2.0f;
  /// Starts a run at once and again after each crash (demos and bots).
  bool autoStart = false;
  /// The playable character of the scene.
  Ref<SceneObject> hero;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<RunnerInput>& m);
  void Awake() override;
  void Start() override;
  void Update() override;

  void StartRun();
  void BackToMenu();
  int runsStarted() const { return runsStarted_; }

 private:
  HeroController* Hero() const;
  bool ready_ = false;
  bool endScheduled_ = false;
  bool pressOnInterface_ = false;
  int runsStarted_ = 0;
  CameraLink camera_;
};

}  // namespace vt
