#include "engine/physics/box_collider.h"

namespace vt {

void BoxCollider::SetSize(const Vec3& value) {
  if (size_ == value) return;
  size_ = value;
  MarkShapeChanged();
}

void BoxCollider::Reflect(FieldVisitor& v) {
  Collider::Reflect(v);
  v.Field("size", size_);
}

}  // namespace vt
