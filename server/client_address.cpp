#include "server/client_address.h"

#include <arpa/inet.h>

namespace vt::server {

bool IsIpAddress(std::string_view text) {
  // The longest IPv6 literal, an IPv4 tail included, has 45 characters.
  if (text.empty() || text.size() > 45) return false;
  const std::string literal(text);
  unsigned char address[16];
  return inet_pton(AF_INET, literal.c_str(), address) == 1 || inet_pton(AF_INET6, literal.c_str(), address) == 1;
}

std::string ClientAddress(std::string_view forwardedFor, const std::string& peer, bool trustForwardedFor) {
  if (!trustForwardedFor) return peer;
  // The proxy appends the address it saw; earlier entries come from the client and prove nothing.
  const size_t comma = forwardedFor.rfind(',');
  std::string_view last = comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1);
  const size_t begin = last.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return peer;
  last = last.substr(begin, last.find_last_not_of(" \t") - begin + 1);
  return IsIpAddress(last) ? std::string(last) : peer;
}

}  // namespace vt::server
