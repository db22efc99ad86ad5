#pragma once
// Lays a string out into glyph quads inside a box: size, alignment, line breaks, wrapping,
// best fit, colour tags, several faces per string and right-to-left paragraphs (with the
// numbers and Latin words inside them kept left to right). Pure CPU work: no window needed.
//
// Everything here is in pixels of the drawn text, with y down from the box's top-left; the
// interface converts from its canvas units before and after.

#include "engine/base/math.h"
#include "engine/render/texture.h"
#include "engine/text/char_classes.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vt {

class Font;

/// Where text sits in its box; also used by the interface layouts.
enum class TextAnchor : std::uint8_t {
  kUpperLeft, kUpperCenter, kUpperRight,
  kMiddleLeft, kMiddleCenter, kMiddleRight,
  kLowerLeft, kLowerCenter, kLowerRight,
};
/// 0, 0.5 or 1 across and down for an anchor.
Vec2 AnchorFraction(TextAnchor anchor);

struct TextStyle {
  Font* font = nullptr;
  int pixelSize = 32;  // em size
  TextAnchor alignment = TextAnchor::kUpperLeft;
  bool wrap = false;   // break lines to the box's width
  bool richText = true;
  float lineSpacing = 1;  // times the face's line height
  int outline = 0;        // outline width in pixels, 0 for none
  /// Shrink (never grow) from maxPixelSize toward minPixelSize until the text fits the box.
  bool bestFit = false;
  int minPixelSize = 10;
  int maxPixelSize = 40;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct LaidGlyph {
  const Texture* texture = nullptr;  // a page of the interface atlas
  Rect rect;        // pixels in the box
  Rect uv;          // 0..1 on the page
  int colorIndex = -1;  // into TextLayout::palette, -1 for the text's own colour
  std::uint32_t sourceByte = 0;  // where the piece starts in the source string
};

struct LaidLine {
  float top = 0, baseline = 0, left = 0, width = 0;
};

class TextLayout {
 public:
  /// Lays `text` out in a box of `box` pixels. With `rasterize` false only the measures are
  /// made (no atlas work, no glyphs): enough for sizes and line counts.
  void Layout(std::string_view text, const TextStyle& style, Vec2 box, bool rasterize = true);

  /// Fill glyphs, and the outline glyphs that go under them (same order, outline style only).
  std::vector<LaidGlyph> glyphs;
  std::vector<LaidGlyph> outlineGlyphs;
  std::vector<LaidLine> lines;
  /// Colours of the tags, by colorIndex.
  std::vector<Color> palette;
  /// The text block: widest line by all lines, and its place in the box.
  Vec2 size{0, 0};
  Rect bounds;
  /// The size laid out with (best fit may have shrunk it).
  int pixelSize = 0;
  /// Characters that no face of the font draws (each drawn as the primary face's box).
  int missingGlyphs = 0;

 private:
  struct Atom {
    std::uint32_t byteStart = 0, byteEnd = 0;
    char32_t ch = 0;  // the character, or 0 for a shaped run (cluster or joined word)
    std::int16_t face = 0;
    std::int16_t color = -1;
    BidiClass cls = BidiClass::kL;
    std::uint8_t level = 0;
    bool newline = false;
    bool space = false;
    bool breakBefore = false;  // a line may end just before this atom
    int advance = 0;           // pixels, with the kerning toward the next atom
  };
  struct LineSpan {
    std::uint32_t first = 0, end = 0;  // atoms [first, end), trailing spaces excluded
    int width = 0;
  };

  void Itemize(std::string_view text, const TextStyle& style);
  void ResolveLevels(std::uint32_t first, std::uint32_t end, int baseLevel);
  bool Measure(std::string_view text, const TextStyle& style, int pixelSize, Vec2 box);
  void BreakLines(Vec2 box, bool wrap);
  void Place(std::string_view text, const TextStyle& style, Vec2 box, bool rasterize);

  std::vector<Atom> atoms_;
  std::vector<LineSpan> spans_;
  std::vector<std::uint32_t> order_;
  std::vector<std::int16_t> colorIndexStack_;
  int lineAdvance_ = 0, ascent_ = 0, descent_ = 0;
};

}  // namespace vt
