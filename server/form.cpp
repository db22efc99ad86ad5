/*
 * Turns the raw text of a request into values the rest of the server can use. Form::Parse splits a
 * body at "&" and "=", decodes the pieces and keeps them as pairs, which Get then looks up by
 * decoded name. The free functions below it take one value at a time and share no state. The
 * readers and checks report bad input with an empty result or false, while ClampScore and
 * CleanName repair it and return something usable for whatever they are given.
 */
#include "server/form.h"

#include <limits>
#include <utility>

namespace vt::server {
namespace {

// The richest request of the game carries ten fields.
constexpr size_t kMaxFields = 32;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> DecodeComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both digits must lie inside the text: for "%4" the size is 2, so 0 + 2 >= 2 refuses it
      // before text[i + 2] is read.
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // Two digits make one byte: "%2C" gives 2 * 16 + 12 = 44, a comma. The bytes are not checked
      // as UTF-8 here; CleanName does that for names.
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Decodes one UTF-8 sequence at `i`; returns its length, or 0 when it is invalid.
size_t Utf8Sequence(std::string_view s, size_t i, char32_t& cp) {
  // Bytes are compared as unsigned because char may be signed, and 0xC3 would then be a negative
  // number that fits none of the ranges below.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t length;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // This test has to come before the loop, which reads up to s[i + length - 1].
  if (i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // A continuation byte adds six bits: 0xC3 0xA9 starts with cp = 3 and ends as (3 << 6) | 0x29
    // = 0xE9, a length of 2.
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF.
  if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    return 0;
  }
  return length;
}

// Characters that draw nothing or reorder the text around them: a name made of them looks
// empty, copies another player's name or turns the rest of a board row around. These are the
// format characters (bidi embeddings, overrides, isolates and marks, zero-width spaces and
// joiners, the byte order mark, tags) and the fillers that render as blanks.
constexpr std::pair<char32_t, char32_t> kInvisibleRanges[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x0600, 0x0605}, {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x08E2, 0x08E2},   {0x115F, 0x1160},   {0x17B4, 0x17B5}, {0x180B, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164}, {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool IsRemovedFromNames(char32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;  // control characters, CR, LF
  if (cp == 0x2028 || cp == 0x2029) return true;              // Unicode line breaks
  for (const auto& [first, last] : kInvisibleRanges) {
    if (cp >= first && cp <= last) return true;
  }
  return cp == ';' || cp == ',' || cp == '<' || cp == '>';
}

}  // namespace

std::optional<Form> Form::Parse(std::string_view body) {
  Form form;
  size_t start = 0;
  // The "<=" lets the loop visit the empty part after a trailing "&"; the last part sets start to
  // size + 1, which ends the loop. An empty body gives a form without fields, not a failure.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view part = body.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    const size_t eq = part.find('=');
    // The split comes before the decoding, so an escaped "%26" stays inside its value. Without "="
    // the whole part is the name and the value is empty.
    auto name = DecodeComponent(part.substr(0, eq));
    auto value = DecodeComponent(eq == std::string_view::npos ? std::string_view{} : part.substr(eq + 1));
    if (!name || !value || name->empty()) return std::nullopt;
    // Names are compared decoded, so "a=1&%61=2" counts as a field named twice.
    if (form.Get(*name) != nullptr || form.fields_.size() == kMaxFields) return std::nullopt;
    form.fields_.emplace_back(std::move(*name), std::move(*value));
  }
  return form;
}

// The pointer refers into fields_, so it must not outlive the form.
const std::string* Form::Get(std::string_view name) const {
  for (const auto& [key, value] : fields_) {
    if (key == name) return &value;
  }
  return nullptr;
}

std::optional<int64_t> ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // The test runs before the multiplication, which therefore cannot overflow. Once value has
    // reached kLimit, further digits leave it there.
    value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
  }
  // The lowest result is -kLimit, one above the int64 minimum, so the negation cannot overflow
  // either.
  return negative ? -value : value;
}

int64_t ClampScore(int64_t value) { return value < 0 ? 0 : (value > kMaxScore ? kMaxScore : value); }

std::string CleanName(std::string_view text) {
  std::string out;
  size_t codePoints = 0;
  // The limit counts code points that were kept; removed ones do not use it up.
  for (size_t i = 0; i < text.size() && codePoints < kMaxNameLength;) {
    char32_t cp = 0;
    const size_t length = Utf8Sequence(text, i, cp);
    if (length == 0) {
      // Skipping a single byte lets decoding pick up again at the next valid sequence instead of
      // dropping the rest of the name.
      ++i;
      continue;
    }
    if (!IsRemovedFromNames(cp) && !(cp == ' ' && out.empty())) {
      out.append(text.substr(i, length));
      ++codePoints;
    }
    i += length;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out.empty() ? "Null" : out;
}

bool IsCountryCode(std::string_view text) {
  if (text == "Null") return true;
  return text.size() == 2 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= 'A' && text[1] <= 'Z';
}

bool IsDeviceId(std::string_view text) {
  if (text.empty() || text.size() > 128) return false;
  for (char c : text) {
    if (!IsAsciiLetterOrDigit(c) && c != '.' && c != '_' && c != ':' && c != '-') return false;
  }
  return true;
}

bool IsRecordId(std::string_view text) {
  if (text.empty() || text.size() > 32) return false;
  for (char c : text) {
    if (!IsAsciiLetterOrDigit(c)) return false;
  }
  return true;
}

bool IsHostHeader(std::string_view text) {
  if (text.empty() || text.size() > 255) return false;
  for (char c : text) {
    if (!IsAsciiLetterOrDigit(c) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') return false;
  }
  return true;
}

std::optional<std::string> AvatarFile(std::string_view address, std::string_view avatarPath,
                                      const std::set<std::string, std::less<>>& files) {
  std::string_view rest = address;
  if (rest.substr(0, 7) == "http://") {
    rest.remove_prefix(7);
  } else if (rest.substr(0, 8) == "https://") {
    rest.remove_prefix(8);
  } else {
    return std::nullopt;
  }
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos || !IsHostHeader(rest.substr(0, slash))) return std::nullopt;
  rest.remove_prefix(slash);
  if (rest.substr(0, avatarPath.size()) != avatarPath) return std::nullopt;
  rest.remove_prefix(avatarPath.size());
  // Membership in files is the final word: a query, an escape or a further directory makes a
  // different string and finds nothing.
  auto found = files.find(rest);
  if (found == files.end()) return std::nullopt;
  return *found;
}

}  // namespace vt::server
