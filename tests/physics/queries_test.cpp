// Ray casts, sphere overlaps and bounds: what they see, what they skip, and that they see every
// transform as it is at the moment of the query.

#include "tests/physics/physics_fixture.h"

#include <optional>

namespace vt::test {
namespace {

// Builds the fixture world of static boxes and sends rays and spheres through it with the static
// Physics calls, comparing hits against distances worked out from the box sizes. Most tests run no
// physics step at all, so a collider has to be found from its transform as soon as Box has made
// it. Where steps do run, objects are moved again afterwards and the next ray must already see the
// new place. Positions in Box are centres and sizes are full lengths, so a face lies half a size
// from the position.
class QueryTest : public PhysicsTest {};

// The hero spans y = 0 to 2 and stands on the ground, whose top is y = 0. A ray from its middle
// therefore travels 1 to the ground, while one from y = 5 travels 3 to the hero's head. The
// sideways rays also start inside the hero, so they reach the wall at x = 4.5 and the trigger at x
// = -4 without being stopped by it.
TEST_F(QueryTest, RayHitsTheNearestColliderOutsideItsOrigin) {
  BuildFixture();
  SceneObject* hero = Box("Hero", Vec3(0, 1, 0), Vec3(1, 2, 1));
  hero->SetTag("Player");
  ground->SetTag("Road");
  struct Case {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    bool triggers;
    const char* expect;  // object hit, or null
    float distance;
  };
  // Distances are in world units, not in multiples of the direction: (0, -10, 0) from y = 5 still
  // reports 3. A limit of 2.9 just misses that same head.
  const Case cases[] = {
      {"starts inside the hero: skips it, finds the ground", {0, 1, 0}, {0, -1, 0}, Physics::kInfinity, true, "Ground", 1},
      {"starts on the ground's top face pointing in: hits at 0", {3, 0, 0}, {0, -1, 0}, Physics::kInfinity, true, "Ground", 0},
      {"starts on the hero's bottom face pointing out: the ground at 0", {0, 0, 0}, {0, -1, 0}, 5, true, "Ground", 0},
      {"starts inside the ground: nothing else below", {3, -0.5f, 0}, {0, -1, 0}, Physics::kInfinity, true, nullptr, 0},
      {"direction need not be unit", {0, 5, 0}, {0, -10, 0}, Physics::kInfinity, true, "Hero", 3},
      {"too short", {0, 5, 0}, {0, -1, 0}, 2.9f, true, nullptr, 0},
      {"sideways into the wall", {0, 1, 0}, {1, 0, 0}, 10, true, "Wall", 4.5f},
      {"triggers are hit by default", {0, 1, 0}, {-1, 0, 0}, 10, true, "Trigger", 4},
      {"unless told not to", {0, 1, 0}, {-1, 0, 0}, 10, false, nullptr, 0},
      {"zero direction", {0, 5, 0}, {0, 0, 0}, 10, true, nullptr, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto hit = Physics::Raycast(k.origin, k.direction, k.maxDistance, Layers::kAll, k.triggers);
    // Rows without a target must leave here. The code below dereferences the hit and normalizes
    // the direction, which would give NaN for the zero direction. The name streamed into the
    // message is evaluated only when the expectation fails, which is when a hit exists.
    if (!k.expect) {
      EXPECT_FALSE(hit.has_value()) << hit->gameObject->name();
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject->name(), k.expect);
    EXPECT_NEAR(hit->distance, k.distance, 1e-4f);
    EXPECT_NEAR(glm::length(hit->point - (k.origin + glm::normalize(k.direction) * k.distance)), 0.0f, 1e-4f);
  }
  const auto down = Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->tag(), "Player");
  EXPECT_EQ(down->collider, hero->GetComponent<Collider>());
  EXPECT_EQ(down->normal, Vec3(0, 1, 0));
}

TEST_F(QueryTest, RayFollowsMasksAndRotatedBoxes) {
  BuildFixture();
  // The wall gets a layer of its own so that a mask can pick it out from the other boxes.
  wall->SetLayer(Layers::NameToLayer("MCG-Barrier"));
  // A box turned 45 degrees about y: its corner points at the ray.
  SceneObject* diamond = Box("Diamond", Vec3(0, 1, -5), Vec3(2, 2, 2));
  diamond->transform().SetEulerAngles(Vec3(0, 45, 0));
  const auto corner = Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, -1));
  ASSERT_TRUE(corner.has_value());
  EXPECT_EQ(corner->gameObject, diamond);
  // The half side is 1, so the turned box reaches sqrt(2) from its centre toward the ray: the hit
  // comes at about 3.586 instead of the 4 of an unturned box.
  EXPECT_NEAR(corner->distance, 5.0f - std::sqrt(2.0f), 1e-4f);
  // The ray meets the edge between two faces and either may be reported. Their normals differ only
  // in the sign of x, hence the absolute value.
  EXPECT_NEAR(std::abs(corner->normal.x), std::sqrt(0.5f), 1e-4f);

  const std::uint32_t barriers = Layers::Mask({"MCG-Barrier"});
  // The diamond is still on this ray and well within 10, so the mask alone has to hide it.
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, -1), 10, barriers).has_value());
  const auto w = Physics::Raycast(Vec3(0, 1, 0), Vec3(1, 0, 0), 10, barriers);
  ASSERT_TRUE(w.has_value());
  EXPECT_EQ(w->gameObject, wall);
  EXPECT_EQ(w->layer(), Layers::Find("MCG-Barrier"));
}

// From y = 10 the tops lie at 8.5, 8.5, 5.5 and 0, which gives distances of 1.5, 1.5, 4.5 and 10.
// Far is created before the two nearer boxes so that creation order alone could not produce the
// expected list.
TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
  BuildFixture();
  Box("Far", Vec3(0, 5, 0), Vec3(1));
  Box("Near", Vec3(0, 8, 0), Vec3(1));
  Box("Twin", Vec3(0, 8, 0), Vec3(1));
  std::vector<RaycastHit> hits;
  Physics::RaycastAll(hits, Vec3(0, 10, 0), Vec3(0, -1, 0));
  std::vector<std::string> names;
  for (const RaycastHit& h : hits) names.push_back(h.gameObject->name());
  // Equal distances go to the older collider first.
  EXPECT_EQ(names, (std::vector<std::string>{"Near", "Twin", "Far", "Ground"}));
  EXPECT_NEAR(hits.back().distance, 10.0f, 1e-4f);
}

TEST_F(QueryTest, OverlapSphereFindsSolidsAndTriggersByMask) {
  BuildFixture();
  SceneObject* coin = Box("Coin", Vec3(-3, 1, 0), Vec3(0.5f), true);
  coin->SetLayer(Layers::NameToLayer("MCG-Coin"));
  // Away shares the coin's layer, so in the masked query below only its distance can keep it out.
  SceneObject* away = Box("Away", Vec3(-3, 1, 9), Vec3(0.5f), true);
  away->SetLayer(coin->layer());
  std::vector<Collider*> found;
  Physics::OverlapSphere(found, Vec3(-3, 1, 0), 1.5f);
  std::vector<std::string> names;
  for (Collider* c : found) names.push_back(c->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Ground", "Trigger", "Coin"}));
  // The vector still holds three colliders from the call before. A size of 1 shows that the query
  // replaces the contents and does not append.
  Physics::OverlapSphere(found, Vec3(-3, 1, 0), 1.5f, Layers::Mask({"MCG-Coin"}));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject(), coin);
  // Touching counts; a gap does not (the trigger's face is at x = -4).
  EXPECT_EQ(Physics::OverlapSphere(Vec3(-3, 1, 0), 1.0f, Layers::Mask({"Default"})).size(), 2u);
  // The sphere's lowest point is level with the trigger's top at y = 2, but the nearest point of
  // the box is its edge at x = -4, sqrt(1.1 * 1.1 + 1) or about 1.49 away.
  EXPECT_EQ(Physics::OverlapSphere(Vec3(-2.9f, 3, 0), 1.0f, Layers::Mask({"Default"})).size(), 0u);
}

TEST_F(QueryTest, MovedTrackAndTeleportedBodyAreSeenByTheNextRay) {
  BuildFixture();
  SceneObject* track = engine.CreateObject("Track");
  SceneObject* piece = Box("Piece", Vec3(0, 3, 20), Vec3(2, 1, 2), false, track);
  Steps(1);
  // The piece is still at z = 20, so nothing stands between this ray and the ground.
  EXPECT_EQ(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0))->gameObject, ground);
  // The streamer moves the track root toward the runner; no step runs before the ray.
  track->transform().SetPosition(Vec3(0, 0, -20));
  auto hit = Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->gameObject, piece);
  EXPECT_NEAR(hit->point.y, 3.5f, 1e-4f);
  // Turning the parent turns the child's box with it.
  track->transform().SetEulerAngles(Vec3(0, 0, 90));
  // The piece measures 2 x 1 x 2. After a quarter turn about z its height lies along x, so the
  // half extent there falls from 1 to 0.5. The turn also swings the piece to x = -3, out of the
  // way of the last ray.
  EXPECT_NEAR(piece->GetComponent<Collider>()->bounds().extents().x, 0.5f, 1e-4f);

  SceneObject* crate = Crate("Crate", Vec3(8, 0.5f, 8));
  // The steps let the simulation take hold of the body at its old place before the transform is
  // set by hand. The ray must then find the crate's top at y = 6.5 with no further step.
  Steps(2);
  crate->transform().SetPosition(Vec3(0, 6, 0));
  hit = Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->gameObject, crate);
  EXPECT_EQ(hit->rigidbody, crate->GetComponent<Rigidbody>());
  EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);
}

TEST_F(QueryTest, BoundsContainUsesTheWorldBoxOfNow) {
  SceneObject* parent = engine.CreateObject("Parent");
  SceneObject* o = Box("Obstacle", Vec3(0, 0, 10), Vec3(2, 2, 2), false, parent);
  auto* c = o->GetComponent<Collider>();
  // The centre is an offset in the object's own space. With it the box spans y = 0 to 2 and z = 9
  // to 11, so y = -0.1 falls outside although the object itself sits at y = 0.
  c->SetCenter(Vec3(0, 1, 0));
  EXPECT_TRUE(c->BoundsContain(Vec3(0, 1.9f, 10)));
  EXPECT_TRUE(c->BoundsContain(Vec3(1, 2, 11)));  // the boundary counts
  EXPECT_FALSE(c->BoundsContain(Vec3(0, -0.1f, 10)));
  // The parent's scale doubles the child's position, size and centre offset together: the object
  // moves to z = 20 and its box spans y = 0 to 4.
  parent->transform().SetLocalScale(Vec3(2));
  EXPECT_TRUE(c->BoundsContain(Vec3(0, 3.9f, 20)));
  o->SetActive(false);
  // Out of the world it still answers from its transform.
  EXPECT_TRUE(c->BoundsContain(Vec3(0, 3.9f, 20)));
}

}  // namespace
}  // namespace vt::test
