#pragma once
// The screen over the track until the main page takes it over: while the track pieces are
// pooled a loading panel with the game's name and a progress bar, in the menu a pulsing
// "tap to play" line, and during a run the score, the task popups and, on the first run, the
// guide's panel.

#include "core/status_game.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

#include <string>
#include <vector>

namespace vt {

class RunOverlay : public Component {
  VT_COMPONENT(RunOverlay)
 public:
  /// Shown while the pool is built; holds the title, the bar and its label.
  Ref<SceneObject> loading;
  Ref<SceneObject> title;
  /// A filled image whose fill follows the pool's progress.
  Ref<SceneObject> bar;
  Ref<SceneObject> barText;
  Ref<SceneObject> hint;
  /// The run's score text; published as the run HUD's score unless a page already did.
  Ref<SceneObject> score;
  /// The first-run guide's panel (children "TextGuide", "ArrowGuide", "KeyLeft", "KeyRight",
  /// "KeyUp", "KeyDown", "KeySpace", "IconItemBuy"); published unless a page already did.
  Ref<SceneObject> guide;
  /// The "task complete" popup (children "TextMessage" and "TextDetails") and the reminder of
  /// the next open task (child "TextRemid"), shown while no main page shows the run.
  Ref<SceneObject> messageBox;
  Ref<SceneObject> messageRemid;
  Color colorStart{0.95f, 0.55f, 0.2f, 1};
  Color colorEnd{0.35f, 0.85f, 0.45f, 1};
  /// Pulses of the menu hint per second.
  float hintPulse = 1.2f;

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowLoading(float fill, int stage);
  void ApplyLanguage();
  void ShowGuide();
  void ShowTaskMessages(bool running);
  void WarmTaskMessages();
  char label_[32] = {};
  int shownPercent_ = -1;
  int shownStage_ = -1;
  int shownLanguage_ = -1;
  float clock_ = 0;
  int shownMessage_ = -1;
  /// The canvas scale the popups' texts were laid out at; 0 before.
  float warmScale_ = 0;
  /// The task texts in the player's language.
  std::vector<std::string> taskTexts_;
  StatusGame lastStatus_ = StatusGame::menu;
};

}  // namespace vt
