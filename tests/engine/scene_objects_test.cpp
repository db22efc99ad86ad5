// Objects, transforms, look-ups, handles, clones and scenes.

#include "engine/scene/data_loader.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/engine_fixture.h"

#include <gmock/gmock.h>
#include <glm/gtc/epsilon.hpp>

namespace vt::test {
namespace {

// Builds small object trees and checks where things end up: world placement, look-up results, what
// a handle sees after destruction, where a clone's references point and what a scene change leaves
// alive. Positions go through rotations in floating point, so vectors are compared per axis within
// a tolerance rather than for equality. Handles and raw pointers are compared by identity, which
// tells an original from its copy. The scene tests register build steps first and load by name
// afterwards, since the steps run only during the load.
bool Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

class ObjectsTest : public EngineTest {};

TEST_F(ObjectsTest, TransformsAreLeftHandedYUpWithEulerDegrees) {
  SceneObject* parent = engine.CreateObject("P");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  SceneObject* child = engine.CreateObject("C", parent);
  child->transform().SetLocalPosition({0, 0, 5});
  // A quarter turn about y takes forward (z) to right (x).
  EXPECT_TRUE(Near(parent->transform().forward(), {1, 0, 0}));
  // The child's local z offset of 5 is turned onto x by the parent's rotation and added to the
  // parent's 10, giving 15.
  EXPECT_TRUE(Near(child->transform().position(), {15, 0, 0}));
  // Positive pitch about x tips forward downwards.
  SceneObject* pitched = engine.CreateObject("X");
  pitched->transform().SetLocalEulerAngles({90, 0, 0});
  EXPECT_TRUE(Near(pitched->transform().forward(), {0, -1, 0}));
  // Euler angles read back as set; derived ones are in [0, 360).
  EXPECT_TRUE(Near(parent->transform().localEulerAngles(), {0, 90, 0}));
  pitched->transform().SetLocalRotation(EulerToQuat({10, -30, 20}));
  // The angles were set through a quaternion and are derived back from it, so -30 returns as 330
  // and the tolerance is wider.
  EXPECT_TRUE(Near(pitched->transform().localEulerAngles(), {10, 330, 20}, 1e-3f));

  // Re-parenting keeps the world placement by default, or the local one when asked.
  SceneObject* other = engine.CreateObject("O");
  other->transform().SetLocalPosition({0, 3, 0});
  child->SetParent(other);
  EXPECT_TRUE(Near(child->transform().position(), {15, 0, 0}));
  // The new parent is unrotated and sits at y = 3, so keeping world y = 0 takes a local y of -3.
  EXPECT_TRUE(Near(child->transform().localPosition(), {15, -3, 0}));
  // With false the local numbers are kept as they are and the world position changes instead.
  child->SetParent(parent, false);
  EXPECT_TRUE(Near(child->transform().localPosition(), {15, -3, 0}));
}

TEST_F(ObjectsTest, LookUpsByTypeNameAndTag) {
  SceneObject* root = engine.CreateObject("Root");
  SceneObject* a = engine.CreateObject("A", root);
  SceneObject* a1 = engine.CreateObject("Target", a);
  SceneObject* b = engine.CreateObject("Target", root);
  a1->AddComponent<Recorder>()->label = "deep";
  b->AddComponent<Recorder>()->label = "shallow";
  b->SetTag("MCG-Hero");

  // Only direct children are searched: the deeper object of the same name under A is passed over.
  EXPECT_EQ(root->FindChild("Target"), b);
  EXPECT_EQ(root->FindDescendant("Target"), a1) << "depth first: A's subtree comes before the later child";
  EXPECT_EQ(root->FindChild("target"), nullptr) << "names are compared exactly";
  EXPECT_EQ(root->FindByPath("A/Target"), a1);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>()->label, "deep");
  EXPECT_EQ(engine.FindWithTag("MCG-Hero"), b);

  // Deactivating A takes its whole subtree out of the default searches. Passing true brings
  // inactive objects back in.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>()->label, "shallow");
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true)->label, "deep");
  EXPECT_EQ(engine.FindObjectOfType<Recorder>()->label, "shallow");
  std::vector<Recorder*> all;
  root->GetComponentsInChildren<Recorder>(all, true);
  EXPECT_EQ(all.size(), 2u);

  // The test does not fix which number the name gets, only that it is above 0, stays the same when
  // asked again and maps back to the name.
  const int layer = Layers::NameToLayer("MCG-Terrain");
  EXPECT_GT(layer, 0);
  EXPECT_EQ(Layers::NameToLayer("MCG-Terrain"), layer);
  EXPECT_EQ(Layers::LayerToName(layer), "MCG-Terrain");
  EXPECT_EQ(Layers::Mask({"MCG-Terrain"}), 1u << layer);
}

TEST_F(ObjectsTest, DelayedDestroyWaitsForScaledTime) {
  SceneObject* o = engine.CreateObject("O");
  Ref<SceneObject> h = o;
  engine.Destroy(o, 0.5f);
  Frames(20);  // 0.33 s
  EXPECT_TRUE(h);
  Time::timeScale = 0;
  Frames(60);
  EXPECT_TRUE(h) << "paused time does not count";
  Time::timeScale = 1;
  // 20 and 15 running frames make 35/60 = 0.58 s of scaled time, past the 0.5 s delay. The 60
  // paused frames add nothing.
  Frames(15);
  EXPECT_FALSE(h);
}

TEST_F(ObjectsTest, CloneRemapsReferencesInsideTheSubtreeAndKeepsOthers) {
  SceneObject* outside = engine.CreateObject("Outside");
  SceneObject* tmpl = engine.CreateObject("Coin");
  SceneObject* mesh = engine.CreateObject("Mesh", tmpl);
  auto* r = tmpl->AddComponent<Recorder>();
  r->label = "coin";
  r->counter = 7;
  // The references cover each case: target leads down into the subtree, peer leads back up to its
  // root, and the inner target leads out of it.
  r->target = mesh;
  auto* inner = mesh->AddComponent<Recorder>();
  inner->target = outside;
  inner->peer = r;

  SceneObject* copy = engine.Instantiate(*tmpl, nullptr, Vec3(0, 0, 30));
  auto* rc = copy->GetComponent<Recorder>();
  SceneObject* meshCopy = copy->FindChild("Mesh");
  ASSERT_NE(meshCopy, nullptr);
  auto* innerCopy = meshCopy->GetComponent<Recorder>();
  EXPECT_EQ(copy->name(), "Coin");
  EXPECT_EQ(rc->label, "coin");
  EXPECT_EQ(rc->counter, 7);
  EXPECT_EQ(rc->target.get(), meshCopy) << "inside the clone: points at the copy";
  EXPECT_EQ(innerCopy->peer.get(), rc);
  EXPECT_EQ(innerCopy->target.get(), outside) << "outside the clone: kept";
  EXPECT_TRUE(Near(copy->transform().position(), {0, 0, 30}));
  // The template is untouched.
  EXPECT_EQ(r->target.get(), mesh);
}

TEST_F(ObjectsTest, ScenesReplaceEachOtherAndSurvivorsStay) {
  int built = 0;
  for (const char* name : {"One", "Two"}) {
    engine.scenes().Register(name, [name, &built](SceneBuild& b) {
      for (int i = 0; i < 4; ++i)
        b.AddStep([name, i, &built](SceneObject* holder, LoadReport&) {
          SceneObject* o = Engine::Current().CreateObject(std::string(name) + std::to_string(i), holder);
          // The label can be set after AddComponent because the objects of a scene under
          // construction do not wake until the build is complete.
          o->AddComponent<Recorder>()->label = o->name();
          ++built;
        });
    });
  }
  SceneObject* keeper = engine.CreateObject("Keeper");
  // Takes the object out of the scene's lifetime, so it is still found after the change to "Two".
  engine.DontDestroyOnLoad(keeper);
  ASSERT_TRUE(engine.scenes().LoadSceneNow("One"));
  EXPECT_EQ(engine.scenes().activeScene(), "One");
  ASSERT_NE(engine.Find("One3"), nullptr);

  // Lets the first scene run its Start hooks, so that the journal, once cleared, holds only what
  // the change of scene causes.
  Frames(1);
  Journal().clear();
  auto op = engine.scenes().LoadSceneAsync("Two", 1);
  std::vector<float> progress;
  while (!op->isDone()) {
    Frames(1);
    progress.push_back(op->progress());
    // Stops the loop if the load never finishes.
    ASSERT_LT(progress.size(), 10u);
  }
  // One step runs per frame and the steps share the first 0.9 of the range: 0.9 * 1/4 = 0.225,
  // then 0.45 and 0.675. The fourth frame runs the last step and also switches scenes, so it
  // reports 1.0 and not 0.9.
  EXPECT_THAT(progress, ::testing::Pointwise(::testing::FloatEq(), std::vector<float>{0.225f, 0.45f, 0.675f, 1.0f}));
  EXPECT_EQ(engine.Find("One0"), nullptr);
  EXPECT_NE(engine.Find("Two2"), nullptr);
  EXPECT_NE(engine.Find("Keeper"), nullptr);
  // Nothing of the new scene woke before the old one was gone.
  ASSERT_FALSE(Journal().empty());
  EXPECT_EQ(Journal().front(), "One0.OnDisable");
  EXPECT_EQ(Journal().back(), "Two3.OnEnable");
  EXPECT_FALSE(engine.scenes().LoadSceneNow("Missing"));
}

TEST_F(ObjectsTest, APrefabInASceneReachesAnotherRootOfThatScene) {
  // The prefab names its component by type in JSON, and this registration lets that name be turned
  // into a Recorder.
  RegisterComponent<Recorder>();
  PrefabLibrary::Put("camera_rig", Json::parse(R"({"name": "Rig", "components": [{"type": "Recorder", "target": "/Fog"}]})"));
  engine.scenes().Register("WithPrefab", [](SceneBuild& b) {
    b.AddStep([](SceneObject* holder, LoadReport& report) {
      // Camera is built before Fog exists, so the "/Fog" reference can only be resolved later. The
      // name given here replaces the prefab's "Rig".
      BuildObject(Json::parse(R"({"name": "Camera", "prefab": "camera_rig"})"), holder, report, "test", true);
      BuildObject(Json::parse(R"({"name": "Fog"})"), holder, report, "test", true);
    });
  });
  ASSERT_TRUE(engine.scenes().LoadSceneNow("WithPrefab"));
  EXPECT_TRUE(engine.scenes().lastReport().ok()) << engine.scenes().lastReport().Summary();
  EXPECT_EQ(engine.Find("Camera")->GetComponent<Recorder>()->target.get(), engine.Find("Fog"));
  // The library is shared beyond this engine, so the entry is removed before other tests run.
  PrefabLibrary::Clear();
}

}  // namespace
}  // namespace vt::test
