// Colour values and tags as the text tables write them.

#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Pins down how colour values are parsed and how colour tags are stripped from a string. The first
// test runs a table of names and hex forms through ParseColorValue; the second gives StripRichText
// whole strings, where anything that is not a valid, properly opened colour tag must come back
// unchanged.
TEST(RichText, ColourValuesByNameAndHex) {
  struct Case {
    const char* value;
    bool ok;
    Color expected;
  };
  // Short hex forms double each digit: in "#f008" the last 8 becomes 0x88, which is 136 of 255.
  // Three or six digits leave alpha at 1.
  const Case cases[] = {
      {"red", true, {1, 0, 0, 1}},
      {"RED", true, {1, 0, 0, 1}},
      {"orange", true, {1, 165 / 255.0f, 0, 1}},
      {"grey", true, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
      {"#00ffffff", true, {0, 1, 1, 1}},
      {"#FF000080", true, {1, 0, 0, 128 / 255.0f}},
      {"#0f0", true, {0, 1, 0, 1}},
      {"#f008", true, {1, 0, 0, 136 / 255.0f}},
      {"#12345", false, {}},
      {"#gg0000", false, {}},
      {"reddish", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    // A grey that no valid case expects, so a rejected value that still wrote to out would show.
    Color out{0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(ParseColorValue(c.value, out), c.ok) << c.value;
    if (c.ok) {
      EXPECT_NEAR(out.r, c.expected.r, 1e-4) << c.value;
      EXPECT_NEAR(out.g, c.expected.g, 1e-4) << c.value;
      EXPECT_NEAR(out.b, c.expected.b, 1e-4) << c.value;
      EXPECT_NEAR(out.a, c.expected.a, 1e-4) << c.value;
    } else {
      EXPECT_EQ(out, (Color{0.5f, 0.5f, 0.5f, 0.5f})) << c.value << " must leave the colour alone";
    }
  }
}

TEST(RichText, StrippingKeepsWhatIsNotATag) {
  EXPECT_EQ(StripRichText("Complete 10 tasks to get <color=#00ffffff>1 scratch card</color>."),
            "Complete 10 tasks to get 1 scratch card.");
  EXPECT_EQ(StripRichText("<color=\"red\">Can't</color> skip"), "Can't skip");
  // Nested tags pair up, so both closes are removed.
  EXPECT_EQ(StripRichText("<color=red><color=blue>x</color>y</color>"), "xy");
  // Not tags: an unknown colour, another tag name, an unclosed bracket, a close with nothing open.
  EXPECT_EQ(StripRichText("<color=reddish>x"), "<color=reddish>x");
  EXPECT_EQ(StripRichText("<b>x</b>"), "<b>x</b>");
  EXPECT_EQ(StripRichText("a < b"), "a < b");
  EXPECT_EQ(StripRichText("x</color>"), "x</color>");
}

}  // namespace
}  // namespace vt
