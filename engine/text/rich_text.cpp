/*
 * Recognises colour tags in text and turns their values into colours. ParseRichTag examines one
 * position and hands the value to ParseColorValue, which takes a hex form or a name from the
 * table. It knows nothing of nesting: callers such as StripRichText count open colours themselves
 * and decide whether a closing tag applies. What is not a valid tag stays ordinary text.
 */
#include "engine/text/rich_text.h"

#include <array>
#include <cctype>

namespace vt {

namespace {
struct NamedColor {
  const char* name;
  std::uint32_t rgb;
};
// The usual web names, so that text written for other tools reads the same here.
constexpr std::array<NamedColor, 24> kNamedColors{{
    {"aqua", 0x00FFFF},      {"black", 0x000000},     {"blue", 0x0000FF},   {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},      {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},
    {"grey", 0x808080},      {"gray", 0x808080},      {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF},   {"maroon", 0x800000},    {"navy", 0x000080},   {"olive", 0x808000},
    {"orange", 0xFFA500},    {"purple", 0x800080},    {"red", 0xFF0000},    {"silver", 0xC0C0C0},
    {"teal", 0x008080},      {"white", 0xFFFFFF},     {"yellow", 0xFFFF00}, {"pink", 0xFFC0CB},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Takes 3, 4, 6 or 8 digits, the 4 and 8 digit forms carrying alpha. A failure leaves out
// untouched.
bool ParseHex(std::string_view hex, Color& out) {
  const std::size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  int digits[8] = {};
  for (std::size_t i = 0; i < n; ++i)
    if ((digits[i] = HexDigit(hex[i])) < 0) return false;
  float ch[4] = {1, 1, 1, 1};
  const bool shortForm = n <= 4;
  const std::size_t channels = shortForm ? n : n / 2;
  for (std::size_t i = 0; i < channels; ++i) {
    // A short digit stands for itself doubled, and 17 does that: f gives 255 and 8 gives 136, so
    // "f80" equals "ff8800".
    const int v = shortForm ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1];
    ch[i] = static_cast<float>(v) / 255.0f;
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}
}  // namespace

bool ParseColorValue(std::string_view value, Color& out) {
  if (!value.empty() && value[0] == '#') return ParseHex(value.substr(1), out);
  for (const NamedColor& c : kNamedColors) {
    if (EqualsIgnoreCase(value, c.name)) {
      out = {((c.rgb >> 16) & 255) / 255.0f, ((c.rgb >> 8) & 255) / 255.0f, (c.rgb & 255) / 255.0f, 1.0f};
      return true;
    }
  }
  return false;
}

bool ParseRichTag(std::string_view text, std::size_t pos, RichTag& out) {
  if (pos >= text.size() || text[pos] != '<') return false;
  // The first '>' ends the tag, so a value cannot contain one.
  const std::size_t end = text.find('>', pos);
  if (end == std::string_view::npos) return false;
  std::string_view body = text.substr(pos + 1, end - pos - 1);
  if (EqualsIgnoreCase(body, "/color")) {
    out.kind = RichTag::Kind::kCloseColor;
    out.length = end - pos + 1;
    return true;
  }
  constexpr std::string_view kOpen = "color=";
  // The size test refuses "color=" with no value.
  if (body.size() <= kOpen.size() || !EqualsIgnoreCase(body.substr(0, kOpen.size()), kOpen)) return false;
  std::string_view value = body.substr(kOpen.size());
  // Quotes are dropped only as a matching pair; the size check keeps a lone quote from being
  // counted as both ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  Color c;
  if (!ParseColorValue(value, c)) return false;
  out.kind = RichTag::Kind::kOpenColor;
  out.color = c;
  // The length covers both angle brackets, so the caller can skip the whole tag: <color="red">
  // gives 13.
  out.length = end - pos + 1;
  return true;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  int open = 0;
  for (std::size_t i = 0; i < text.size();) {
    RichTag tag;
    // With no colour open, "a</color>b" comes out unchanged, and so do unknown tags such as <b>.
    // Colours left open at the end are no error.
    if (text[i] == '<' && ParseRichTag(text, i, tag) && (tag.kind == RichTag::Kind::kOpenColor || open > 0)) {
      open += tag.kind == RichTag::Kind::kOpenColor ? 1 : -1;
      i += tag.length;
      continue;
    }
    // Copying single bytes cannot split a character, because '<' does not occur inside a
    // multi-byte UTF-8 sequence.
    out.push_back(text[i++]);
  }
  return out;
}

}  // namespace vt
