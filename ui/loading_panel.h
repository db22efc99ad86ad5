#pragma once
// The boot's loading panel: while the track pieces are pooled, the game's name and a bar whose
// fill and colour follow the pool's progress, with a label naming the stage.

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class LoadingPanel : public Component {
  VT_COMPONENT(LoadingPanel)
 public:
  /// Shown while the pool is built; holds the title, the bar and its label.
  Ref<SceneObject> loading;
  Ref<SceneObject> title;
  /// A filled image whose fill follows the pool's progress.
  Ref<SceneObject> bar;
  Ref<SceneObject> barText;
  Color colorStart{0.95f, 0.55f, 0.2f, 1};
  Color colorEnd{0.35f, 0.85f, 0.45f, 1};

  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  void ShowLoading(float fill, int stage);
  char label_[32] = {};
  int shownPercent_ = -1;
  int shownStage_ = -1;
};

}  // namespace vt
