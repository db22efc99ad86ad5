// The scratch-off cover: strokes erase it, the erased fraction is reported after each change,
// the threshold is told once, and a reset covers it again.

#include "engine/widgets/scratch_surface.h"
#include "tests/widgets/widget_fixture.h"

namespace vt::test {
namespace {

class ScratchSurfaceTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // 200 x 100 units (x 140..340, y 350..450), one cover texel per unit.
    card = Element("Card", {240, 400}, {200, 100})->gameObject()->AddComponent<ScratchSurface>();
    card->onProgress.AddListener([this](float p) { reports.push_back(p); });
    card->onThresholdReached.AddListener([this] { ++thresholds; });
    Frame();
  }
  void WipeAll() {
    for (float y = 360; y <= 450; y += 30) Drag({142, y}, {338, y}, 8);
  }
  int OpaqueTexels() const {
    int n = 0;
    const Texture& t = *card->cover();
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) n += (t.Pixel(x, y) >> 24) == 255;
    return n;
  }

  ScratchSurface* card = nullptr;
  std::vector<float> reports;
  int thresholds = 0;
};

TEST_F(ScratchSurfaceTest, AStrokeErasesItsShareAndReportsEachChange) {
  EXPECT_EQ(card->erasedFraction(), 0);
  Drag({150, 400}, {330, 400}, 6);
  // A band 44 units tall across the 200-unit card, round at its ends: a bit over 40%.
  EXPECT_GT(card->erasedFraction(), 0.38f);
  EXPECT_LT(card->erasedFraction(), 0.5f);
  ASSERT_GE(reports.size(), 6u) << "a report for the press and each move";
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i], reports[i - 1]);
  EXPECT_FLOAT_EQ(reports.back(), card->erasedFraction());
  EXPECT_EQ(thresholds, 0);

  const std::size_t before = reports.size();
  Drag({200, 400}, {200, 400}, 1);
  EXPECT_EQ(reports.size(), before) << "scratching where it is already clear changes nothing";
  Drag({240, 600}, {240, 700}, 2);
  EXPECT_EQ(reports.size(), before) << "a press outside the card does not reach it";
}

TEST_F(ScratchSurfaceTest, ThresholdIsToldOnceAndResetCoversAgain) {
  WipeAll();
  EXPECT_GT(card->erasedFraction(), 0.99f);
  EXPECT_EQ(thresholds, 1);
  EXPECT_EQ(OpaqueTexels(), 0);
  WipeAll();
  EXPECT_EQ(thresholds, 1);

  card->ResetCover();
  EXPECT_EQ(card->erasedFraction(), 0);
  EXPECT_EQ(OpaqueTexels(), 200 * 100);
  card->threshold = 0.3f;
  Drag({150, 400}, {330, 400}, 6);
  EXPECT_EQ(thresholds, 2) << "a reset arms the threshold again";

  // The reset is an operation data and animation events can call by name.
  EXPECT_TRUE(card->CallMethod("ResetCover"));
  EXPECT_EQ(card->erasedFraction(), 0);
}

}  // namespace
}  // namespace vt::test
