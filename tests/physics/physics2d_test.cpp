// The 2D world on the interface plane: units, a hinge with limits and motor, and the contact
// begin events of a prize wheel's pegs and pointer.

#include "engine/base/log.h"
#include "engine/physics2d/box_fixture2d.h"
#include "engine/physics2d/circle_fixture2d.h"
#include "engine/physics2d/physics2d_system.h"
#include "engine/physics2d/polygon_fixture2d.h"
#include "engine/scene/scene_object.h"
#include "tests/engine/engine_fixture.h"

#include <box2d/box2d.h>

namespace vt::test {
namespace {

class TickLog : public Component, public ContactReceiver2D {
  VT_COMPONENT(TickLog)
 public:
  std::vector<Contact2D> contacts;
  void OnContactBegin2D(const Contact2D& c) override {
    contacts.push_back(c);
    Journal().push_back(gameObject()->name() + ":" + c.otherObject->name() + (c.sensor ? "(sensor)" : ""));
  }
};

class Physics2DTest : public EngineTest {
 protected:
  void Steps(int n) { Frames(n, Time::fixedDeltaTime); }
  Physics2DSystem physics{engine};
};

TEST_F(Physics2DTest, BodiesMapBetweenInterfaceUnitsAndMetres) {
  physics.SetGravity(Vec2(0, -980));
  SceneObject* ball = engine.CreateObject("Ball");
  ball->transform().SetPosition(Vec3(240, 400, 5));
  ball->AddComponent<Body2D>();
  ball->AddComponent<CircleFixture2D>()->radius = 20;
  physics.Flush();
  const b2Body* native = ball->GetComponent<Body2D>()->native();
  EXPECT_FLOAT_EQ(native->GetPosition().x, 2.4f);
  EXPECT_FLOAT_EQ(native->GetFixtureList()->GetShape()->m_radius, 0.2f);
  Steps(50);
  // One second of fall at 9.8 m/s^2 is about 490 units; z is left alone.
  EXPECT_NEAR(ball->transform().position().y, 400 - 490, 12);
  EXPECT_FLOAT_EQ(ball->transform().position().z, 5);
  EXPECT_NEAR(ball->GetComponent<Body2D>()->velocity().y, -980, 1);
}

TEST_F(Physics2DTest, RevoluteMotorTurnsUpToItsLimit) {
  SceneObject* arm = engine.CreateObject("Arm");
  arm->AddComponent<Body2D>();
  arm->AddComponent<BoxFixture2D>()->size = Vec2(100, 10);
  auto* hinge = arm->AddComponent<RevoluteJoint2D>();
  hinge->SetMotor(true, 90, 1000);
  physics.Flush();
  ASSERT_TRUE(hinge->inWorld());
  Steps(25);
  EXPECT_NEAR(hinge->angle(), 45, 2);
  EXPECT_NEAR(hinge->speed(), 90, 1);
  EXPECT_NEAR(arm->transform().eulerAngles().z, 45, 2);
  hinge->SetLimits(true, -30, 60);
  Steps(50);
  EXPECT_NEAR(hinge->angle(), 60, 1);
  EXPECT_NEAR(hinge->speed(), 0, 1);
}

TEST_F(Physics2DTest, WheelPegsTickThePointerAndAreasAreSensed) {
  // A wheel of radius 150 turned by code, with four pegs on its rim and one sector area.
  SceneObject* wheel = engine.CreateObject("Wheel");
  wheel->transform().SetPosition(Vec3(240, 400, 0));
  wheel->AddComponent<Body2D>()->type = BodyType2D::kKinematic;
  for (int i = 0; i < 4; ++i) {
    SceneObject* peg = engine.CreateObject("Peg" + std::to_string(i), wheel);
    const float a = glm::radians(90.0f * static_cast<float>(i) + 45.0f);
    peg->transform().SetLocalPosition(Vec3(150 * std::cos(a), 150 * std::sin(a), 0));
    peg->AddComponent<CircleFixture2D>()->radius = 6;
  }
  SceneObject* area = engine.CreateObject("Area", wheel);
  auto* sector = area->AddComponent<PolygonFixture2D>();
  sector->isSensor = true;
  sector->points = {{0, 0}, {150, -40}, {150, 40}};
  // The pointer hangs from above the rim into the pegs' path: a pendulum on a lightly braked
  // hinge with limits, brought back by gravity after each tick.
  physics.SetGravity(Vec2(0, -980));
  SceneObject* pointer = engine.CreateObject("Pointer");
  pointer->transform().SetPosition(Vec3(240, 570, 0));
  pointer->AddComponent<Body2D>();
  auto* tip = pointer->AddComponent<PolygonFixture2D>();
  tip->points = {{-8, 20}, {8, 20}, {0, -30}};
  auto* hinge = pointer->AddComponent<RevoluteJoint2D>();
  hinge->anchor = Vec2(0, 20);
  hinge->SetLimits(true, -40, 40);
  hinge->SetMotor(true, 0, 0.002f);
  auto* log = pointer->AddComponent<TickLog>();
  Journal().clear();
  // Turn the wheel a full circle in two seconds.
  for (int i = 1; i <= 100; ++i) {
    wheel->transform().SetEulerAngles(Vec3(0, 0, 3.6f * static_cast<float>(i)));
    Steps(1);
  }
  // A peg may tick twice when the pointer bounces on it: keep the first tick of each.
  std::vector<std::string> pegs, areas;
  for (const std::string& line : Journal()) {
    auto& list = line.find("(sensor)") != std::string::npos ? areas : pegs;
    if (std::find(list.begin(), list.end(), line) == list.end()) list.push_back(line);
  }
  // Counter-clockwise: the peg at 45 degrees reaches the top first, then 315, 225 and 135.
  EXPECT_EQ(pegs, (std::vector<std::string>{"Pointer:Peg0", "Pointer:Peg3", "Pointer:Peg2", "Pointer:Peg1"}));
  EXPECT_EQ(areas, (std::vector<std::string>{"Pointer:Area(sensor)"}));
  for (const Contact2D& c : log->contacts) {
    EXPECT_EQ(c.self, tip);
    if (c.sensor) continue;
    // Pegs meet the tip near the rim, at the top of the wheel.
    EXPECT_NEAR(glm::length(c.point - Vec2(240, 400)), 150, 15);
    EXPECT_NEAR(glm::length(c.normal), 1, 1e-4f);
  }
  // Held within its limits (Box2D lets a limit give a little under a push).
  EXPECT_LT(std::abs(hinge->angle()), 45);
}

TEST_F(Physics2DTest, BadPolygonFallsBackToItsBounds) {
  SceneObject* o = engine.CreateObject("Odd");
  o->AddComponent<Body2D>()->type = BodyType2D::kStatic;
  std::vector<std::string> lines;
  LogSink old = SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
  auto* p = o->AddComponent<PolygonFixture2D>();
  p->points = {{0, 0}, {100, 0}};
  physics.Flush();
  SetLogSink(old);
  EXPECT_EQ(lines.size(), 1u);
  ASSERT_TRUE(p->inWorld());
  b2AABB box;
  o->GetComponent<Body2D>()->native()->GetFixtureList()->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
  EXPECT_NEAR(box.upperBound.x, 1.0f, 0.02f);
}

}  // namespace
}  // namespace vt::test
