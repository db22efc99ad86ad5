// Rigid bodies: gravity, forces, drag, frozen rotation, kinematic switches, interpolation, and
// what happens to their colliders when they come and go.

#include "tests/physics/physics_fixture.h"

#include "engine/base/log.h"
#include "engine/scene/data_loader.h"

namespace vt::test {
namespace {

using Lines = std::vector<std::string>;

class BodyTest : public PhysicsTest {};

// At mass 2 and a 0.02 s step the cases come out alike: 100 / 2 * 0.02 = 1 for the force, 50 *
// 0.02 = 1 for the acceleration, 2 / 2 = 1 for the impulse, and the velocity change as given.
TEST_F(BodyTest, ForceModesChangeVelocityByTheirOwnRules) {
  struct Case {
    ForceMode mode;
    Vec3 amount;
  };
  // Each changes the velocity of a 2 kg body by (1, 0, 0) over one 0.02 s step.
  const Case cases[] = {{ForceMode::kForce, {100, 0, 0}},
                        {ForceMode::kAcceleration, {50, 0, 0}},
                        {ForceMode::kImpulse, {2, 0, 0}},
                        {ForceMode::kVelocityChange, {1, 0, 0}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.mode));
    SceneObject* o = Crate("Crate", Vec3(0, 10, 0), {.mass = 2, .useGravity = false});
    auto* rb = o->GetComponent<Rigidbody>();
    // Put to sleep first, so that the check after AddForce shows that the push itself wakes the
    // body.
    rb->Sleep();
    rb->AddForce(k.amount, k.mode);
    EXPECT_FALSE(rb->IsSleeping());
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    // Forces last one step only.
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    engine.DestroyImmediate(o);
  }
}

TEST_F(BodyTest, GravityDragAndFrozenRotation) {
  SceneObject* falling = Crate("Falling", Vec3(0, 10, 0));
  // Drag 2 at 0.02 s divides the speed by 1.04 each step, so 3 m/s is down to about 0.42 after 50
  // steps.
  SceneObject* floating = Crate("Floating", Vec3(5, 10, 0), {.useGravity = false, .drag = 2});
  SceneObject* frozen = Crate("Frozen", Vec3(10, 10, 0),
                              {.useGravity = false, .freezeRotationX = true, .freezeRotationY = true, .freezeRotationZ = true});
  floating->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 3));
  frozen->GetComponent<Rigidbody>()->SetAngularVelocity(Vec3(0, 5, 0));
  // Stepwise integration strays from the exact 4.905 m by about 9.81 * 0.02 / 2 = 0.1 m over this
  // second, hence the wide tolerance on the height and the tight one on the velocity.
  Steps(50);
  // One second of free fall.
  EXPECT_NEAR(falling->transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(falling->GetComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3f);
  // v / (1 + drag dt) each step.
  EXPECT_NEAR(floating->GetComponent<Rigidbody>()->velocity().z, 3.0f * std::pow(1.0f / 1.04f, 50.0f), 1e-3f);
  EXPECT_FLOAT_EQ(floating->transform().position().y, 10.0f);
  // Two unit quaternions with a dot product of 1 give the same orientation: the spin set above
  // turned nothing.
  EXPECT_NEAR(glm::dot(frozen->transform().rotation(), Quat(1, 0, 0, 0)), 1.0f, 1e-6f);

  falling->GetComponent<Rigidbody>()->SetUseGravity(false);
  // Without gravity a body still keeps the speed it has gained, so that is cleared before the
  // height must hold.
  falling->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
  const float y = falling->transform().position().y;
  Steps(10);
  EXPECT_FLOAT_EQ(falling->transform().position().y, y);
}

TEST_F(BodyTest, TurningKinematicStopsTheFallAndTheContactsWithStaticColliders) {
  BuildFixture();
  SceneObject* hero = Crate("Hero", Vec3(0, 0.5f, 0));
  auto* rb = hero->GetComponent<Rigidbody>();
  Log(hero, "hero");
  Steps(5);
  EXPECT_EQ(Take(), (Lines{"hero.Enter:Ground"}));
  // A flight: kinematic and carried by its transform, through the trigger.
  rb->SetIsKinematic(true);
  // The crate is 1 high, so at y 0.4 it reaches 0.1 into the ground. The exit comes even so,
  // because a kinematic body has no contacts with static colliders, and nothing pushes it back
  // out.
  hero->transform().SetPosition(Vec3(0, 0.4f, 0));
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"hero.Exit:Ground"}));
  EXPECT_FLOAT_EQ(hero->transform().position().y, 0.4f);
  hero->transform().SetPosition(Vec3(-5, 1, 0));
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"hero.TriggerEnter:Trigger"}));
  // Back to dynamic over the ground: it lands again.
  hero->transform().SetPosition(Vec3(0, 1, 0));
  rb->SetIsKinematic(false);
  // Half a metre of fall takes about 0.32 s, or 16 steps, so 30 are enough to land. The crate left
  // the trigger before that, so its exit comes first.
  Steps(30);
  EXPECT_EQ(Take(), (Lines{"hero.TriggerExit:Trigger", "hero.Enter:Ground"}));
}

TEST_F(BodyTest, CollidersOfADisabledBodyTurnStaticAndComeBackWhenItReturns) {
  BuildFixture();
  SceneObject* hero = engine.CreateObject("Hero");
  hero->transform().SetPosition(Vec3(0, 3, 0));
  auto* rb = Physics::CreateBody(hero);
  SceneObject* part = Box("Part", Vec3(0, 3.5f, 0), Vec3(1), false, hero);
  auto* collider = part->GetComponent<Collider>();
  EXPECT_EQ(collider->attachedRigidbody(), rb);
  rb->SetEnabled(false);
  Steps(10);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  EXPECT_TRUE(collider->inWorld());
  EXPECT_FLOAT_EQ(hero->transform().position().y, 3.0f);
  // The part still stops rays while its body is off: centre 3.5 plus half its height of 1 puts the
  // top at 4.
  EXPECT_NEAR(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0))->point.y, 4.0f, 1e-4f);
  rb->SetEnabled(true);
  // No step runs in between: the collider must be attached again as soon as SetEnabled returns.
  EXPECT_EQ(collider->attachedRigidbody(), rb);
  Steps(60);
  EXPECT_NEAR(part->transform().position().y, 0.5f, 0.05f);
}

TEST_F(BodyTest, InterpolationSmoothsOnlyTheDrawnPose) {
  SceneObject* o = Crate("Crate", Vec3(0, 0, 0), {.useGravity = false, .interpolate = true});
  o->GetComponent<Rigidbody>()->SetVelocity(Vec3(1, 0, 0));
  Frames(1, 0.02);
  Frames(1, 0.01);  // half a step left over
  const auto* rb = o->GetComponent<Rigidbody>();
  EXPECT_NEAR(o->transform().position().x, 0.02f, 1e-5f);
  // The second frame is too short for another step, so the drawn pose lies halfway between the
  // last two: 0 + 0.5 * 0.02 = 0.01.
  EXPECT_NEAR(rb->drawPosition().x, 0.01f, 1e-4f);
  // Without interpolation the drawn pose is the transform's.
  o->GetComponent<Rigidbody>()->SetInterpolate(false);
  EXPECT_EQ(rb->drawPosition(), o->transform().position());
}

TEST_F(BodyTest, BodiesAndCollidersLoadFromData) {
  BuildFixture();
  const Json node = Json::parse(R"({
    "name": "Coin", "layer": "MCG-Coin", "position": [0, 3, 0],
    "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                   {"type": "BoxCollider", "size": [0.5, 0.5, 0.5], "center": [0, 0.5, 0], "isTrigger": true}]})");
  LoadReport report;
  SceneObject* coin = BuildObject(node, nullptr, report, "test");
  ASSERT_TRUE(report.ok()) << report.Summary();
  auto* box = coin->GetComponent<BoxCollider>();
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(box->attachedRigidbody(), coin->GetComponent<Rigidbody>());
  EXPECT_TRUE(coin->GetComponent<Rigidbody>()->isKinematic());
  const auto hit = Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), Physics::kInfinity, Layers::Mask({"MCG-Coin"}));
  ASSERT_TRUE(hit.has_value());
  // Position 3 plus centre 0.5 plus half the size, 0.25, gives 3.75. The hit also shows that this
  // query reports triggers.
  EXPECT_NEAR(hit->point.y, 3.75f, 1e-4f);
  Steps(10);
  EXPECT_FLOAT_EQ(coin->transform().position().y, 3.0f);
}

TEST_F(BodyTest, BadDataFallsBackWithOneLogLineEach) {
  std::vector<std::string> lines;
  // The sink refers to the local list, so the old one has to be put back before the test ends.
  LogSink old = SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
  SceneObject* o = Crate("Crate", Vec3(0, 10, 0), {.mass = -3});
  SetLogSink(old);
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_FLOAT_EQ(o->GetComponent<Rigidbody>()->mass(), 1.0f);
  // At the fallback mass of 1 this gives 2 m/s upward, and one step of gravity takes off about
  // 0.2, leaving 1.8.
  o->GetComponent<Rigidbody>()->AddImpulse(Vec3(0, 2, 0));
  Steps(1);
  EXPECT_GT(o->GetComponent<Rigidbody>()->velocity().y, 1.5f);

  // A size that is no number (bad data) becomes a unit box the world can take.
  old = SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
  o->GetComponent<BoxCollider>()->SetSize(Vec3(NAN, 1, 1));
  SetLogSink(old);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(o->GetComponent<BoxCollider>()->size(), Vec3(1));
  Steps(1);
  EXPECT_TRUE(Physics::Raycast(o->transform().position() + Vec3(0, 5, 0), Vec3(0, -1, 0)).has_value());
}

}  // namespace
}  // namespace vt::test
