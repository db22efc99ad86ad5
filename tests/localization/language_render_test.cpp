// Draws every key of both tables once, each in another slot so that all 21 slots take part, in
// that slot's faces A and B with their script and direction, and finds no missing glyph.
#include <cstdlib>
#include <map>

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "localization/language_fonts.h"
#include "localization/language_tables.h"
#include "tools/validate_tables/table_check.h"

namespace vt {
namespace {

class Renderer {
 public:
  Renderer() { ready_ = TTF_Init() == 0; }
  ~Renderer() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
  }

  TTF_Font* Open(const FontFace& face) {
    auto& font = fonts_[{face.path.string(), face.index}];
    if (font == nullptr) font = TTF_OpenFontIndex(face.path.c_str(), 28, face.index);
    return font;
  }

  // Lays each line out in runs, a run being the code points that one face of the chain (the face,
  // then its fallbacks) draws, and renders every run shaped with that face's script and direction.
  void Draw(const FontFace& face, const std::string& text, const std::string& where) {
    const tablecheck::RichText rich = tablecheck::ParseRichText(text);
    ASSERT_TRUE(rich.error.empty()) << where << ": " << rich.error;
    std::vector<const FontFace*> chain = {&face};
    for (const FontFace& fallback : face.fallbacks) chain.push_back(&fallback);

    const FontFace* runFace = nullptr;
    std::u32string run;
    const auto flush = [&] {
      if (!run.empty() && runFace != nullptr) Render(*runFace, run, where);
      run.clear();
    };
    for (char32_t c : rich.visible) {
      if (c == '\n') {
        flush();
        continue;
      }
      const FontFace* owner = nullptr;
      for (const FontFace* candidate : chain) {
        if (TTF_GlyphIsProvided32(Open(*candidate), c) != 0) {
          owner = candidate;
          break;
        }
      }
      if (owner == nullptr && c != ' ' && c != 0xA0) {
        ADD_FAILURE() << where << ": no glyph for U+" << std::hex << static_cast<unsigned>(c) << " in " << face.file;
        continue;
      }
      if (owner != nullptr && owner != runFace) {
        flush();
        runFace = owner;
      }
      run += c;
    }
    flush();
  }

  int runs = 0;

 private:
  void Render(const FontFace& face, const std::u32string& text, const std::string& where) {
    TTF_Font* font = Open(face);
    ASSERT_NE(font, nullptr) << face.file;
    ASSERT_EQ(TTF_SetFontScriptName(font, face.script.c_str()), 0) << face.script;
    ASSERT_EQ(TTF_SetFontDirection(font, face.direction == TextDirection::rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR), 0);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, tablecheck::ToUtf8(text).c_str(), SDL_Color{255, 255, 255, 255});
    ASSERT_NE(surface, nullptr) << where << ": " << TTF_GetError();
    EXPECT_GT(surface->w, 0) << where;
    SDL_FreeSurface(surface);
    ++runs;
  }

  bool ready_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

TEST(LanguageRender, EveryKeyDrawsInItsSlotsFaces) {
  const char* root = std::getenv("VT_SOURCE_DIR");
  std::string error;
  ASSERT_TRUE(LoadLanguageTables(std::filesystem::path(root != nullptr ? root : ".") / "localization/tables", error))
      << error;
  ASSERT_EQ(LanguageFonts::slots.size(), static_cast<size_t>(kLanguageSlotCount));

  Renderer renderer;
  int turn = 0;
  const auto draw = [&](const char* name, const std::vector<std::string>& slots) {
    const int slot = turn++ % kLanguageSlotCount;
    const LanguageFontSlot& fonts = LanguageFonts::slots[slot];
    const std::string where = std::string(name) + "[" + std::to_string(slot) + "]";
    renderer.Draw(fonts.faceA, slots[slot], where + " face A");
    renderer.Draw(fonts.faceB, slots[slot], where + " face B");
  };
#define VT_DRAW_FLAT(owner, name) draw(#name, owner::name);
#define VT_DRAW_ITEMS(owner, name) draw(#name, owner::name[turn % owner::name.size()]);
#define VT_ALL_FLAT(name) VT_DRAW_FLAT(AllLanguages, name)
#define VT_ALL_ITEMS(name, count) VT_DRAW_ITEMS(AllLanguages, name)
#define VT_TASK_FLAT(name) VT_DRAW_FLAT(LanguageTask, name)
#define VT_TASK_ITEMS(name, count) VT_DRAW_ITEMS(LanguageTask, name)
  VT_ALL_LANGUAGES_TEXTS(VT_ALL_FLAT, VT_ALL_ITEMS)
  VT_LANGUAGE_TASK_TEXTS(VT_TASK_FLAT, VT_TASK_ITEMS)
  // The slot names are drawn in the picker, each in its own slot's face A.
  for (int slot = 0; slot < kLanguageSlotCount; ++slot) {
    renderer.Draw(LanguageFonts::slots[slot].faceA, AllLanguages::listLanguage[slot], "listLanguage");
  }
  EXPECT_GT(renderer.runs, 2 * (178 + 9));
}

}  // namespace
}  // namespace vt
