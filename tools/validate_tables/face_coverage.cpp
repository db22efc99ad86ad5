/*
 * Opens font faces through SDL2_ttf and answers whether they have a glyph for a code point.
 * OpenProblem and Provides both go through Font, which remembers opened faces and failures alike,
 * so each key is tried once however many characters are asked about.
 */
#include "tools/validate_tables/face_coverage.h"

#include <SDL_ttf.h>

namespace vt::tablecheck {

namespace {
// Coverage does not depend on the size; any size opens the face.
constexpr int kProbePointSize = 24;
}  // namespace

FaceCoverage::FaceCoverage() : ready_(TTF_Init() == 0) {}

// Fonts must be closed before the library shuts down. When it did not start, no font was ever
// opened and the loop has nothing to do.
FaceCoverage::~FaceCoverage() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ready_) TTF_Quit();
}

TTF_Font* FaceCoverage::Font(const FontFace& face, std::string* problem) {
  // The index is part of the key because one font file can hold several faces.
  const std::pair<std::string, int> key{face.path.string(), face.index};
  if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (const auto it = failures_.find(key); it != failures_.end()) {
    if (problem != nullptr) *problem = it->second;
    return nullptr;
  }
  std::string why;
  TTF_Font* font = nullptr;
  if (!ready_) {
    why = std::string("SDL2_ttf does not start: ") + TTF_GetError();
  } else if (face.path.empty()) {
    why = face.file + " is in none of the font folders";
  } else {
    font = TTF_OpenFontIndex(key.first.c_str(), kProbePointSize, face.index);
    if (font == nullptr) {
      why = "cannot open " + face.file + " face " + std::to_string(face.index) + ": " + TTF_GetError();
    }
  }
  if (font == nullptr) {
    failures_.emplace(key, why);
    if (problem != nullptr) *problem = why;
    return nullptr;
  }
  fonts_.emplace(key, font);
  return font;
}

std::string FaceCoverage::OpenProblem(const FontFace& face) {
  std::string problem;
  Font(face, &problem);
  return problem;
}

bool FaceCoverage::Provides(const FontFace& face, char32_t c) {
  // A face that does not open is no dead end: its fallbacks are still tried, depth first, each
  // with its own fallbacks.
  if (TTF_Font* font = Font(face, nullptr); font != nullptr && TTF_GlyphIsProvided32(font, c) != 0) return true;
  for (const FontFace& fallback : face.fallbacks) {
    if (Provides(fallback, c)) return true;
  }
  return false;
}

}  // namespace vt::tablecheck
