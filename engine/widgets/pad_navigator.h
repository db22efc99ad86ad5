#pragma once
// Lets a game controller work the interface: the D-pad (or the left stick) moves a focus to
// the nearest shown button in its direction, A presses the focused one and B presses the
// shown button marked as its panel's way back (Selectable::cancel). Only elements the pointer
// could press at their centre count, so a dialog over a page keeps the focus among its own
// buttons. The focus appears with the first pad press, on firstSelected when that can take
// it (else the top-left element); an A with no focus yet also presses firstSelected, the
// page's default. The focus goes when the finger or mouse presses, when its element can no
// longer be reached, or while the game turns navigation off.

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/widgets/selectable.h"

#include <vector>

namespace vt {

class PadNavigator : public Component {
  VT_COMPONENT(PadNavigator)
 public:
  // After the canvases have routed the pointer, before game code reads the frame.
  static constexpr int kExecutionOrder = -5000;

  /// The element the focus starts on (an object with a button, a toggle or a slider), which
  /// A presses at once.
  Ref<SceneObject> firstSelected;
  /// Off while the pad plays the game instead of working the interface.
  bool navigate = true;

  void Reflect(FieldVisitor& v) override;
  void Update() override;
  void OnDisable() override;

  Selectable* focused() const { return focused_.get(); }
  /// Moves the focus look to `selectable` (null: none).
  void SetFocus(Selectable* selectable);
  /// Moves the focus toward a screen direction (x right, y down); false when no element lies
  /// that way. Without a focus, focuses the first element.
  bool Move(Vec2 direction);
  /// Presses the focused element.
  void Submit();
  /// Presses the way back of the shown panel, the topmost when there are several.
  void Back();
  /// The elements the focus can go to now, in drawing order, with their centres in screen
  /// pixels (kept by the navigator: valid until the next call).
  const std::vector<Selectable*>& Reachable();
  const std::vector<Vec2>& reachableCentres() const { return centres_; }

 private:
  void FocusFirst();
  bool StillReachable(const Selectable* selectable);

  Ref<Selectable> focused_;
  // Reused from call to call: moving the focus allocates nothing once they have grown.
  std::vector<Selectable*> reachable_;
  std::vector<Vec2> centres_;
};

}  // namespace vt
