#pragma once
// The address a request is counted and logged under.

#include <string>
#include <string_view>

namespace vt::server {

/// True for a plain IPv4 or IPv6 address literal (no port, brackets or zone).
bool IsIpAddress(std::string_view text);

/// The client's address: `peer`, or behind a trusted proxy (`trustForwardedFor`) the last entry
/// of the X-Forwarded-For value, the one that proxy appended. An entry that is not an address
/// literal gives `peer`: it would otherwise reach the log and the rate limiter as the client wrote it.
std::string ClientAddress(std::string_view forwardedFor, const std::string& peer, bool trustForwardedFor);

}  // namespace vt::server
