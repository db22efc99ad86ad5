/*
 * Splits, joins, trims and compares text, and converts numbers to and from text. The functions
 * keep no state and return new strings rather than views, so results outlive their input. The
 * number conversions rest on to_chars and from_chars, which ignore the process locale, so a
 * decimal comma setting can't change what is read or written.
 */
#include "engine/base/strings.h"

#include <charconv>
#include <cstdio>

namespace vt {

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      // The rest after the last separator is added even when empty, so "a;" gives {"a", ""}.
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

// substr shortens the count to what is there, so a text shorter than the prefix compares unequal
// instead of reading past its end.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The size test comes first because the subtraction would wrap around for a suffix longer than
  // the text.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string Trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  // b and e close in from both ends without crossing; for text of nothing but spaces they meet and
  // the result is empty.
  std::size_t b = 0, e = text.size();
  while (b < e && isSpace(text[b])) ++b;
  while (e > b && isSpace(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::string TrimEnd(std::string_view text, char c) {
  std::size_t e = text.size();
  while (e > 0 && text[e - 1] == c) --e;
  return std::string(text.substr(0, e));
}

bool ParseInt(std::string_view text, long long& out) {
  if (text.empty()) return false;
  const char* b = text.data();
  const char* e = b + text.size();
  if (*b == '+') return false;
  auto [p, ec] = std::from_chars(b, e, out);
  // Parsing must reach the end, so "12x" fails; out may already hold 12 by then, so use it only
  // when the result is true.
  return ec == std::errc() && p == e;
}

bool ParseFloat(std::string_view text, double& out) {
  if (text.empty()) return false;
  const char* b = text.data();
  const char* e = b + text.size();
  // Plain notation is tried first. For "1e5" it stops at the 'e', and the general pass below then
  // reads the whole text.
  auto [p, ec] = std::from_chars(b, e, out, std::chars_format::fixed);
  if (ec == std::errc() && p == e) return true;
  auto [p2, ec2] = std::from_chars(b, e, out, std::chars_format::general);
  return ec2 == std::errc() && p2 == e;
}

std::string FormatFloat(double value) {
  // The shortest form of a double is far below 64 characters, so the "0" fallback is only a guard.
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

}  // namespace vt
