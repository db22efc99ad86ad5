/*
 * Runs one Box2D world and keeps scene components and Box2D objects in step. Bodies are created as
 * soon as they are added, while fixtures and joints wait in their lists until Flush. FixedStep
 * flushes, pushes transforms into Box2D, steps, writes dynamic bodies back and then delivers the
 * contacts the listener recorded. The components hold raw Box2D pointers, so whatever destroys a
 * Box2D object must also clear the pointers to it.
 */
#include "engine/physics2d/physics2d_system.h"

#include "engine/base/log.h"
#include "engine/physics2d/box2d_world.h"
#include "engine/physics2d/box_fixture2d.h"
#include "engine/physics2d/circle_fixture2d.h"
#include "engine/physics2d/polygon_fixture2d.h"
#include "engine/scene/scene_object.h"

#include <cmath>
#include <numbers>

namespace vt {

namespace {
// Set by the constructor and cleared by the destructor; components reach the world through it and
// must expect null.
Physics2DSystem* g_current = nullptr;
// Box2D's own recommendation for games.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

void RegisterPhysics2DComponents() {
  RegisterComponent<Body2D>();
  RegisterComponent<CircleFixture2D>();
  RegisterComponent<BoxFixture2D>();
  RegisterComponent<PolygonFixture2D>();
  RegisterComponent<RevoluteJoint2D>();
}

// The result lies between -pi and pi: a quarter turn about z takes the x axis to (0, 1) and gives
// pi/2. Tilt out of the plane is dropped by the projection.
float PlaneAngle(const Quat& rotation) {
  const Vec3 x = rotation * Vec3(1, 0, 0);
  return std::atan2(x.y, x.x);
}

Box2DWorld::Box2DWorld(float unitsPerMeter) {
  listener.unitsPerMeter = unitsPerMeter;
  listener.began.reserve(64);
  // The world keeps this raw pointer, so the struct must stay at one address.
  world.SetContactListener(&listener);
  b2BodyDef def;
  ground = world.CreateBody(&def);
}

// Runs inside b2World::Step, when the world is locked, so it only records; Deliver calls the
// receivers afterwards.
void BeginListener::BeginContact(b2Contact* contact) {
  BeganContact& c = began.emplace_back();
  c.a = FixtureOf(contact->GetFixtureA());
  c.b = FixtureOf(contact->GetFixtureB());
  c.sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  const int points = contact->GetManifold()->pointCount;
  if (c.sensor || points == 0) return;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  b2Vec2 sum(0, 0);
  for (int i = 0; i < points; ++i) sum += wm.points[i];
  // Mean and unit conversion in one factor: points at x = 1 and x = 3 m sum to 4, times 100 / 2
  // gives 200 units.
  c.point = Vec2(sum.x, sum.y) * (unitsPerMeter / static_cast<float>(points));
  c.normal = Vec2(wm.normal.x, wm.normal.y);
}

Physics2DSystem::Physics2DSystem(Engine& engine, float unitsPerMeter)
    : engine_(engine), unitsPerMeter_(unitsPerMeter > 0 ? unitsPerMeter : kDefaultUnitsPerMeter) {
  VT_ASSERT(g_current == nullptr, "one 2D physics world at a time");
  // Written as a negation so that NaN is caught as well as zero and negative values.
  if (!(unitsPerMeter > 0)) Log("Physics2D: units per metre must be positive, using the default");
  g_current = this;
  RegisterPhysics2DComponents();
  box2d_ = std::make_unique<Box2DWorld>(unitsPerMeter_);
  bodies_.reserve(64);
  fixtures_.reserve(128);
  joints_.reserve(16);
  engine_.AddSystem(this);
  std::vector<Body2D*> bodies;
  std::vector<Fixture2D*> fixtures;
  std::vector<RevoluteJoint2D*> joints;
  for (SceneObject* root : engine_.roots()) {
    root->GetComponentsInChildren<Body2D>(bodies);
    root->GetComponentsInChildren<Fixture2D>(fixtures);
    root->GetComponentsInChildren<RevoluteJoint2D>(joints);
  }
  // Components enabled before the system existed are taken in here. AddBody already queues the
  // fixtures below a body; AddFixture keeps the list free of duplicates.
  for (Body2D* b : bodies)
    if (b->isActiveAndEnabled()) AddBody(b);
  for (Fixture2D* f : fixtures)
    if (f->isActiveAndEnabled()) AddFixture(f);
  for (RevoluteJoint2D* j : joints)
    if (j->isActiveAndEnabled()) AddJoint(j);
}

Physics2DSystem::~Physics2DSystem() {
  // The components may outlive the world, whose destruction frees the Box2D objects. With the
  // pointers cleared, their later OnDisable or destructor does not reach into it.
  for (RevoluteJoint2D* j : joints_) {
    j->joint_ = nullptr;
    j->system_ = nullptr;
  }
  for (Fixture2D* f : fixtures_) {
    f->fixture_ = nullptr;
    f->body_ = nullptr;
  }
  for (Body2D* b : bodies_) {
    b->body_ = nullptr;
    b->system_ = nullptr;
  }
  // Comparing addresses does not touch engine_, so an engine that is no longer current is left
  // alone.
  if (Engine::HasCurrent() && &Engine::Current() == &engine_) engine_.RemoveSystem(this);
  g_current = nullptr;
}

Physics2DSystem* Physics2DSystem::Current() { return g_current; }

b2World& Physics2DSystem::world() { return box2d_->world; }

Vec2 Physics2DSystem::gravity() const {
  const b2Vec2 g = box2d_->world.GetGravity();
  return Vec2(g.x, g.y) * unitsPerMeter_;
}

void Physics2DSystem::SetGravity(const Vec2& value) {
  box2d_->world.SetGravity(b2Vec2(value.x / unitsPerMeter_, value.y / unitsPerMeter_));
}

// --- bodies, fixtures, joints -----------------------------------------------------------------

Body2D* Physics2DSystem::NearestBody(const Fixture2D* fixture) const {
  // The search starts at the fixture's own object. A body not registered here, such as a disabled
  // one, is passed over in favour of one further up.
  for (const SceneObject* o = fixture->gameObject(); o; o = o->parent())
    if (Body2D* b = o->GetComponent<Body2D>(); b && b->system_ == this) return b;
  return nullptr;
}

void Physics2DSystem::AddBody(Body2D* b) {
  if (b->system_) return;
  // Must be set before the fixture loop below, because NearestBody only accepts bodies with this
  // system.
  b->system_ = this;
  bodies_.push_back(b);
  b2BodyDef def;
  def.type = b->type == BodyType2D::kStatic ? b2_staticBody : b->type == BodyType2D::kKinematic ? b2_kinematicBody : b2_dynamicBody;
  const Vec3 p = b->transform().position();
  def.position.Set(p.x / unitsPerMeter_, p.y / unitsPerMeter_);
  def.angle = PlaneAngle(b->transform().rotation());
  def.gravityScale = b->gravityScale;
  def.fixedRotation = b->fixedRotation;
  def.linearDamping = std::max(0.0f, b->linearDamping);
  def.angularDamping = std::max(0.0f, b->angularDamping);
  def.userData.pointer = reinterpret_cast<uintptr_t>(b);
  b->body_ = box2d_->world.CreateBody(&def);
  b->syncedStamp_ = b->transform().changeStamp();
  // Fixtures that were waiting for a body, or belonged to an outer one, come over.
  scratch_.clear();
  b->gameObject()->GetComponentsInChildren<Fixture2D>(scratch_);
  for (Fixture2D* f : scratch_) {
    if (!f->isActiveAndEnabled() || NearestBody(f) != b || f->body_ == b) continue;
    // A fixture made on an outer body has to leave it first, or MakeFixture would see fixture_ set
    // and keep the old one.
    if (f->fixture_) RemoveFixture(f);
    AddFixture(f);
  }
}

void Physics2DSystem::RemoveBody(Body2D* b) {
  if (b->system_ != this) return;
  // DestroyBody also destroys the attached joints and fixtures, so pointers to them are cleared
  // first. The components stay in their lists: a joint is tried again on each flush, a fixture
  // once it is queued again.
  for (RevoluteJoint2D* j : joints_)
    if (j->joint_ && (j->joint_->GetBodyA() == b->body_ || j->joint_->GetBodyB() == b->body_)) j->joint_ = nullptr;
  for (Fixture2D* f : fixtures_)
    if (f->body_ == b) {
      f->fixture_ = nullptr;
      f->body_ = nullptr;
    }
  box2d_->world.DestroyBody(b->body_);
  b->body_ = nullptr;
  b->system_ = nullptr;
  std::erase(bodies_, b);
}

void Physics2DSystem::AddFixture(Fixture2D* f) {
  // Made at the next step, so that fields set right after AddComponent take part.
  if (std::find(fixtures_.begin(), fixtures_.end(), f) == fixtures_.end()) fixtures_.push_back(f);
  f->pending_ = true;
}

void Physics2DSystem::MakeFixture(Fixture2D* f) {
  f->pending_ = false;
  if (f->fixture_) return;
  Body2D* b = NearestBody(f);
  f->body_ = b;
  // With no body the fixture stays listed but no longer pending; AddBody queues it again when a
  // body appears above it.
  if (!b) return;
  // Placement in the body's frame, from the transforms of now.
  const Transform& ft = f->transform();
  const Transform& bt = b->transform();
  const Vec3 worldCenter = ft.TransformPoint(Vec3(f->offset, 0));
  // For a centre 50 units along world x from a body turned by 90 degrees, this gives (0, -50),
  // which is (0, -0.5) m at 100 units per metre.
  const Vec3 local = glm::inverse(bt.rotation()) * (worldCenter - bt.position());
  Fixture2D::Placement at;
  at.center = Vec2(local.x, local.y) / unitsPerMeter_;
  at.angle = PlaneAngle(ft.rotation()) - PlaneAngle(bt.rotation());
  // The x scale serves both axes of the shape: a scale of 2 at 100 units per metre gives 0.02, so
  // a radius of 10 becomes 0.2 m.
  at.scale = std::abs(ft.lossyScale().x) / unitsPerMeter_;
  f->fixture_ = f->Create(*b->body_, at);
  // Must be set before the next Step, as BeginContact finds the component through this pointer.
  if (f->fixture_) f->fixture_->GetUserData().pointer = reinterpret_cast<uintptr_t>(f);
}

void Physics2DSystem::RemoveFixture(Fixture2D* f) {
  if (f->fixture_ && f->body_ && f->body_->body_) f->body_->body_->DestroyFixture(f->fixture_);
  f->fixture_ = nullptr;
  f->body_ = nullptr;
  f->pending_ = false;
  std::erase(fixtures_, f);
}

// Only lists the joint; Flush makes it once MakeJoint finds the bodies.
void Physics2DSystem::AddJoint(RevoluteJoint2D* j) {
  if (j->system_) return;
  j->system_ = this;
  joints_.push_back(j);
}

void Physics2DSystem::RemoveJoint(RevoluteJoint2D* j) {
  if (j->system_ != this) return;
  if (j->joint_) box2d_->world.DestroyJoint(j->joint_);
  j->joint_ = nullptr;
  j->system_ = nullptr;
  std::erase(joints_, j);
}

bool Physics2DSystem::MakeJoint(RevoluteJoint2D* j) {
  Body2D* own = j->GetComponent<Body2D>();
  // False leaves joint_ null, so the next flush tries again.
  if (!own || !own->body_) return false;
  b2Body* other = box2d_->ground;
  if (SceneObject* o = j->connectedBody.get()) {
    Body2D* ob = o->GetComponent<Body2D>();
    if (!ob || !ob->body_) return false;
    other = ob->body_;
  }
  const Vec3 anchor = j->transform().TransformPoint(Vec3(j->anchor, 0)) / unitsPerMeter_;
  b2RevoluteJointDef def;
  // The partner is body A and this object's body is B, so the joint angle is this body's turn
  // relative to the partner. Initialize takes the current relative angle as zero.
  def.Initialize(other, own->body_, b2Vec2(anchor.x, anchor.y));
  constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
  def.enableLimit = j->enableLimit;
  def.lowerAngle = j->lowerAngle * kRadians;
  // Keeps the range ordered: lower 30 and upper 10 give 30 degrees for both.
  def.upperAngle = std::max(j->lowerAngle, j->upperAngle) * kRadians;
  def.enableMotor = j->enableMotor;
  def.motorSpeed = j->motorSpeed * kRadians;
  def.maxMotorTorque = std::max(0.0f, j->maxMotorTorque);
  j->joint_ = static_cast<b2RevoluteJoint*>(box2d_->world.CreateJoint(&def));
  return true;
}

// --- stepping ---------------------------------------------------------------------------------

void Physics2DSystem::SyncBody(Body2D* b, float dt) {
  b2Body& body = *b->body_;
  const Vec3 p = b->transform().position();
  const b2Vec2 target(p.x / unitsPerMeter_, p.y / unitsPerMeter_);
  const float angle = PlaneAngle(b->transform().rotation());
  // Done every step, even with an unchanged transform: the move is then zero and the body stops. A
  // move of 0.1 m with dt 0.02 gives 5 m/s.
  if (b->type == BodyType2D::kKinematic) {
    // Sweep to the transform over the step, so that what it meets is pushed, not tunnelled.
    const b2Vec2 move = target - body.GetPosition();
    float turn = angle - body.GetAngle();
    // Takes the shorter way round: from 3.1 to -3.1 the difference of -6.2 becomes about 0.083
    // radians.
    turn = std::remainder(turn, 2 * std::numbers::pi_v<float>);
    body.SetLinearVelocity(b2Vec2(move.x / dt, move.y / dt));
    body.SetAngularVelocity(turn / dt);
    return;
  }
  const std::uint64_t stamp = b->transform().changeStamp();
  // An equal stamp means the transform has not changed since the last sync, so the simulated pose
  // stands. Otherwise the body is teleported, keeping its velocity.
  if (stamp == b->syncedStamp_) return;
  b->syncedStamp_ = stamp;
  body.SetTransform(target, angle);
  body.SetAwake(true);
}

void Physics2DSystem::WriteBack(Body2D* b) {
  const b2Body& body = *b->body_;
  Transform& t = b->transform();
  const Vec3 p = t.position();
  const b2Vec2 at = body.GetPosition();
  // The plane has no depth, so z stays as the transform has it.
  const Vec3 now(at.x * unitsPerMeter_, at.y * unitsPerMeter_, p.z);
  if (now != p) t.SetPosition(now);
  const float angle = body.GetAngle();
  // Compared modulo a full turn, because Box2D's angle keeps growing while PlaneAngle wraps: 2 pi
  // + 0.5 and 0.5 count as equal.
  if (std::abs(std::remainder(angle - PlaneAngle(t.rotation()), 2 * std::numbers::pi_v<float>)) > 1e-6f)
    t.SetRotation(glm::angleAxis(angle, Vec3(0, 0, 1)));
  // Must follow the writes above, or the next SyncBody would take them for a teleport and wake the
  // body each step.
  b->syncedStamp_ = t.changeStamp();
}

void Physics2DSystem::Flush() {
  for (Fixture2D* f : fixtures_)
    if (f->pending_) MakeFixture(f);
  for (RevoluteJoint2D* j : joints_)
    if (!j->joint_) MakeJoint(j);
}

void Physics2DSystem::FixedStep(float dt) {
  // SyncBody divides by dt; the negation also turns NaN away.
  if (!(dt > 0)) return;
  Flush();
  for (RevoluteJoint2D* j : joints_)
    if (!j->joint_) MakeJoint(j);
  for (Body2D* b : bodies_)
    if (b->type != BodyType2D::kStatic || b->transform().changeStamp() != b->syncedStamp_) SyncBody(b, dt);
  box2d_->world.Step(dt, kVelocityIterations, kPositionIterations);
  for (Body2D* b : bodies_)
    if (b->type == BodyType2D::kDynamic) WriteBack(b);
  Deliver();
}

void Physics2DSystem::Deliver() {
  std::vector<BeganContact>& began = box2d_->listener.began;
  // Hooks may change the world; what they cause is reported after the next step.
  for (std::size_t i = 0; i < began.size(); ++i) {
    // A copy, so that nothing here points into the vector while hooks run.
    const BeganContact c = began[i];
    for (int side = 0; side < 2; ++side) {
      // Looked up anew for each side, since hooks of the first side may have removed a fixture.
      Fixture2D* self = (side == 0 ? c.a : c.b).get();
      Fixture2D* other = (side == 0 ? c.b : c.a).get();
      if (!self || !other) continue;
      Contact2D contact;
      contact.self = self;
      contact.other = other;
      contact.otherObject = other->gameObject();
      contact.sensor = c.sensor;
      contact.point = c.point;
      // Box2D's normal points from A to B. With (1, 0), A's receivers get (-1, 0) and B's get (1,
      // 0).
      contact.normal = side == 0 ? -c.normal : c.normal;
      SceneObject* receivers[2] = {self->body() ? self->body()->gameObject() : nullptr, self->gameObject()};
      // A fixture on the body's own object would otherwise report the contact twice.
      if (receivers[1] == receivers[0]) receivers[1] = nullptr;
      for (SceneObject* object : receivers) {
        if (!object || !object->activeInHierarchy()) continue;
        const auto& components = object->components();
        // The size is read again each round, as a hook may add components.
        for (std::size_t k = 0; k < components.size(); ++k)
          if (components[k]->isActiveAndEnabled())
            if (auto* r = dynamic_cast<ContactReceiver2D*>(components[k])) r->OnContactBegin2D(contact);
      }
    }
  }
  began.clear();
}

}  // namespace vt
