#pragma once
// Decoding of URL-encoded form bodies and the strict readers for the values the game sends.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vt::server {

class Form {
 public:
  /// Empty when the body is not a well-formed form: a bad "%" escape, a field named twice or
  /// more fields than any request of the game carries.
  static std::optional<Form> Parse(std::string_view body);

  /// The decoded value, or null when the field is absent.
  const std::string* Get(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

/// Decimal integer: an optional "-" and 1 or more digits, nothing else. Values beyond the int64
/// range saturate (the caller clamps them anyway).
std::optional<int64_t> ParseInteger(std::string_view text);

/// Scores and thresholds are kept in [0, 2^31 - 1]: the game reads them back as 32-bit integers.
constexpr int64_t kMaxScore = 2147483647;
int64_t ClampScore(int64_t value);

/// Display names are shown as rich text and sit inside ";"-separated rows: control characters,
/// line breaks, bidi controls, invisible format characters (zero-width spaces and joiners, the
/// byte order mark, ...), ";", ",", "<" and ">" are removed, invalid UTF-8 is dropped, surrounding spaces are
/// trimmed and the result is cut to kMaxNameLength code points. An empty result reads "Null".
constexpr size_t kMaxNameLength = 24;
std::string CleanName(std::string_view text);

/// Two capital letters, or "Null".
bool IsCountryCode(std::string_view text);

/// The platform's device identifier: 1 to 128 of letters, digits, ".", "_", ":" and "-".
bool IsDeviceId(std::string_view text);

/// Record identifiers handed out by this server: 1 to 32 letters and digits.
bool IsRecordId(std::string_view text);

/// The picture file an avatar address points at, when the address is "http(s)://HOST" + avatarPath
/// + one of `files` exactly (no query, no fragment, no escapes). Only the file is kept: replies
/// write the address again with this server's own host.
std::optional<std::string> AvatarFile(std::string_view address, std::string_view avatarPath,
                                      const std::set<std::string, std::less<>>& files);

/// A host name as it may appear in a Host header: letters, digits, ".", "-", ":", "[" and "]".
bool IsHostHeader(std::string_view text);

}  // namespace vt::server
