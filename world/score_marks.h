#pragma once
// The run score's marks that raise the speed cap, and the score as the HUD writes it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string_view>

#include "engine/base/math.h"

namespace vt {

struct ScoreMark {
  /// Run score at which the mark is passed.
  float score;
  /// Factor the speed cap (Modules.maxSpeedGame) is multiplied by when it is passed.
  float raise;
};

/// Passed in this order, at most one a frame.
inline constexpr std::array<ScoreMark, 3> kScoreMarks{{{100000, 1.10f}, {250000, 1.10f}, {500000, 1.05f}}};

/// The speed cap's factor once every mark has been passed.
constexpr float AllScoreMarksRaise() {
  float raise = 1;
  for (const ScoreMark& mark : kScoreMarks) raise *= mark.raise;
  return raise;
}

/// Digits the score counter shows at least; a longer score is written in full.
inline constexpr int kScoreDigits = 8;

/// Room for any float written in full: 39 digits and a sign.
using ScoreTextBuffer = std::array<char, 48>;

/// `value` rounded to the nearest integer (halves to the even one), left-padded with "0" to
/// `digits`; written into `buffer`, so that it allocates nothing.
inline std::string_view FormatWholeNumber(double value, int digits, ScoreTextBuffer& buffer) {
  const int n = std::snprintf(buffer.data(), buffer.size(), "%0*.0f", digits, RoundToEven(value) + 0.0);
  return {buffer.data(), n < 0 ? 0 : std::min(static_cast<std::size_t>(n), buffer.size() - 1)};
}

/// The score counter's text: FormatWholeNumber to kScoreDigits.
inline std::string_view FormatRunScore(double score, ScoreTextBuffer& buffer) {
  return FormatWholeNumber(score, kScoreDigits, buffer);
}

}  // namespace vt
