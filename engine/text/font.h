#pragma once
// Fonts: a chain of faces (a primary face and the faces that draw what it lacks), each opened
// through SDL_ttf, which shapes with HarfBuzz. Every face carries the script and direction it
// is shaped with; Arabic needs "Arab" and right to left. Sizes (and outlined variants) are
// opened on demand as strikes. Works headless: measuring and rasterising are CPU work.
//
// In data a font is named by its file, optionally with a face index, a script and fallbacks:
//   "NotoSansDisplay-Bold.ttf", "NotoSansCJK-Bold.ttc#1@Hang",
//   "NotoSansArabic-Bold.ttf@Arab|NotoSansDisplay-Bold.ttf"
// Files are looked up as given, then under assets/fonts/, then in the system font folders.

#include "engine/text/font_strike.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct FontFaceDesc {
  std::string file;            // a path, or a file name looked up in the font folders
  int index = 0;               // face inside a .ttc collection
  std::string script = "Latn"; // ISO 15924, used for shaping
  bool rightToLeft = false;
};

struct FontDesc {
  /// The primary face first, then the faces used, in order, for characters it lacks.
  std::vector<FontFaceDesc> faces;
};

class Font {
 public:
  static constexpr const char* kAssetKind = "font";
  /// The face the interface uses when a text names none: a heavy sans.
  static constexpr const char* kDefaultName = "NotoSansDisplay-Bold.ttf";

  explicit Font(FontDesc desc, std::string name = {});
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// A font from its data name (see above); null with one log line when the name is malformed.
  /// A face file that cannot be found leaves the font unusable (ok() false), logged once.
  static std::shared_ptr<Font> FromName(std::string_view name);
  /// Lets AssetRef<Font> resolve data names through FromName.
  static void InstallAssetLoader();

  const std::string& name() const { return name_; }
  const FontDesc& desc() const { return desc_; }
  int faceCount() const { return static_cast<int>(desc_.faces.size()); }
  /// The primary face opened.
  bool ok();
  /// The paragraph direction of text in this font (that of its primary face).
  bool rightToLeft() const { return !desc_.faces.empty() && desc_.faces[0].rightToLeft; }

  /// The first face of the chain that has a glyph for `c`, or -1.
  int FaceFor(char32_t c);
  bool HasGlyph(char32_t c) { return FaceFor(c) >= 0; }
  bool FaceHas(int face, char32_t c);
  /// Appends to `out` (once each, in order of appearance) the code points of `text` that no
  /// face draws. Spaces, line breaks and controls need no glyph; with `richText` the colour
  /// tags are skipped as the layout skips them.
  void MissingCodePoints(std::string_view text, std::vector<char32_t>& out, bool richText = true);

  /// One face at a pixel size, plain or with an outline of `outline` pixels; null when the
  /// face does not open. Sizes are clamped to 1..512 and outlines to 0..32.
  FontStrike* Strike(int face, int pixelSize, int outline = 0);

 private:
  struct Face {
    std::filesystem::path path;
    bool failed = false;
    std::map<int, std::unique_ptr<FontStrike>> strikes;
    FontStrike* probe = nullptr;  // any open strike, for glyph look-ups
  };
  FontStrike* Probe(int face);

  FontDesc desc_;
  std::string name_;
  std::vector<Face> faces_;
};

/// The file for a font name: the name itself when it is a file, then assets/fonts/<name>,
/// then the first match in the system font folders; empty when none.
std::filesystem::path FindFontFile(const std::string& file);

}  // namespace vt
