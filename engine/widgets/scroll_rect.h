#pragma once
// A scroll view: dragging moves its content inside the viewport; released, the content glides
// on and slows down (inertia), and springs back when dragged past its ends (elastic) or stops
// at them (clamped). Motion runs on unscaled time, so lists scroll while the game is paused.
// The content is a direct child of the viewport, unrotated and unscaled, usually sized by a
// layout group and a ContentSizeFitter. The viewport (this element when unset) needs a
// graphic that takes the pointer, typically the Image of a Mask.

#include "engine/widgets/ui_component.h"
#include "engine/widgets/pointer_handler.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/ui_enums.h"
#include "engine/widgets/ui_event.h"

namespace vt {

enum class MovementType : std::uint8_t { kUnrestricted, kElastic, kClamped };

}  // namespace vt

VT_ENUM_NAMES(MovementType, {"unrestricted", MovementType::kUnrestricted}, {"elastic", MovementType::kElastic},
              {"clamped", MovementType::kClamped})

namespace vt {

class ScrollRect : public UiComponent, public PointerHandler {
  VT_COMPONENT(ScrollRect)
 public:
  PointerHandler* AsPointerHandler() override { return this; }
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::kElastic;
  /// Seconds the content takes to spring back.
  float elasticity = 0.1f;
  bool inertia = true;
  /// Fraction of the speed kept after one second of gliding.
  float decelerationRate = 0.135f;
  /// With the normalised position (0..1 each axis; 1 is the top for vertical lists).
  UiEvent<Vec2> onValueChanged;

  void Reflect(FieldVisitor& v) override;
  void LateUpdate() override;
  void OnDisable() override;

  /// Canvas units per second, in the viewport's space.
  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool dragging() const { return dragging_; }
  /// 0..1 along each axis: 0 shows the left or bottom end, 1 the right or top end.
  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 position);

  bool AcceptsPointer() const override;
  bool KeepsPress() const override { return true; }
  bool TakesOverDrags() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerHeld(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e, bool inside) override;
  void OnPointerCancel() override { dragging_ = false; }

 private:
  RectTransform* View() const;
  /// The content's and the view's rectangles in the view's space, content smaller than the
  /// view counted as view-sized (placed by the content's pivot).
  bool Bounds(Rect& contentBounds, Rect& viewBounds) const;
  /// How far the content must move to be back within bounds after moving by `delta`.
  Vec2 Offset(Vec2 delta) const;
  void SetContentPosition(Vec2 position);

  bool dragging_ = false;
  Vec2 pointerStart_{0, 0};
  Vec2 contentStart_{0, 0};
  Vec2 velocity_{0, 0};
  Vec2 previousPosition_{0, 0};
  bool havePrevious_ = false;
};

}  // namespace vt
