#pragma once
// UTF-8 decoding for text layout. Malformed bytes decode as U+FFFD, one byte at a time, so
// that a bad string still lays out (and shows where it is broken).

#include <cstddef>
#include <string>
#include <string_view>

namespace vt {

inline constexpr char32_t kReplacementChar = 0xFFFD;

/// The code point starting at `pos`; `pos` moves past it. `pos` must be inside the text.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace vt
