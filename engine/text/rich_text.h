#pragma once
// Inline colour mark-up: <color=red>, <color="red">, <color=#RRGGBB>, <color=#RRGGBBAA> (and the
// short #RGB / #RGBA forms), closed by </color>. Tags nest. Anything else in angle brackets,
// including a colour tag with an unknown value, is ordinary text, so a typo shows on screen
// instead of swallowing the rest of the line.

#include "engine/base/math.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vt {

/// A named colour (red, green, blue, white, black, yellow, cyan, magenta, orange, grey/gray,
/// purple, pink, brown, lime, navy, teal, silver, maroon, olive, aqua, fuchsia, lightblue,
/// darkblue; any case) or a #hex colour. False leaves `out` unchanged.
bool ParseColorValue(std::string_view value, Color& out);

struct RichTag {
  enum class Kind { kOpenColor, kCloseColor } kind = Kind::kOpenColor;
  Color color;
  std::size_t length = 0;  // bytes of the tag, '<' to '>'
};

/// Reads the tag starting at text[pos] (which is '<'); false when it is not a tag.
bool ParseRichTag(std::string_view text, std::size_t pos, RichTag& out);

/// The text as drawn: tags removed (a stray </color> with nothing open stays, as drawn).
std::string StripRichText(std::string_view text);

}  // namespace vt
