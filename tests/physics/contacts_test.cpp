// Contacts: when enter and exit are reported, with which points, to whom and in which order.

#include "engine/scene/scene_manager.h"
#include "tests/physics/physics_fixture.h"

namespace vt::test {
namespace {

using Lines = std::vector<std::string>;

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, FallingBoxEntersGroundWithPointsOnTheSurfaceAndExitsWhenLifted) {
  BuildFixture();
  SceneObject* crate = Crate("Crate", Vec3(0, 1.0f, 0));
  ContactLog* log = Log(crate, "crate");
  Log(ground, "ground");
  Steps(40);
  EXPECT_EQ(Take(), (Lines{"ground.Enter:Crate", "crate.Enter:Ground"}));
  const Collision& c = log->lastEnter;
  EXPECT_EQ(c.collider, ground->GetComponent<Collider>());
  EXPECT_EQ(c.thisCollider, crate->GetComponent<Collider>());
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_GE(c.contactCount, 1);
  for (const ContactPoint& p : c.Contacts()) {
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    EXPECT_LE(std::abs(p.point.x), 0.51f);
    // Toward the receiver: up, away from the ground.
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
  }
  // The crate fell onto the ground: seen from the crate, the ground came up at it.
  EXPECT_GT(c.relativeVelocity.y, 0.0f);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);

  // A teleport upward ends the contact at the next step; the exit carries the last points.
  crate->transform().SetPosition(Vec3(0, 3, 0));
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"ground.Exit:Crate", "crate.Exit:Ground"}));
  EXPECT_GE(log->lastExit.contactCount, 1);
  EXPECT_NEAR(log->lastExit.contacts[0].point.y, 0.0f, 0.05f);
}

TEST_F(ContactTest, RunnerOnAMovingTrackKeepsOneContactPerPieceWithoutFlicker) {
  // Two ground pieces end to end under a track root that the streamer moves every frame.
  SceneObject* track = engine.CreateObject("Track");
  Box("PieceA", Vec3(0, -0.5f, 0), Vec3(6, 1, 10), false, track);
  Box("PieceB", Vec3(0, -0.5f, 10), Vec3(6, 1, 10), false, track);
  SceneObject* hero = engine.CreateObject("Hero");
  Physics::CreateBody(hero, {.freezeRotationX = true, .freezeRotationY = true, .freezeRotationZ = true});
  Box("HeroCollider", Vec3(0, 1, 0), Vec3(1, 2, 1), false, hero);
  Log(hero, "hero");
  Steps(5);
  for (int i = 1; i <= 60; ++i) {
    track->transform().SetPosition(Vec3(0, 0, -0.2f * static_cast<float>(i)));
    Steps(1);
  }
  EXPECT_EQ(Take(), (Lines{"hero.Enter:PieceA", "hero.Enter:PieceB", "hero.Exit:PieceA"}));
  // The ground slid under it without dragging it along.
  EXPECT_NEAR(hero->transform().position().z, 0.0f, 1e-3f);
  EXPECT_NEAR(hero->transform().position().y, 0.0f, 0.02f);
}

TEST_F(ContactTest, KinematicBodyGetsTriggerEntriesButNoContactsWithStaticColliders) {
  BuildFixture();
  Log(mover, "mover");
  Log(trigger, "trigger");
  Log(wall, "wall");
  // Sweep the kinematic box along the ground, through the wall and on into the trigger.
  for (int i = 0; i <= 80; ++i) {
    mover->transform().SetPosition(Vec3(10.0f - i * 0.25f, 0.5f, 0));
    Steps(1);
  }
  // The trigger is the older collider: its side hears first.
  EXPECT_EQ(Take(), (Lines{"trigger.TriggerEnter:Mover", "mover.TriggerEnter:Trigger", "trigger.TriggerExit:Mover",
                           "mover.TriggerExit:Trigger"}));
}

TEST_F(ContactTest, KinematicBodyPushesDynamicOneAndBothHearTheContact) {
  BuildFixture();
  SceneObject* crate = Crate("Crate", Vec3(8, 0.5f, 0));
  Log(crate, "crate");
  Log(mover, "mover");
  for (int i = 1; i <= 40; ++i) {
    mover->transform().SetPosition(Vec3(10.0f - i * 0.05f, 0.5f, 0));
    Steps(1);
  }
  Lines withMover;
  for (const std::string& l : Take())
    if (l.find("Mover") != std::string::npos || l.starts_with("mover")) withMover.push_back(l);
  // The push may knock the crate ahead and meet it again; it begins with an enter on both sides.
  ASSERT_GE(withMover.size(), 2u);
  EXPECT_EQ(Lines(withMover.begin(), withMover.begin() + 2), (Lines{"mover.Enter:Crate", "crate.Enter:Mover"}));
  EXPECT_LT(crate->transform().position().x, 8.0f);
}

TEST_F(ContactTest, TriggersNeverPush) {
  BuildFixture();
  SceneObject* crate = Crate("Crate", Vec3(-5, 0.6f, 0), {.useGravity = false});
  crate->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 1));
  Log(crate, "crate");
  Steps(100);
  EXPECT_EQ(Take(), (Lines{"crate.TriggerEnter:Trigger", "crate.TriggerExit:Trigger"}));
  EXPECT_NEAR(crate->transform().position().z, 2.0f, 0.01f);
  EXPECT_NEAR(crate->transform().position().x, -5.0f, 1e-4f);
}

TEST_F(ContactTest, ChildColliderReportsToItsBodyAndToItsOwnObject) {
  BuildFixture();
  SceneObject* hero = engine.CreateObject("Hero");
  hero->transform().SetPosition(Vec3(0, 0.3f, 0));
  Physics::CreateBody(hero, {.freezeRotationX = true, .freezeRotationY = true, .freezeRotationZ = true});
  SceneObject* part = Box("Part", Vec3(0, 0.8f, 0), Vec3(1), false, hero);
  Log(hero, "hero");
  Log(part, "part");
  EXPECT_EQ(part->GetComponent<Collider>()->attachedRigidbody(), hero->GetComponent<Rigidbody>());
  Steps(30);
  EXPECT_EQ(Take(), (Lines{"hero.Enter:Ground", "part.Enter:Ground"}));
  // The body's object moved, carrying the child collider: it rests with its bottom on the ground.
  EXPECT_NEAR(part->transform().position().y, 0.5f, 0.05f);
}

TEST_F(ContactTest, ColliderResizedMidContactKeepsItAndEndsWhatItNoLongerTouches) {
  BuildFixture();
  // A runner standing just short of the wall: its collider child sits at local y 0.5, 1 high.
  SceneObject* hero = engine.CreateObject("Hero");
  hero->transform().SetPosition(Vec3(3.9f, 0, 0));
  Physics::CreateBody(hero, {.freezeRotationX = true, .freezeRotationY = true, .freezeRotationZ = true});
  SceneObject* body = Box("Body", Vec3(3.9f, 0.5f, 0), Vec3(1, 1, 1), false, hero);
  Log(hero, "hero");
  Steps(20);
  EXPECT_EQ(Take(), (Lines{"hero.Enter:Ground"}));
  // Rolling: half the height, half the local y; the bottom stays on the ground.
  body->transform().SetLocalScale(Vec3(1, 0.5f, 1));
  body->transform().SetLocalPosition(Vec3(0, 0.25f, 0));
  Steps(20);
  EXPECT_TRUE(Take().empty());
  auto top = Physics::Raycast(Vec3(4.0f, 5, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(top->gameObject, body);
  EXPECT_NEAR(top->point.y, 0.5f, 0.05f);
  // Growing sideways makes it touch the wall; shrinking back ends that contact alone.
  body->GetComponent<BoxCollider>()->SetSize(Vec3(1.4f, 1, 1));
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"hero.Enter:Wall"}));
  body->GetComponent<BoxCollider>()->SetSize(Vec3(1, 1, 1));
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"hero.Exit:Wall"}));
}

TEST_F(ContactTest, LeavingTheWorldEndsContacts) {
  struct Case {
    const char* name;
    void (*leave)(SceneObject* ground);
    void (*back)(SceneObject* ground);
  };
  const Case cases[] = {
      {"object deactivated", [](SceneObject* g) { g->SetActive(false); }, [](SceneObject* g) { g->SetActive(true); }},
      {"collider disabled", [](SceneObject* g) { g->GetComponent<Collider>()->SetEnabled(false); },
       [](SceneObject* g) { g->GetComponent<Collider>()->SetEnabled(true); }},
      {"parent deactivated", [](SceneObject* g) { g->parent()->SetActive(false); },
       [](SceneObject* g) { g->parent()->SetActive(true); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SceneObject* track = engine.CreateObject("Track");
    SceneObject* floor = Box("Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), false, track);
    SceneObject* crate = Crate("Crate", Vec3(0, 0.5f, 0));
    Log(crate, "crate");
    Log(floor, "floor");
    Steps(5);
    EXPECT_EQ(Take(), (Lines{"floor.Enter:Crate", "crate.Enter:Floor"}));
    k.leave(floor);
    // The floor's own components hear nothing while it is out; the crate hears the end.
    Steps(1);
    if (floor->activeInHierarchy()) EXPECT_EQ(Take(), (Lines{"floor.Exit:Crate", "crate.Exit:Floor"}));
    else EXPECT_EQ(Take(), (Lines{"crate.Exit:Floor"}));
    k.back(floor);
    crate->transform().SetPosition(Vec3(0, 0.5f, 0));
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"floor.Enter:Crate", "crate.Enter:Floor"}));
    engine.DestroyImmediate(track);
    engine.DestroyImmediate(crate);
    Steps(1);
    Take();
  }
}

TEST_F(ContactTest, ExitBeforeEnterWithinOneStepAndEntersInCreationOrder) {
  BuildFixture();
  SceneObject* a = Crate("A", Vec3(-2, 0.6f, 0));
  SceneObject* b = Crate("B", Vec3(2, 0.6f, 0));
  Log(a, "a");
  Log(b, "b");
  Steps(10);
  EXPECT_EQ(Take(), (Lines{"a.Enter:Ground", "b.Enter:Ground"}));
  // A leaves the world and comes back within one frame while B is lifted off: A's contact
  // ended and began again, and every exit comes before every enter.
  a->SetActive(false);
  a->SetActive(true);
  b->transform().SetPosition(Vec3(2, 5, 0));
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"a.Exit:Ground", "b.Exit:Ground", "a.Enter:Ground"}));
}

TEST_F(ContactTest, LayerMatrixStopsContactsAndEndsTheOnesUnderWay) {
  BuildFixture();
  ground->SetLayer(Layers::NameToLayer("MCG-Terrain"));
  SceneObject* crate = Crate("Crate", Vec3(0, 0.5f, 0));
  crate->SetLayer(Layers::NameToLayer("MCG-Hero"));
  Log(crate, "crate");
  Steps(2);
  EXPECT_EQ(Take(), (Lines{"crate.Enter:Ground"}));
  Physics::IgnoreLayerCollision("MCG-Hero", "MCG-Terrain");
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(crate->layer(), ground->layer()));
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"crate.Exit:Ground"}));
  // It falls through the ground now.
  Steps(30);
  EXPECT_LT(crate->transform().position().y, -1.0f);
  EXPECT_TRUE(Take().empty());
  // Queries ignore the matrix: it only filters contacts.
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, Layers::Mask({"MCG-Terrain"})).has_value());
  Physics::IgnoreLayerCollision("MCG-Hero", "MCG-Terrain", false);
  crate->transform().SetPosition(Vec3(0, 0.49f, 0));
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"crate.Enter:Ground"}));
}

TEST_F(ContactTest, SleepingBodyStaysPutYetHearsWhatItIsTeleportedInto) {
  BuildFixture();
  SceneObject* crate = Crate("Crate", Vec3(0, 2, 0));
  auto* rb = crate->GetComponent<Rigidbody>();
  Log(crate, "crate");
  rb->Sleep();
  Steps(20);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_FLOAT_EQ(crate->transform().position().y, 2.0f);
  // A lane change by teleport, while asleep, into the wall.
  crate->transform().SetPosition(Vec3(4.2f, 1, 0));
  Steps(1);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(Take(), (Lines{"crate.Enter:Wall"}));
  EXPECT_FLOAT_EQ(crate->transform().position().y, 1.0f);
  crate->transform().SetPosition(Vec3(0, 2, 0));
  rb->WakeUp();
  Steps(60);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(Take(), (Lines{"crate.Exit:Wall", "crate.Enter:Ground"}));
}

TEST_F(ContactTest, AContactHookThatDestroysOrLoadsAtOnceLeavesTheRestToTheFrameEnd) {
  // Ends the contact's two objects at once, or changes the scene at once.
  class Breaker : public Component {
    VT_COMPONENT(Breaker)
   public:
    bool load = false;
    void OnCollisionEnter(const Collision& c) override { Break(c.gameObject); }
    void OnTriggerEnter(Collider& other) override { Break(other.gameObject()); }

   private:
    void Break(SceneObject* other) {
      Engine& e = Engine::Current();
      if (load) {
        EXPECT_TRUE(e.scenes().LoadSceneNow("Empty"));
      } else {
        e.DestroyImmediate(other);
        e.DestroyImmediate(gameObject());
      }
      Journal().push_back("broke " + gameObject()->name());
    }
  };
  engine.scenes().Register("Empty", [](SceneBuild&) {});
  for (const bool load : {false, true}) {
    for (const bool trigger : {false, true}) {
      SCOPED_TRACE(std::string(load ? "load" : "destroy") + (trigger ? " from a trigger" : " from a collision"));
      SceneObject* ground = Box("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), trigger);
      ground->AddComponent<Breaker>()->load = load;
      Log(ground, "ground");
      SceneObject* crate = Crate("Crate", Vec3(0, 0.6f, 0));
      Log(crate, "crate");
      Ref<SceneObject> groundRef = ground, crateRef = crate;
      for (int i = 0; i < 30 && Journal().empty(); ++i) Steps(1);
      const Lines lines = Take();
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.front(), "broke Ground");
      // Torn down ones hear nothing more; a scene change waits, so the contact goes on being told.
      if (!load) EXPECT_EQ(lines.size(), 1u);
      else EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("ground."); }));
      EXPECT_FALSE(groundRef);
      EXPECT_FALSE(crateRef);
      Steps(2);
      EXPECT_EQ(Take(), Lines{});
    }
  }
}

}  // namespace
}  // namespace vt::test
