#pragma once
// A box collider: size and centre in the object's local units, scaled by the object's world
// scale. Both can change at run time (a rolling runner halves its collider through its
// object's scale or through SetSize).

#include "engine/physics/collider.h"

namespace vt {

class BoxCollider final : public Collider {
  VT_COMPONENT(BoxCollider)
 public:
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& value);

  void Reflect(FieldVisitor& v) override;

 protected:
  Vec3 LocalHalfExtents() const override { return glm::abs(size_) * 0.5f; }
  void ValidateShape() override;

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace vt
