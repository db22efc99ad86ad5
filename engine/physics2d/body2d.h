#pragma once
// A body of the 2D world on an object of the interface plane. Static and kinematic bodies
// follow their transform (a kinematic one sweeps there over the step, pushing dynamic bodies);
// dynamic bodies write their position and turn back to it after each step. Fixtures on the
// object and its children (up to the next body) belong to it.

#include "engine/scene/component.h"

class b2Body;

namespace vt {

class Physics2DSystem;

enum class BodyType2D { kStatic = 0, kKinematic = 1, kDynamic = 2 };

class Body2D final : public Component {
  VT_COMPONENT(Body2D)
 public:
  ~Body2D() override;

  // Read when the body joins the world (OnEnable); disable and enable it to change them.
  BodyType2D type = BodyType2D::kDynamic;
  float gravityScale = 1;
  bool fixedRotation = false;
  float linearDamping = 0;
  float angularDamping = 0;

  /// Interface units per second.
  Vec2 velocity() const;
  void SetVelocity(const Vec2& value);
  /// Degrees per second, counter-clockwise in the plane's own axes.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  void ApplyImpulse(const Vec2& impulse);

  bool inWorld() const { return body_ != nullptr; }
  b2Body* native() const { return body_; }

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2DSystem;
  Physics2DSystem* system_ = nullptr;
  b2Body* body_ = nullptr;
  std::uint64_t syncedStamp_ = 0;
};

}  // namespace vt
