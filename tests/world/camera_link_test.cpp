// The runner's and the input's hold on the camera follow: a handle that lets go of a camera
// that is destroyed or switched off and finds the one in play.

#include "tests/world/world_fixture.h"

namespace vt::test {
namespace {

class CameraLinkTest : public WorldTest {};

TEST_F(CameraLinkTest, FollowsTheCameraInPlayAndNeverKeepsAGoneOne) {
  CameraLink link;
  EXPECT_EQ(link.get(), nullptr);
  auto* first = engine.CreateObject("Camera")->AddComponent<CameraController>();
  EXPECT_EQ(link.get(), first);

  auto* second = engine.CreateObject("Spare")->AddComponent<CameraController>();
  first->gameObject()->SetActive(false);
  EXPECT_EQ(link.get(), second) << "a switched-off camera is not the one in play";

  first->gameObject()->SetActive(true);
  EXPECT_EQ(link.get(), second) << "kept while it stays in play";
  Destroy(second->gameObject());
  engine.Tick(1.0 / 60);
  EXPECT_EQ(link.get(), first);
  Destroy(first->gameObject());
  engine.Tick(1.0 / 60);
  EXPECT_EQ(link.get(), nullptr);
}

}  // namespace
}  // namespace vt::test
