// Text layout: alignment, line breaks, wrapping, best fit, colour runs, outlines, right-to-left
// paragraphs and missing glyphs, measured on the real faces the game ships.

#include "engine/text/font.h"
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vt {
namespace {

// Lays short strings out on real faces and checks the resulting geometry. The two fonts are shared
// by the whole suite, created before the first test and released after the last. Tests mostly go
// through Lay, then inspect lines, sizes and glyph rectangles; sourceByte ties a glyph back to its
// place in the UTF-8 text, which lets a test ask which letter starts a line or stands leftmost.
// Expected values are usually taken from a second layout of the same text, so few of them depend
// on the exact metrics of a face.
class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    latin = Font::FromName("NotoSansDisplay-Bold.ttf");
    // The Latin face after the bar is the fallback that supplies letters the Arabic face lacks.
    arabic = Font::FromName("NotoSansArabic-Bold.ttf|NotoSansDisplay-Bold.ttf");
    ASSERT_TRUE(latin && latin->ok()) << "the interface face is installed with the game's fonts";
    ASSERT_TRUE(arabic && arabic->ok());
  }
  static void TearDownTestSuite() {
    // The fonts are static, so without this they would live on until the program's static objects
    // are destroyed.
    latin.reset();
    arabic.reset();
  }

  // The style is a copy, so filling in the default font does not touch the caller's. It holds a
  // raw pointer: a test that sets its own font must keep the owner alive during the call.
  TextLayout Lay(std::string_view text, TextStyle style, Vec2 box = {400, 200}) {
    if (!style.font) style.font = latin.get();
    TextLayout layout;
    layout.Layout(text, style, box);
    return layout;
  }
  /// Source bytes of the drawn pieces, left to right.
  static std::vector<std::uint32_t> VisualOrder(const TextLayout& layout) {
    std::vector<LaidGlyph> g = layout.glyphs;
    std::sort(g.begin(), g.end(), [](const LaidGlyph& a, const LaidGlyph& b) { return a.rect.x < b.rect.x; });
    std::vector<std::uint32_t> out;
    for (const LaidGlyph& x : g) out.push_back(x.sourceByte);
    return out;
  }
  // Returns null when no glyph starts at that byte, as for a byte inside a tag or in the middle of
  // a joined Arabic word.
  static const LaidGlyph* GlyphAt(const TextLayout& layout, std::uint32_t byte) {
    for (const LaidGlyph& g : layout.glyphs)
      if (g.sourceByte == byte) return &g;
    return nullptr;
  }

  static inline std::shared_ptr<Font> latin, arabic;
};

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInEachOfNinePlaces) {
  const Vec2 box{400, 200};
  const TextLayout ref = Lay("Hello", {});
  ASSERT_GT(ref.size.x, 0);
  ASSERT_GT(ref.size.y, 0);
  for (int i = 0; i < 9; ++i) {
    TextStyle style;
    style.alignment = static_cast<TextAnchor>(i);
    const TextLayout l = Lay("Hello", style, box);
    // The anchor number is read as row times three plus column. Anchor 5 is column 2, row 1: all
    // the spare width lies to the left and half the spare height above.
    const float x = (box.x - ref.size.x) * static_cast<float>(i % 3) / 2;
    const float y = (box.y - ref.size.y) * static_cast<float>(i / 3) / 2;
    EXPECT_NEAR(l.bounds.x, x, 1) << "anchor " << i;
    EXPECT_NEAR(l.bounds.y, y, 1) << "anchor " << i;
    // Every glyph lies inside the block (give or take antialiasing).
    for (const LaidGlyph& g : l.glyphs) {
      EXPECT_GE(g.rect.x, l.bounds.x - 2) << "anchor " << i;
      EXPECT_LE(g.rect.xMax(), l.bounds.xMax() + 2) << "anchor " << i;
      EXPECT_GE(g.rect.y, l.bounds.y - 1) << "anchor " << i;
      EXPECT_LE(g.rect.yMax(), l.bounds.yMax() + 1) << "anchor " << i;
    }
  }
}

TEST_F(TextLayoutTest, LineBreaksStartNewLinesAndEmptyLinesCount) {
  const TextLayout l = Lay("one\ntwo\n\nthree", {});
  ASSERT_EQ(l.lines.size(), 4u);
  EXPECT_EQ(l.lines[2].width, 0);
  const float step = l.lines[1].top - l.lines[0].top;
  EXPECT_GT(step, 30);
  EXPECT_FLOAT_EQ(l.lines[3].top - l.lines[2].top, step);

  TextStyle spaced;
  spaced.lineSpacing = 1.5f;
  const TextLayout wide = Lay("one\ntwo", spaced);
  EXPECT_NEAR(wide.lines[1].top - wide.lines[0].top, step * 1.5f, 1);
}

TEST_F(TextLayoutTest, WrappingBreaksBetweenWordsAndCutsOnlyWordsLongerThanTheLine) {
  TextStyle style;
  style.wrap = true;
  const TextLayout one = Lay("alpha beta gamma delta epsilon", style, {1000, 200});
  EXPECT_EQ(one.lines.size(), 1u);

  // Two lines of 45 per cent hold only about 90 per cent of the text, so at least three are
  // needed.
  const float width = one.size.x * 0.45f;
  const TextLayout wrapped = Lay("alpha beta gamma delta epsilon", style, {width, 400});
  ASSERT_GE(wrapped.lines.size(), 3u);
  for (const LaidLine& line : wrapped.lines) EXPECT_LE(line.width, width);
  // Lines start at word starts: "alpha"=0 "beta"=6 "gamma"=11 "delta"=17 "epsilon"=23.
  const std::vector<std::uint32_t> wordStarts = {0, 6, 11, 17, 23};
  for (const LaidLine& line : wrapped.lines) {
    // Picks the leftmost glyph whose top lies in a band from just above the line's top to 40
    // pixels below it. Glyphs are not grouped by line, so position decides which line they belong
    // to.
    const LaidGlyph* first = nullptr;
    for (const LaidGlyph& g : wrapped.glyphs)
      if (g.rect.y >= line.top - 1 && g.rect.y < line.top + 40 && (!first || g.rect.x < first->rect.x)) first = &g;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(std::find(wordStarts.begin(), wordStarts.end(), first->sourceByte), wordStarts.end())
        << "a line starts inside a word at byte " << first->sourceByte;
  }

  const TextLayout cut = Lay("Supercalifragilistic", style, {80, 400});
  EXPECT_GE(cut.lines.size(), 3u);
  for (const LaidLine& line : cut.lines) EXPECT_LE(line.width, 80);
  EXPECT_EQ(cut.glyphs.size(), 20u) << "cutting a word loses no letter";
}

TEST_F(TextLayoutTest, KoreanWrapsAtSpacesWhileHanAndKanaBreakBetweenCharacters) {
  const auto korean = Font::FromName("NotoSansCJK-Bold.ttc#1@Hang");
  const auto japanese = Font::FromName("NotoSansCJK-Bold.ttc#0@Jpan");
  ASSERT_TRUE(korean && korean->ok() && japanese && japanese->ok()) << "the CJK faces are installed with the game's fonts";
  // The first glyph of each line, by source byte.
  const auto lineStarts = [](const TextLayout& l) {
    std::vector<std::uint32_t> starts;
    // A line's band ends where the next one begins, and the last line's is open-ended. The one
    // pixel of slack allows for a glyph that rises slightly above its line. A line without glyphs
    // adds no entry.
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
      const float top = l.lines[i].top - 1;
      const float next = i + 1 < l.lines.size() ? l.lines[i + 1].top - 1 : 1e9f;
      const LaidGlyph* first = nullptr;
      for (const LaidGlyph& g : l.glyphs)
        if (g.rect.y >= top && g.rect.y < next && (!first || g.rect.x < first->rect.x)) first = &g;
      if (first) starts.push_back(first->sourceByte);
    }
    return starts;
  };
  // Offsets are in bytes to match sourceByte. The first Hangul word has five syllables of three
  // bytes, so its space is byte 15 and the next word starts at 16.
  const auto wordStarts = [](const std::string& text) {
    std::vector<std::uint32_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == ' ') starts.push_back(static_cast<std::uint32_t>(i + 1));
    return starts;
  };
  TextStyle style;
  style.wrap = true;

  // "Hello everyone, nice to meet you, run with us today": Hangul words of three syllables
  // (nine bytes each) or more.
  style.font = korean.get();
  const std::string hangul = "안녕하세요 여러분 반갑습니다 오늘도 함께 달려요";
  // Measured in a box wide enough to avoid wrapping, so the shares below force breaks whatever the
  // face's metrics are.
  const float oneLine = Lay(hangul, style, {2000, 200}).size.x;
  for (const float share : {0.3f, 0.45f, 0.6f}) {
    const TextLayout l = Lay(hangul, style, {oneLine * share, 600});
    ASSERT_GE(l.lines.size(), 2u) << share;
    const auto words = wordStarts(hangul);
    for (std::uint32_t start : lineStarts(l))
      EXPECT_NE(std::find(words.begin(), words.end(), start), words.end())
          << "a Korean line starts inside a word at byte " << start << " (box " << share << ")";
  }
  // Compatibility jamo behave as syllables do.
  const std::string jamo = "ㅋㅋㅋㅋㅋㅋㅋㅋ ㅎㅎㅎㅎㅎㅎㅎㅎ";
  // Each word is eight letters of three bytes, 24 in all, with the space at byte 24. A box of 70
  // per cent holds one word but not both, so the second line must start at byte 25.
  const TextLayout jamoLines = Lay(jamo, style, {Lay(jamo, style, {2000, 200}).size.x * 0.7f, 600});
  EXPECT_EQ(lineStarts(jamoLines), (std::vector<std::uint32_t>{0, 25}));

  // Kana and Han without spaces still break between any two characters.
  style.font = japanese.get();
  const std::string kana = "きょうもいっしょにはしろうよ日本語の文章です";
  // At 40 per cent of the full width two lines hold at most 80 per cent, so a third is needed.
  const TextLayout kanaLines = Lay(kana, style, {Lay(kana, style, {2000, 200}).size.x * 0.4f, 600});
  EXPECT_GE(kanaLines.lines.size(), 3u);
}

TEST_F(TextLayoutTest, BestFitShrinksToTheLargestSizeThatFits) {
  TextStyle style;
  style.bestFit = true;
  style.minPixelSize = 10;
  style.maxPixelSize = 60;
  const TextLayout shortText = Lay("OK", style, {300, 100});
  EXPECT_EQ(shortText.pixelSize, 60) << "best fit never grows past the maximum";

  const Vec2 box{200, 60};
  const TextLayout longText = Lay("A rather long caption", style, box);
  EXPECT_LT(longText.pixelSize, 60);
  EXPECT_GT(longText.pixelSize, 10);
  EXPECT_LE(longText.size.x, box.x);
  EXPECT_LE(longText.size.y, box.y);
  TextStyle bigger = style;
  bigger.bestFit = false;
  // Laying the same caption out at a fixed size one pixel larger must overflow the box in at least
  // one direction. This shows that the chosen size is the largest, not merely one that fits.
  bigger.pixelSize = longText.pixelSize + 1;
  const TextLayout over = Lay("A rather long caption", bigger, box);
  EXPECT_TRUE(over.size.x > box.x || over.size.y > box.y) << "one size more would not fit";

  style.wrap = true;
  const TextLayout wrapped = Lay("A rather long caption that wraps", style, {200, 120});
  EXPECT_GE(wrapped.lines.size(), 2u);
  EXPECT_LE(wrapped.size.y, 120);

  // The text still overflows here; best fit stops at minPixelSize rather than going smaller.
  const TextLayout hopeless = Lay("Far too much text for a tiny box", style, {20, 10});
  EXPECT_EQ(hopeless.pixelSize, 10) << "the minimum when nothing fits";
}

TEST_F(TextLayoutTest, ColourTagsSplitTheTextIntoRuns) {
  const std::string text = "a<color=red>b<color=#00ffffff>c</color>d</color>e</color>";
  const TextLayout l = Lay(text, {});
  ASSERT_EQ(l.palette.size(), 2u);
  EXPECT_EQ(l.palette[0], (Color{1, 0, 0, 1}));
  EXPECT_EQ(l.palette[1], (Color{0, 1, 1, 1}));
  // Each letter follows a tag's '>' (but the first).
  const auto colorOf = [&](char c) {
    // Searching for '>' plus the letter avoids matching letters inside the tags, such as the c of
    // "color". Adding one steps past the bracket to the letter itself.
    const std::size_t at = c == 'a' ? 0 : text.find(std::string(">") + c) + 1;
    const LaidGlyph* g = GlyphAt(l, static_cast<std::uint32_t>(at));
    // -1 already means the style's own colour, so a glyph that was not found needs a different
    // value.
    return g ? g->colorIndex : -99;
  };
  EXPECT_EQ(colorOf('a'), -1);
  EXPECT_EQ(colorOf('b'), 0);
  EXPECT_EQ(colorOf('c'), 1);
  // Closing the inner tag returns to the enclosing red, index 0, and closing that one returns to
  // no tag colour.
  EXPECT_EQ(colorOf('d'), 0);
  EXPECT_EQ(colorOf('e'), -1);
  // The tags draw nothing; the stray last close is drawn as text.
  EXPECT_EQ(l.glyphs.size(), 5u + std::string("</color>").size());

  TextStyle plain;
  plain.richText = false;
  // Eleven characters of opening tag, one letter and eight of closing tag.
  EXPECT_EQ(Lay("<color=red>b</color>", plain).glyphs.size(), 20u) << "without rich text, tags are text";
  EXPECT_EQ(Lay("<color=nope>b", {}).glyphs.size(), 13u) << "an unknown colour is not a tag";
}

TEST_F(TextLayoutTest, OutlineGlyphsSurroundTheFillGlyphs) {
  TextStyle style;
  style.outline = 3;
  const TextLayout l = Lay("Hi!", style);
  ASSERT_EQ(l.glyphs.size(), 3u);
  ASSERT_EQ(l.outlineGlyphs.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Rect& fill = l.glyphs[i].rect;
    const Rect& line = l.outlineGlyphs[i].rect;
    // The outline reaches 3 pixels beyond the fill on each side, so the origin moves by 3 and each
    // dimension grows by 6. Sizes get twice the tolerance because both edges can round.
    EXPECT_NEAR(line.x, fill.x - 3, 1.01);
    EXPECT_NEAR(line.y, fill.y - 3, 1.01);
    EXPECT_NEAR(line.width, fill.width + 6, 2.01);
    EXPECT_NEAR(line.height, fill.height + 6, 2.01);
  }
}

TEST_F(TextLayoutTest, ArabicRunsRightToLeftWithJoinedLetters) {
  // "salam" and "alaykum": two words of joined letters.
  const std::string salam = "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85";
  const std::string text = salam + " \xd8\xb9\xd9\x84\xd9\x8a\xd9\x83\xd9\x85";
  TextStyle style;
  style.font = arabic.get();
  const TextLayout l = Lay(text, style);
  ASSERT_EQ(l.glyphs.size(), 2u) << "each word is one shaped piece";
  EXPECT_EQ(l.missingGlyphs, 0);
  // The first word takes eight bytes and the space one, so the second word starts at byte 9 and,
  // being leftmost, comes first.
  EXPECT_EQ(VisualOrder(l), (std::vector<std::uint32_t>{static_cast<std::uint32_t>(salam.size() + 1), 0}))
      << "the first word is on the right";

  // Joined letters are narrower than the same letters drawn alone.
  const TextLayout word = Lay(salam, style);
  float alone = 0;
  // Each of these letters is two bytes in UTF-8, so the step of two lays out one whole letter at a
  // time, in its unjoined form.
  for (std::size_t i = 0; i < salam.size(); i += 2) alone += Lay(salam.substr(i, 2), style).size.x;
  EXPECT_LT(word.size.x, alone * 0.9f);
}

TEST_F(TextLayoutTest, NumbersAndLatinInsideArabicReadLeftToRight) {
  // "<arabic word> 125 Velvetrack": the Arabic word on the right, then the number, then the
  // Latin name leftmost, each of the left-to-right runs in reading order.
  const std::string word = "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85";
  const std::string text = word + " 125 Velvetrack";
  TextStyle style;
  style.font = arabic.get();
  const TextLayout l = Lay(text, style);
  EXPECT_EQ(l.missingGlyphs, 0) << "Latin letters come from the fallback face";
  const auto x = [&](std::size_t byte) {
    const LaidGlyph* g = GlyphAt(l, static_cast<std::uint32_t>(byte));
    return g ? g->rect.x : -1.0f;
  };
  // With an eight-byte Arabic word the digits are bytes 9 to 11 and the name starts at byte 13,
  // after another space.
  const std::size_t n = word.size() + 1;  // the number starts here
  const std::size_t v = n + 4;            // the name starts here
  EXPECT_LT(x(n), x(n + 1));
  EXPECT_LT(x(n + 1), x(n + 2));
  EXPECT_LT(x(n + 2), x(0)) << "the number is left of the first word";
  EXPECT_LT(x(v), x(v + 1));
  EXPECT_LT(x(v + 8), x(n)) << "the name is left of the number";
}

TEST_F(TextLayoutTest, MissingGlyphsAreReported) {
  std::vector<char32_t> missing;
  latin->MissingCodePoints("A \xd8\xa8<color=red>\xe4\xb8\xad</color>\xd8\xa8\n", missing);
  // The Arabic letter occurs twice but is listed once. Neither the colour tag nor the newline is
  // reported.
  EXPECT_EQ(missing, (std::vector<char32_t>{0x0628, 0x4E2D}));
  EXPECT_EQ(Lay("A\xd8\xa8\xe4\xb8\xad", {}).missingGlyphs, 2);
  missing.clear();
  arabic->MissingCodePoints("\xd8\xa8 Abc 12%", missing);
  EXPECT_TRUE(missing.empty()) << "the fallback face draws the Latin letters";

  // A well-formed name whose file cannot be found gives a Font that is not ok, while a malformed
  // face index, as in the last check, gives null. Callers therefore have to test for both.
  auto broken = Font::FromName("NoSuchFace-Regular.ttf");
  ASSERT_NE(broken, nullptr);
  EXPECT_FALSE(broken->ok());
  TextStyle style;
  style.font = broken.get();
  const TextLayout l = Lay("abc", style);
  EXPECT_TRUE(l.glyphs.empty());
  // With no usable face nothing is drawn, and each of the three letters counts as missing.
  EXPECT_EQ(l.missingGlyphs, 3);
  EXPECT_EQ(Font::FromName("Face.ttf#x"), nullptr);
}

}  // namespace
}  // namespace vt
