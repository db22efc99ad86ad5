// The interface's icons: the game's data holds every icon the interface names and draws them
// cleanly; faulty data is reported with the icon and the fault and left out, never drawn half;
// and every icon comes out in the one style (transparent around, one dark outline round the
// silhouette, palette colours inside, holes cut through).

#include "ui/interface_icons.h"
#include "ui/interface_look.h"

#include <gtest/gtest.h>

#include <string>

namespace vt {
namespace {

Color Pixel(const std::vector<std::uint8_t>& rgba, int size, float x, float y) {
  const int px = static_cast<int>(x * size), py = static_cast<int>(y * size);
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Near(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f &&
         std::abs(a.a - b.a) < 0.02f;
}

TEST(InterfaceIcons, TheGameDataHasEveryIconTheInterfaceNames) {
  const IconBook book = LoadIconBook();
  EXPECT_TRUE(CheckIconBook(book).empty()) << CheckIconBook(book).front();
}

TEST(InterfaceIcons, FaultyIconsAreReportedAndLeftOut) {
  struct Case {
    const char* shape;
    const char* fault;
  } cases[] = {
      {R"({"type": "blob", "color": "gold"})", "unknown shape type \"blob\""},
      {R"({"type": "circle", "center": [0.5, 0.5], "r": 0.3, "color": "#FF0000"})", "palette colour"},
      {R"({"type": "circle", "center": [0.5, 0.5], "color": "gold"})", "\"r\" is missing"},
      {R"({"type": "circle", "center": [0.5, 0.5], "r": 3, "color": "gold"})", "\"r\" must lie between"},
      {R"({"type": "circle", "center": [0.5], "r": 0.3, "color": "gold"})", "a point is [x, y]"},
      {R"({"type": "line", "from": [0, 0], "to": [1, 1], "width": 0.1, "color": "gold", "widht": 2})",
       "unknown field \"widht\""},
      {R"({"type": "polygon", "points": [[0, 0], [1, 1]], "color": "gold"})", "\"points\" lists 3 to"},
      {R"({"type": "rect", "box": [0, 0, 1], "color": "gold"})", "\"box\" is [x0, y0, x1, y1]"},
      {R"({"type": "star", "center": [0.5, 0.5], "r": 0.3, "points": 2, "color": "gold"})", "\"points\" must lie"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    const std::string doc = std::string(R"({"icons": [{"name": "bad", "shapes": [)") + c.shape +
                            R"(]}, {"name": "good", "shapes": [{"type": "circle", "center": [0.5, 0.5], "r": 0.3, "color": "gold"}]}]})";
    const IconBook book = ParseIconBook(doc, "test.json");
    ASSERT_EQ(book.errors.size(), 1u);
    EXPECT_NE(book.errors[0].find("test.json: bad: shape 1: "), std::string::npos) << book.errors[0];
    EXPECT_NE(book.errors[0].find(c.fault), std::string::npos) << book.errors[0];
    EXPECT_EQ(book.Find("bad"), nullptr);
    EXPECT_NE(book.Find("good"), nullptr) << "the rest of the data is kept";
  }
  for (const char* doc : {"[1, 2]", "{\"icons\": 3}", "not json", R"({"icons": [{"name": "a"}]})",
                          R"({"icons": [{"name": "a", "shapes": [{"type": "circle", "center": [0.5, 0.5], "r": 0.2, "color": "gold"}]},
                                        {"name": "a", "shapes": [{"type": "circle", "center": [0.5, 0.5], "r": 0.2, "color": "gold"}]}]})"}) {
    SCOPED_TRACE(doc);
    EXPECT_FALSE(ParseIconBook(doc, "test.json").errors.empty());
  }
}

TEST(InterfaceIcons, IconsAreDrawnInOneStyle) {
  // A gold ring with a disc cut out of its middle.
  const IconBook book = ParseIconBook(R"({"icons": [{"name": "ring", "shapes": [
      {"type": "circle", "center": [0.5, 0.5], "r": 0.3, "color": "gold"},
      {"type": "circle", "center": [0.5, 0.5], "r": 0.1, "erase": true}]}]})",
                                      "test.json");
  ASSERT_TRUE(book.errors.empty());
  constexpr int kSize = 100;
  const std::vector<std::uint8_t> px = DrawIcon(book.icons[0], kSize);
  ASSERT_EQ(px.size(), static_cast<std::size_t>(kSize * kSize * 4));
  EXPECT_EQ(Pixel(px, kSize, 0.02f, 0.02f).a, 0) << "clear around the icon";
  EXPECT_TRUE(Near(Pixel(px, kSize, 0.5f, 0.28f), look::kGold)) << "the shape in its palette colour";
  EXPECT_TRUE(Near(Pixel(px, kSize, 0.5f, 0.175f), look::kOutline)) << "the outline round the silhouette";
  EXPECT_TRUE(Near(Pixel(px, kSize, 0.5f, 0.445f), look::kOutline)) << "and round the hole";
  // The ring's shadow falls into the upper part of the hole; below it the hole is clear.
  EXPECT_EQ(Pixel(px, kSize, 0.5f, 0.53f).a, 0) << "the hole is cut through";
  EXPECT_GT(Pixel(px, kSize, 0.5f, 0.86f).a, 0) << "the shadow falls below";
  EXPECT_EQ(Pixel(px, kSize, 0.5f, 0.12f).a, 0) << "and not above";
}

}  // namespace
}  // namespace vt
