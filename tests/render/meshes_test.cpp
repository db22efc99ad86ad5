// Primitives and authored models: shapes that are closed, face outward and fill their size,
// and model files whose mistakes are reported and survived.

#include "engine/render/model_format.h"
#include "engine/render/primitives.h"
#include "engine/render/texture.h"
#include "engine/render/render_components.h"
#include "engine/scene/asset.h"

#include <gtest/gtest.h>

#include <map>

namespace vt::test {
namespace {

// Checks mesh building at three levels: single primitives, models merged from JSON parts, and
// lookup by asset name. The geometry is judged from vertex positions and indices alone, so no
// display or GL context is needed. Model building is expected to hand back a mesh even for bad
// input, with the complaints collected in a separate list of errors, while an unknown primitive or
// asset name gives null.
TEST(Primitives, EveryKindFillsItsBoxFacesOutwardAndIsClosed) {
  for (const std::string& kind : PrimitiveKinds()) {
    SCOPED_TRACE(kind);
    auto mesh = MakePrimitiveMesh(kind);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "primitive/" + kind);
    const Vec3 extent = mesh->boundsMax - mesh->boundsMin;
    const bool flat = kind == "plane" || kind == "quad";
    // The capsule is twice as tall as it is wide, and the flat kinds have no extent along the axis
    // they face; the remaining kinds fill a unit cube.
    const Vec3 expected = kind == "capsule" ? Vec3(1, 2, 1)
                          : kind == "plane"  ? Vec3(1, 0, 1)
                          : kind == "quad"   ? Vec3(1, 1, 0)
                                             : Vec3(1);
    EXPECT_NEAR(extent.x, expected.x, 1e-4f);
    EXPECT_NEAR(extent.y, expected.y, 1e-4f);
    EXPECT_NEAR(extent.z, expected.z, 1e-4f);
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    // Every shape is convex (a plane faces up, a quad toward -z): a front face turns away from the inside,
    // which with clockwise front faces in a left-handed world means cross(b-a, c-a) does too.
    Vec3 centre(0);
    // The mean of the vertices serves as a point inside the shape, which is enough for a convex
    // one. Dividing each term by the count makes the sum the mean directly.
    for (const MeshVertex& v : mesh->vertices) centre += v.position / static_cast<float>(mesh->vertices.size());
    // The mean of a flat shape lies in its own plane, where the dot product below would be zero.
    // Moving the point one unit behind the face, down for the plane and toward +z for the quad,
    // gives the test a side to compare with.
    if (kind == "plane") centre.y -= 1;
    if (kind == "quad") centre.z += 1;
    std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
    auto key = [](const Vec3& p) {
      // Corners are matched by position rather than by index, because faces with different normals
      // need separate vertices at the same place. Rounding to 1e-4 absorbs float noise: 0.5
      // becomes 5000, and so does 0.50001.
      return std::tuple<int, int, int>(static_cast<int>(std::lround(p.x * 1e4)), static_cast<int>(std::lround(p.y * 1e4)),
                                       static_cast<int>(std::lround(p.z * 1e4)));
    };
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
      const Vec3 a = mesh->vertices[mesh->indices[i]].position, b = mesh->vertices[mesh->indices[i + 1]].position,
                 c = mesh->vertices[mesh->indices[i + 2]].position;
      const Vec3 n = glm::cross(b - a, c - a);
      // A triangle with no area has no direction to test. Skipping it also keeps its edges out of
      // the map.
      if (glm::length(n) < 1e-9f) continue;
      // The vector from the inside point to the triangle's middle points outward, so a positive
      // dot product means the winding does too.
      EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0) << "triangle " << i / 3 << " faces inward";
      const Vec3 shading = mesh->vertices[mesh->indices[i]].normal;
      EXPECT_NEAR(glm::length(shading), 1, 1e-3f);
      // Each directed edge once; a closed surface also has its reverse.
      const Vec3 corners[3] = {a, b, c};
      // The modulo closes the loop, giving the edges a-b, b-c and c-a. A neighbour with the same
      // winding runs along a shared edge in the opposite direction.
      for (int e = 0; e < 3; ++e) ++edges[{key(corners[e]), key(corners[(e + 1) % 3])}];
    }
    // A flat sheet has a border whose edges have no reverse, so the closedness check does not
    // apply to it.
    if (flat) continue;
    int open = 0;
    for (const auto& [edge, count] : edges)
      if (!edges.contains({edge.second, edge.first})) ++open;
    EXPECT_EQ(open, 0) << "edges without a neighbour";
  }
  EXPECT_EQ(MakePrimitiveMesh("teapot"), nullptr);
}

TEST(Primitives, BevelKeepsItsWidthOnLongBoxes) {
  Mesh mesh;
  AppendPrimitive(mesh, "bevel_box", {.size = {3, 3.5f, 14}, .bevel = 0.25f}, Mat4(1.0f));
  // The bounds are brought up to date after appending, before boundsMax is read.
  mesh.RecalculateBounds();
  EXPECT_NEAR(mesh.boundsMax.z, 7, 1e-4f);
  // The top face stops a bevel short of every edge, whatever the box's proportions.
  float topMaxX = 0, topMaxZ = 0;
  for (const MeshVertex& v : mesh.vertices)
    if (v.normal.y > 0.999f) {
      topMaxX = std::max(topMaxX, v.position.x);
      topMaxZ = std::max(topMaxZ, v.position.z);
    }
  // Half of the width 3 is 1.5, less the bevel 0.25 gives 1.25; along z, 14 / 2 - 0.25 = 6.75. A
  // bevel scaled with the box would miss these values.
  EXPECT_NEAR(topMaxX, 1.25f, 1e-4f);
  EXPECT_NEAR(topMaxZ, 6.75f, 1e-4f);
}

TEST(ModelFormat, MergesPartsWithTheirPlacementAndColour) {
  std::vector<std::string> errors;
  auto mesh = BuildModelMesh(Json::parse(R"({"parts": [
      {"primitive": "box", "size": [2, 1, 1], "position": [0, 0.5, 0], "color": "#FF0000"},
      {"primitive": "box", "size": [1, 1, 1], "position": [0, 0, 3], "rotation": [0, 90, 0], "color": "#0000FF",
       "repeat": 3, "step": [0, 0, 2]}]})"),
                             "test/model", errors);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  // A box has 24 vertices, four for each of six faces. One red box and three repeats of the blue
  // one make 4 boxes, 96 vertices.
  EXPECT_EQ(mesh->vertices.size(), 24u * 4);
  EXPECT_NEAR(mesh->boundsMin.x, -1, 1e-4f);
  // The repeats sit at z = 3, 5 and 7, and half a box beyond the last is 7.5. The quarter turn
  // leaves a cube's extents as they were.
  EXPECT_NEAR(mesh->boundsMax.z, 7.5f, 1e-4f);
  EXPECT_EQ(mesh->vertices.front().color, PackRgba(255, 0, 0));
  // Parts are appended in the order listed, so the last vertex belongs to the last blue repeat.
  EXPECT_EQ(mesh->vertices.back().color, PackRgba(0, 0, 255));
}

TEST(ModelFormat, MistakesAreReportedAndTheRestIsBuilt) {
  struct Case {
    const char* json;
    const char* error;
    std::size_t vertices;
  };
  const Case cases[] = {
      {R"({"parts": [{"primitive": "teapot"}, {"primitive": "box"}]})", "parts[0]: unknown primitive \"teapot\"", 24},
      {R"({"parts": [{"primitive": "box", "colour": "#FFFFFF"}]})", "parts[0]: unknown key \"colour\"", 24},
      {R"({"parts": [{"primitive": "box", "size": [1, -2, 1]}]})", "parts[0].size: extents must be positive", 24},
      {R"({"parts": [{"primitive": "box", "repeat": 100000}]})", "parts[0].repeat: must be 1 to 256", 24 * 256},
      {R"({"parts": [{"primitive": "box", "position": "here"}]})", "parts[0].position", 24},
      {R"({"pieces": []})", "a model needs a \"parts\" list", 0},
      {R"([1, 2])", "a model needs a \"parts\" list", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> errors;
    auto mesh = BuildModelMesh(Json::parse(c.json), "bad", errors);
    ASSERT_NE(mesh, nullptr);
    ASSERT_FALSE(errors.empty());
    // Only the first error is looked at, and only for containing the expected text, so a case may
    // give just the beginning, as the "position" one does.
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
    // The count shows how each mistake was survived: the teapot is dropped and the box keeps its
    // 24, an unusable value still leaves a box, and a repeat of 100000 is cut to 256, giving 6144.
    EXPECT_EQ(mesh->vertices.size(), c.vertices);
  }
}

TEST(ModelFormat, MeshesLoadByNameFromPrimitivesAndModelFiles) {
  // This test has no fixture to do the registration, so it comes before the first lookup.
  RegisterRenderComponents();
  auto box = Assets<Mesh>::Find("primitive/box");
  ASSERT_NE(box, nullptr);
  // Comparing the pointers, not the contents, proves that the second lookup built nothing new.
  EXPECT_EQ(Assets<Mesh>::Find("primitive/box"), box) << "made once, then shared";
  auto car = Assets<Mesh>::Find("reference/train_car_red");
  ASSERT_NE(car, nullptr);
  EXPECT_GT(car->triangleCount(), 100u);
  EXPECT_EQ(Assets<Mesh>::Find("reference/no_such_model"), nullptr);
  EXPECT_EQ(Assets<Mesh>::Find("../scenes/reference"), nullptr) << "names stay inside the models folder";
}

}  // namespace
}  // namespace vt::test
