/*
 * Stores a box's size, tells the Collider base when it changes, and replaces a size with a NaN or
 * infinite component by a unit cube.
 */
#include "engine/physics/box_collider.h"

#include "engine/base/log.h"
#include "engine/scene/scene_object.h"

namespace vt {

void BoxCollider::SetSize(const Vec3& value) {
  if (size_ == value) return;
  size_ = value;
  // ValidateShape() names the object in its log line, so it needs one attached.
  if (gameObject()) ValidateShape();
  MarkShapeChanged();
}

void BoxCollider::ValidateShape() {
  Collider::ValidateShape();
  if (!glm::any(glm::isnan(size_)) && !glm::any(glm::isinf(size_))) return;
  Log("BoxCollider on " + gameObject()->name() + ": size is not a number, using (1, 1, 1)");
  size_ = Vec3(1);
}

void BoxCollider::Reflect(FieldVisitor& v) {
  Collider::Reflect(v);
  v.Field("size", size_);
}

}  // namespace vt
