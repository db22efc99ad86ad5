/*
 * Finds where the first HTTP request in a buffer ends. FrameRequest locates the blank line after
 * the headers, then takes the body's length from Content-Length or hands a chunked body to
 * FrameChunks. The answer is a complete length, a wait for more bytes or a refusal. No state is
 * kept between calls, so each call scans the buffer from its first byte again.
 */
#include "server/request_framing.h"

#include <cctype>
#include <limits>
#include <optional>

namespace vt::server {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeadEnd = "\r\n\r\n";
// A chunk-size line longer than this is no size.
constexpr size_t kMaxChunkLine = 64;

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts keep bytes above 127 from reaching tolower as negative values, which it does not
    // accept.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Takes bare digits: a sign, a space or an empty text gives no number. In base 16, "1a" goes to 1,
// then 1 * 16 + 10 = 26.
std::optional<size_t> ParseNumber(std::string_view text, int base) {
  if (text.empty()) return std::nullopt;
  size_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) {
      digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    } else {
      return std::nullopt;
    }
    // Tested before the multiplication, because size_t would wrap silently past its maximum.
    if (value > (std::numeric_limits<size_t>::max() - static_cast<size_t>(digit)) / static_cast<size_t>(base)) {
      return std::nullopt;
    }
    value = value * static_cast<size_t>(base) + static_cast<size_t>(digit);
  }
  return value;
}

// The last coding alone decides: "gzip, chunked" passes, "chunked, gzip" does not.
bool EndsWithChunked(std::string_view codings) {
  const size_t comma = codings.rfind(',');
  return SameName(Trim(comma == std::string_view::npos ? codings : codings.substr(comma + 1)), "chunked");
}

RequestFrame Complete(size_t length, bool bodyLeftUnread = false) {
  return RequestFrame{RequestFrame::State::Complete, length, bodyLeftUnread};
}
constexpr RequestFrame kIncomplete{};
constexpr RequestFrame kBad{RequestFrame::State::Bad, 0, false};

// Walks chunk by chunk from bodyStart. For "5", "hello", "0" and an empty line, each closed by
// CRLF, the position moves on by 3, 7, 3 and 2, so the body takes 15 bytes.
RequestFrame FrameChunks(std::string_view bytes, size_t bodyStart, size_t maxBody) {
  size_t at = bodyStart;
  size_t total = 0;
  while (true) {
    const size_t lineEnd = bytes.find(kLineEnd, at);
    if (lineEnd == std::string_view::npos) return bytes.size() - at > kMaxChunkLine ? kBad : kIncomplete;
    std::string_view line = bytes.substr(at, lineEnd - at);
    line = Trim(line.substr(0, line.find(';')));
    const auto size = ParseNumber(line, 16);
    if (!size) return kBad;
    at = lineEnd + kLineEnd.size();
    if (*size == 0) {
      // After the zero chunk comes either an empty line or trailer lines that end in one.
      if (bytes.substr(at, kLineEnd.size()) == kLineEnd) return Complete(at + kLineEnd.size());
      const size_t trailersEnd = bytes.find(kHeadEnd, at);
      if (trailersEnd == std::string_view::npos) return bytes.size() - at > kMaxRequestHead ? kBad : kIncomplete;
      return Complete(trailersEnd + kHeadEnd.size());
    }
    total += *size;
    if (total > maxBody) return Complete(bodyStart, true);
    if (bytes.size() < at + *size + kLineEnd.size()) return kIncomplete;
    if (bytes.substr(at + *size, kLineEnd.size()) != kLineEnd) return kBad;
    at += *size + kLineEnd.size();
  }
}

}  // namespace

RequestFrame FrameRequest(std::string_view bytes, size_t maxBody) {
  const size_t headEnd = bytes.find(kHeadEnd);
  if (headEnd == std::string_view::npos) return bytes.size() > kMaxRequestHead ? kBad : kIncomplete;
  if (headEnd + kHeadEnd.size() > kMaxRequestHead) return kBad;
  const size_t bodyStart = headEnd + kHeadEnd.size();

  std::optional<size_t> contentLength;
  bool chunked = false;
  // Header lines follow the request line.
  size_t at = bytes.find(kLineEnd);
  // The last header line ends at headEnd itself, which stops the loop; a request with no headers
  // starts there and skips it.
  while (at < headEnd) {
    at += kLineEnd.size();
    const size_t end = bytes.find(kLineEnd, at);
    const std::string_view line = bytes.substr(at, end - at);
    at = end;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = Trim(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    if (SameName(name, "Content-Length")) {
      const auto length = ParseNumber(value, 10);
      // Two different lengths are how requests are smuggled past a proxy.
      if (!length || (contentLength && *contentLength != *length)) return kBad;
      contentLength = length;
    } else if (SameName(name, "Transfer-Encoding")) {
      chunked = EndsWithChunked(value);
      if (!chunked) return kBad;
    }
  }
  // With both headers present, the two could disagree on where the body ends.
  if (chunked && contentLength) return kBad;
  if (chunked) return FrameChunks(bytes, bodyStart, maxBody);
  const size_t length = contentLength.value_or(0);
  if (length > maxBody) return Complete(bodyStart, true);
  // bodyStart is at most bytes.size() here, so the subtraction cannot wrap.
  if (bytes.size() - bodyStart < length) return kIncomplete;
  return Complete(bodyStart + length);
}

}  // namespace vt::server
