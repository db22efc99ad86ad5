/*
 * Registers a shape component with the current Physics2DSystem and gives derived shapes one way to
 * attach with shared material values. Enabling only queues the fixture; the system later calls the
 * derived Create, which ends in Attach.
 */
#include "engine/physics2d/fixture2d.h"

#include "engine/physics2d/box2d_world.h"
#include "engine/physics2d/physics2d_system.h"

namespace vt {

Fixture2D::~Fixture2D() {
  if (Physics2DSystem* s = Physics2DSystem::Current(); s && fixture_) s->RemoveFixture(this);
}

void Fixture2D::Rebuild() {
  Physics2DSystem* s = Physics2DSystem::Current();
  if (!s || !isActiveAndEnabled()) return;
  // Removal must come first, since MakeFixture leaves an existing fixture alone. Until the next
  // flush inWorld() is false.
  s->RemoveFixture(this);
  s->AddFixture(this);
}

b2Fixture* Fixture2D::Attach(b2Body& body, const b2Shape& shape) {
  b2FixtureDef def;
  def.shape = &shape;
  def.density = std::max(0.0f, density);
  def.friction = std::max(0.0f, friction);
  def.restitution = std::max(0.0f, restitution);
  def.isSensor = isSensor;
  // CreateFixture clones the shape, so callers may pass a local one.
  return body.CreateFixture(&def);
}

void Fixture2D::Reflect(FieldVisitor& v) {
  v.Field("density", density);
  v.Field("friction", friction);
  v.Field("restitution", restitution);
  v.Field("isSensor", isSensor);
  v.Field("offset", offset);
}

void Fixture2D::OnEnable() {
  if (Physics2DSystem* s = Physics2DSystem::Current()) s->AddFixture(this);
}

void Fixture2D::OnDisable() {
  if (Physics2DSystem* s = Physics2DSystem::Current()) s->RemoveFixture(this);
}

}  // namespace vt
