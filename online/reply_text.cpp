/*
 * Cuts replies into lines and checks or cleans single values from them. The lines are views into
 * the reply, so its text must outlive them. Names alone are rebuilt, character by character.
 */
#include "online/reply_text.h"

#include "engine/base/strings.h"

namespace vt {

std::vector<std::string_view> ReplyLines(std::string_view reply) {
  std::vector<std::string_view> lines;
  while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.remove_suffix(1);
  if (reply == "null") return lines;
  std::size_t start = 0;
  // A start equal to the size yields one last empty line, which is dropped; an empty reply ends
  // the same way.
  while (start <= reply.size()) {
    std::size_t end = reply.find('\n', start);
    if (end == std::string_view::npos) end = reply.size();
    std::string_view line = reply.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool IsAcknowledged(std::string_view reply) { return reply == "Done"; }

std::optional<long long> ParseDecimal(std::string_view text, long long min, long long max) {
  long long value = 0;
  if (!ParseInt(text, value) || value < min || value > max) return std::nullopt;
  return value;
}

bool IsWebAddress(std::string_view url) {
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 127) return false;
  std::string_view rest;
  if (StartsWith(url, "http://")) rest = url.substr(7);
  else if (StartsWith(url, "https://")) rest = url.substr(8);
  else return false;
  return !rest.empty() && rest.front() != '/' && rest.front() != '@';
}

std::string PlainName(std::string_view text) {
  std::string out;
  std::size_t kept = 0;
  std::size_t i = 0;
  while (i < text.size() && kept < kMaxNameLength) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the sequence length: E2 shifted right by 4 is 14, so
    // three bytes. A stray continuation byte such as 80 gives 0 and is dropped.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    bool whole = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(text[i + k]) >> 6) == 2;
    if (!whole) {
      // A broken sequence is dropped one byte at a time.
      ++i;
      continue;
    }
    const bool control = length == 1 && (lead < ' ' || lead == 127);
    // C1 controls are U+0080..U+009F: C2 80..C2 9F.
    const bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (!control && !c1 && text[i] != '<' && text[i] != '>') {
      out.append(text.substr(i, length));
      ++kept;
    }
    i += length;
  }
  // Trimmed after the limit was applied, so leading blanks use up places among the kept
  // characters.
  out = Trim(out);
  return out.empty() ? "Null" : out;
}

}  // namespace vt
