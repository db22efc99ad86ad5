/*
 * Moves the content by writing its anchoredPosition, from two sources: the pointer while
 * dragging_, and LateUpdate once released. Both ask Offset how far the content lies outside the
 * view, which in turn measures through Bounds, and both finish in SetContentPosition, where locked
 * axes are held and listeners told. LateUpdate also samples the drag's speed into velocity_, which
 * then feeds the glide or the spring. Nothing can be measured until a canvas has laid out both
 * content and view.
 */
#include "engine/widgets/scroll_rect.h"

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

#include <cmath>

namespace vt {

namespace {

// The resistance of content pulled past its end: the further, the harder.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // The give stays below viewSize however far the pull: 100 units in a view of 400 give about 48.
  return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward `target` reached in about `smoothTime` seconds.
float SpringTo(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(1e-4f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // A step that would pass the target lands on it and stops, so the spring does not swing back and
  // forth.
  if ((target - current > 0) == (out > target)) {
    out = target;
    speed = 0;
  }
  return out;
}

}  // namespace

void ScrollRect::Reflect(FieldVisitor& v) {
  v.Field("content", content);
  v.Field("viewport", viewport);
  v.Field("horizontal", horizontal);
  v.Field("vertical", vertical);
  v.Field("movementType", movementType);
  v.Field("elasticity", elasticity);
  v.Field("inertia", inertia);
  v.Field("decelerationRate", decelerationRate);
  v.Field("onValueChanged", onValueChanged);
}

RectTransform* ScrollRect::View() const { return viewport ? viewport.get() : GetComponent<RectTransform>(); }

bool ScrollRect::AcceptsPointer() const { return isActiveAndEnabled() && content && View(); }

bool ScrollRect::Bounds(Rect& contentBounds, Rect& viewBounds) const {
  const RectTransform* c = content.get();
  const RectTransform* view = View();
  // canvas() is null until an element has been laid out, and its rectangle and matrix mean nothing
  // before that.
  if (!c || !view || !c->canvas() || !view->canvas()) return false;
  viewBounds = view->rect();
  const Mat3 toView = glm::inverse(view->localToScreen()) * c->localToScreen();
  contentBounds = TransformedBounds(toView, c->rect());
  // The content may have moved since the layout measured it.
  const Vec2 moved = c->anchoredPosition - c->laidOutPosition();
  contentBounds.x += moved.x;
  contentBounds.y += moved.y;
  for (int axis = 0; axis < 2; ++axis) {
    float& pos = axis == 0 ? contentBounds.x : contentBounds.y;
    float& size = axis == 0 ? contentBounds.width : contentBounds.height;
    const float viewSize = axis == 0 ? viewBounds.width : viewBounds.height;
    if (size < viewSize) {
      const float pivot = c->pivot[axis];
      // Content of height 100 in a view of 400 with pivot y 1 is moved down 300 and grown to 400,
      // so its top edge stays put and counts as aligned.
      pos -= (viewSize - size) * pivot;
      size = viewSize;
    }
  }
  return true;
}

Vec2 ScrollRect::Offset(Vec2 delta) const {
  Rect cb, vb;
  Vec2 offset{0, 0};
  if (!Bounds(cb, vb)) return offset;
  if (horizontal) {
    // An offset is needed only where a gap shows. If the content's left edge would sit 20 inside
    // the view's, minOffset is -20 and the content must move 20 left. The small tolerance keeps
    // rounding errors from counting as gaps.
    const float minOffset = vb.x - (cb.x + delta.x);
    const float maxOffset = vb.xMax() - (cb.xMax() + delta.x);
    if (minOffset < -0.001f) offset.x = minOffset;
    else if (maxOffset > 0.001f) offset.x = maxOffset;
  }
  if (vertical) {
    const float maxOffset = vb.yMax() - (cb.yMax() + delta.y);
    const float minOffset = vb.y - (cb.y + delta.y);
    if (maxOffset > 0.001f) offset.y = maxOffset;
    else if (minOffset < -0.001f) offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  // Listeners hear only real moves, not every held or gliding frame.
  if (position == c->anchoredPosition) return;
  c->anchoredPosition = position;
  onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() {
  Rect cb, vb;
  if (!Bounds(cb, vb)) return {0, 0};
  const auto along = [](float viewMin, float contentMin, float contentSize, float viewSize) {
    // Content of 1000 in a view of 400 has 600 to travel; with its lower edge 600 below the
    // view's, the result is 1. Content that fits gives 0, which also avoids dividing by zero.
    return contentSize > viewSize ? Clamp01((viewMin - contentMin) / (contentSize - viewSize)) : 0.0f;
  };
  return {along(vb.x, cb.x, cb.width, vb.width), along(vb.y, cb.y, cb.height, vb.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  Rect cb, vb;
  RectTransform* c = content.get();
  if (!c || !Bounds(cb, vb)) return;
  Vec2 target = c->anchoredPosition;
  const auto place = [](float& pos, float t, float viewMin, float contentMin, float contentSize, float viewSize) {
    const float wanted = viewMin - Clamp01(t) * std::max(0.0f, contentSize - viewSize);
    // Only the difference from the present place is added, so the anchors and pivot need not be
    // known.
    pos += wanted - contentMin;
  };
  if (horizontal) place(target.x, position.x, vb.x, cb.x, cb.width, vb.width);
  if (vertical) place(target.y, position.y, vb.y, cb.y, cb.height, vb.height);
  // Without this a running glide would carry the content away from the place just set.
  velocity_ = {0, 0};
  SetContentPosition(target);
}

void ScrollRect::OnPointerDown(const PointerEvent& e) {
  RectTransform* view = View();
  if (!view || !content) return;
  velocity_ = {0, 0};
  dragging_ = true;
  pointerStart_ = view->ScreenToLocal(e.position);
  contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnPointerHeld(const PointerEvent& e) {
  RectTransform* view = View();
  RectTransform* c = content.get();
  if (!dragging_ || !view || !c) return;
  // Measured from the press rather than added up frame by frame, so the elastic give below does
  // not feed into the next frame.
  Vec2 position = contentStart_ + (view->ScreenToLocal(e.position) - pointerStart_);
  // Past an end the content is held at the end, less a give that grows with the pull.
  const Vec2 offset = Offset(position - c->anchoredPosition);
  if (movementType != MovementType::kUnrestricted) position += offset;
  if (movementType == MovementType::kElastic) {
    Rect cb, vb;
    Bounds(cb, vb);
    // The give has the offset's sign, so subtracting it leaves the content partly pulled towards
    // the finger.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, vb.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, vb.height);
  }
  SetContentPosition(position);
}

// velocity_ is left as it is, for LateUpdate to glide on.
void ScrollRect::OnPointerUp(const PointerEvent&, bool) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
  // Keeps movement made while disabled from being read as drag speed.
  havePrevious_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  const float dt = Time::unscaledDeltaTime;
  if (!c || dt <= 0) return;
  Vec2 position = c->anchoredPosition;
  if (!dragging_) {
    const Vec2 offset = Offset({0, 0});
    if (offset != Vec2(0, 0) || velocity_ != Vec2(0, 0)) {
      for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) {
          velocity_[axis] = 0;
          continue;
        }
        if (movementType == MovementType::kElastic && offset[axis] != 0) {
          float speed = velocity_[axis];
          position[axis] = SpringTo(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
          velocity_[axis] = speed;
        } else if (inertia) {
          // Raising to dt makes the slowdown independent of frame rate: 0.135 at 60 frames a
          // second keeps about 0.967 of the speed per frame.
          velocity_[axis] *= std::pow(decelerationRate, dt);
          // Below one unit per second the glide ends; the decay alone would only approach zero.
          if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
          position[axis] += velocity_[axis] * dt;
        } else {
          velocity_[axis] = 0;
        }
      }
      if (movementType == MovementType::kClamped) position += Offset(position - c->anchoredPosition);
      SetContentPosition(position);
    }
  } else if (inertia && havePrevious_) {
    // The speed of the last frames of the drag, smoothed, carries on after release.
    const Vec2 current = (c->anchoredPosition - previousPosition_) / dt;
    // At 60 frames a second each new sample weighs about a sixth; from a tenth of a second upwards
    // it replaces the old speed.
    velocity_ = glm::mix(velocity_, current, std::min(1.0f, dt * 10));
  }
  // Recorded outside drags too, so that the first dragged frame has a recent position to compare
  // with.
  previousPosition_ = c->anchoredPosition;
  havePrevious_ = true;
}

}  // namespace vt
