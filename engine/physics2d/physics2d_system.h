#pragma once
// The 2D world as a back end of the engine, stepping with the fixed step. Positions map
// between the interface plane and Box2D by unitsPerMeter: a point (x, y) of the plane (the
// objects' world x and y) is (x, y) / unitsPerMeter metres; turns are about the z axis. Each
// step: static and kinematic bodies and teleported dynamic ones take their transforms, joints
// waiting for their bodies are made, Box2D steps, dynamic bodies write back, and the contacts
// that began are delivered in Box2D's order (for each, fixture A's receivers, then B's).

#include "engine/physics2d/body2d.h"
#include "engine/physics2d/contact2d.h"
#include "engine/physics2d/fixture2d.h"
#include "engine/physics2d/revolute_joint2d.h"
#include "engine/scene/engine.h"

#include <memory>
#include <vector>

class b2World;

namespace vt {

struct Box2DWorld;

/// Makes the 2D components known by name to data loading (a Physics2DSystem does it too).
void RegisterPhysics2DComponents();

class Physics2DSystem final : public EngineSystem {
 public:
  /// Interface units per Box2D metre, fixed for the life of the world.
  static constexpr float kDefaultUnitsPerMeter = 100;

  explicit Physics2DSystem(Engine& engine, float unitsPerMeter = kDefaultUnitsPerMeter);
  ~Physics2DSystem() override;
  Physics2DSystem(const Physics2DSystem&) = delete;
  Physics2DSystem& operator=(const Physics2DSystem&) = delete;

  static Physics2DSystem* Current();

  void FixedStep(float dt) override;
  /// Makes the fixtures and joints added since the last step (each step does it first).
  void Flush();

  float unitsPerMeter() const { return unitsPerMeter_; }
  /// Interface units per second squared; none by default (the plane has no down).
  Vec2 gravity() const;
  void SetGravity(const Vec2& unitsPerSecondSquared);
  b2World& world();

  // --- used by the components ---
  void AddBody(Body2D* body);
  void RemoveBody(Body2D* body);
  void AddFixture(Fixture2D* fixture);
  void RemoveFixture(Fixture2D* fixture);
  void AddJoint(RevoluteJoint2D* joint);
  void RemoveJoint(RevoluteJoint2D* joint);

 private:
  Body2D* NearestBody(const Fixture2D* fixture) const;
  void MakeFixture(Fixture2D* fixture);
  void SyncBody(Body2D* body, float dt);
  void WriteBack(Body2D* body);
  bool MakeJoint(RevoluteJoint2D* joint);
  void Deliver();

  Engine& engine_;
  float unitsPerMeter_;
  std::unique_ptr<Box2DWorld> box2d_;
  std::vector<Body2D*> bodies_;
  std::vector<Fixture2D*> fixtures_;
  std::vector<RevoluteJoint2D*> joints_;
  std::vector<Fixture2D*> scratch_;
};

}  // namespace vt
