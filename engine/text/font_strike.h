#pragma once
// One face of a font at one pixel size (optionally outlined): line metrics, and the pieces
// that layout places. A piece is a single character, or a whole word of a joining script
// (Arabic), or a character with its combining marks; each is shaped by SDL_ttf/HarfBuzz,
// measured on first use and rasterised into the interface atlas only when drawn.

#include "engine/text/atlas_packer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace vt {

struct GlyphPiece {
  int advance = 0;  // pen advance, pixels
  /// The drawn image's top-left relative to the pen and to the line's top (baseline minus the
  /// plain strike's ascent): negative x for overhangs, and `outline` further up and left for
  /// an outlined strike, whose image is that much larger on every side.
  int originX = 0, originY = 0;
  /// The inked part of the image, relative to its top-left; empty for blanks.
  int inkX = 0, inkY = 0, inkW = 0, inkH = 0;
  AtlasPacker::Slot slot;  // page -1 until rasterised (and for blanks)
  bool rasterized = false;
};

class FontStrike {
 public:
  FontStrike(TTF_Font* font, int pixelSize, int outline);
  ~FontStrike();
  FontStrike(const FontStrike&) = delete;
  FontStrike& operator=(const FontStrike&) = delete;

  int pixelSize() const { return pixelSize_; }
  int outline() const { return outline_; }
  /// Line metrics; layout takes them from the plain strike (an outlined one reports more).
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }  // negative: below the baseline
  int lineSkip() const { return lineSkip_; }
  bool Provides(char32_t c) const;

  /// Measured pieces; the references stay valid for the strike's life.
  const GlyphPiece& Glyph(char32_t c);
  const GlyphPiece& Cluster(std::string_view utf8);
  /// The same pieces with their image in the atlas.
  const GlyphPiece& RasterizedGlyph(char32_t c);
  const GlyphPiece& RasterizedCluster(std::string_view utf8);
  /// Extra pen movement between two characters drawn side by side (pair kerning).
  int Kerning(char32_t left, char32_t right);

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  GlyphPiece& GlyphEntry(char32_t c);
  GlyphPiece& ClusterEntry(std::string_view utf8);
  void MeasureText(std::string_view utf8, GlyphPiece& piece);
  void Rasterize(std::string_view utf8, GlyphPiece& piece);
  const char* Terminated(std::string_view utf8);

  TTF_Font* font_;
  int pixelSize_;
  int outline_;
  int ascent_ = 0, descent_ = 0, lineSkip_ = 0;
  std::unordered_map<char32_t, GlyphPiece> glyphs_;
  std::unordered_map<std::string, GlyphPiece, StringHash, std::equal_to<>> clusters_;
  std::unordered_map<std::uint64_t, int> kerning_;
  std::string scratchText_;
  std::vector<std::uint8_t> scratchAlpha_;
};

}  // namespace vt
