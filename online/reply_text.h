#pragma once
// Reading the web service's plain-text replies: lines, acknowledgements, numbers, the names
// and addresses it hands back. Everything here treats a reply as untrusted text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

/// Characters (code points) of a name from the service that are drawn; the service keeps 24.
inline constexpr std::size_t kMaxNameLength = 24;

/// The non-empty lines of a reply, trailing line feeds and carriage returns removed. A reply
/// that is exactly "null", or empty, has none.
std::vector<std::string_view> ReplyLines(std::string_view reply);
/// Whether a write was acknowledged: the reply is exactly "Done".
bool IsAcknowledged(std::string_view reply);
/// A decimal integer within [min, max]: an optional "-" and digits, nothing else. "-5" reads -5.
std::optional<long long> ParseDecimal(std::string_view text, long long min, long long max);
/// An address the game may fetch or open: "http://" or "https://" followed by a host, with no
/// blank or control character anywhere.
bool IsWebAddress(std::string_view url);
/// A name as plain text: no rich-text tags ("<" and ">" go), no control characters, no broken
/// UTF-8, at most kMaxNameLength characters; "Null" when nothing is left.
std::string PlainName(std::string_view text);

}  // namespace vt
