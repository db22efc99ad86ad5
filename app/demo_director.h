#pragma once
// The review demo's overlay: a line in each language's script, and a dialog that opens and
// closes every few seconds.

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class DemoDirector : public Component {
  VT_COMPONENT(DemoDirector)
 public:
  Ref<SceneObject> lines;
  Ref<SceneObject> dialog;
  /// Seconds the dialog stays open, then closed.
  float cycle = 2.0f;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<DemoDirector>& m);
  void Start() override;
  void ToggleDialog();

 private:
  bool open_ = false;
};

/// Makes the app's own components (the demo's director, the autoplay bot) known to data files by name.
void RegisterAppComponents();
/// Registers the "Demo" scene: the reference track with the review overlay.
void RegisterDemoScene();

}  // namespace vt
