#pragma once

#include <map>
#include <string>
#include <utility>

#include "localization/language_fonts.h"

struct _TTF_Font;

namespace vt::tablecheck {

// Answers which code points a font face draws, through SDL2_ttf. Faces are opened once and kept.
class FaceCoverage {
 public:
  FaceCoverage();
  ~FaceCoverage();
  FaceCoverage(const FaceCoverage&) = delete;
  FaceCoverage& operator=(const FaceCoverage&) = delete;

  // Empty when the face (not its fallbacks) opens, else why it does not.
  std::string OpenProblem(const FontFace& face);
  // True when the face or one of its fallbacks has a glyph for `c`.
  bool Provides(const FontFace& face, char32_t c);

 private:
  _TTF_Font* Font(const FontFace& face, std::string* problem);

  bool ready_ = false;
  std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
  std::map<std::pair<std::string, int>, std::string> failures_;
};

}  // namespace vt::tablecheck
