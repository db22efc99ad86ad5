// Every language slot's faces, as the font table names them, draw a line of that slot's text
// with no missing glyph and with ink in the atlas.

#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "localization/language_fonts.h"
#include "localization/language_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vt {
namespace {

// Takes the font table slot by slot, builds one Font from each of the slot's two faces and checks
// that it can really draw that slot's strings. ToDesc and FontOf turn a table entry into a Font
// with its fallbacks, the text is checked for missing code points and laid out, and InkedPixels
// then reads the atlas behind each laid glyph. The language tables must load first, since the
// strings come from them.
FontFaceDesc ToDesc(const FontFace& face) {
  return {face.path.empty() ? face.file : face.path.string(), face.index, face.script,
          face.direction == TextDirection::rtl};
}

// The main face goes in first and its fallbacks follow in table order.
std::shared_ptr<Font> FontOf(const FontFace& face) {
  FontDesc desc;
  desc.faces.push_back(ToDesc(face));
  for (const FontFace& f : face.fallbacks) desc.faces.push_back(ToDesc(f));
  return std::make_shared<Font>(std::move(desc));
}

// Scales uv.x and uv.y by the atlas size to get the glyph's first texel, then walks rect.width by
// rect.height texels from there. A texel counts when its top byte, the alpha, is above 128, so
// faint antialiased edges add nothing.
int InkedPixels(const LaidGlyph& g) {
  const Texture& t = *g.texture;
  int inked = 0;
  const int x0 = static_cast<int>(g.uv.x * t.width()), y0 = static_cast<int>(g.uv.y * t.height());
  for (int y = 0; y < static_cast<int>(g.rect.height); ++y)
    for (int x = 0; x < static_cast<int>(g.rect.width); ++x) inked += (t.Pixel(x0 + x, y0 + y) >> 24) > 128;
  return inked;
}

TEST(FontScripts, EverySlotDrawsItsOwnTextInBothFaces) {
  const char* root = std::getenv("VT_SOURCE_DIR");
  std::string error;
  ASSERT_TRUE(LoadLanguageTables(std::filesystem::path(root ? root : ".") / "localization/tables", error)) << error;
  // Checked before the loop, which indexes slots up to kLanguageSlotCount.
  ASSERT_EQ(LanguageFonts::slots.size(), static_cast<std::size_t>(kLanguageSlotCount));
  for (int slot = 0; slot < kLanguageSlotCount; ++slot) {
    const LanguageFontSlot& fonts = LanguageFonts::slots[static_cast<std::size_t>(slot)];
    // The slot's own name, a button caption and a line with a colour tag and a line break.
    const std::string lines[] = {AllLanguages::listLanguage[slot], AllLanguages::menuTapToPlay[slot],
                                 LanguageTask::taskNote[slot], AllLanguages::menuCompititor[slot]};
    for (const FontFace* face : {&fonts.faceA, &fonts.faceB}) {
      auto font = FontOf(*face);
      ASSERT_TRUE(font->ok()) << fonts.code << " " << face->file;
      for (const std::string& text : lines) {
        const std::string where = fonts.code + " slot " + std::to_string(slot) + " " + face->file + ": " + text;
        std::vector<char32_t> missing;
        font->MissingCodePoints(text, missing);
        EXPECT_TRUE(missing.empty()) << where;
        TextLayout layout;
        TextStyle style;
        style.font = font.get();
        style.pixelSize = 28;
        style.wrap = true;
        layout.Layout(text, style, {440, 400});
        EXPECT_EQ(layout.missingGlyphs, 0) << where;
        ASSERT_FALSE(layout.glyphs.empty()) << where;
        int ink = 0;
        for (const LaidGlyph& g : layout.glyphs) ink += InkedPixels(g);
        // The bar is an average over the string: ten glyphs need more than 200 inked texels
        // between them.
        EXPECT_GT(ink, 20 * static_cast<int>(layout.glyphs.size())) << where;
      }
    }
  }
}

}  // namespace
}  // namespace vt
