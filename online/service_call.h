#pragma once
// One exchange with the game's web service, awaited the way every request of the game is:
// polled every requestTime seconds for up to maxTime seconds, then awaited until the
// transfer's hard time limit, after which a stalled request ends as a failure.

#include "engine/net/http.h"
#include "engine/time/routine.h"

#include <string>

namespace vt {

/// Seconds a request may take from start to its last byte, connecting included.
inline constexpr int kServiceTimeLimit = 15;
/// Seconds to connect.
inline constexpr int kServiceConnectLimit = 5;
/// Bytes: the largest reply read. The boards hold at most a few dozen rows.
inline constexpr std::size_t kServiceMaxReply = 256u << 10;

struct ServiceReply {
  /// The reply text; empty after a failure.
  std::string text;
  /// Empty when the service answered with status 200; otherwise what went wrong.
  std::string error;
  bool ok() const { return error.empty(); }
};

/// Posts the fields (in order) to the address and fills `out` once the exchange is over, at
/// the latest `timeLimit` seconds after it started. `out` must outlive the routine.
Routine PostService(std::string url, HttpRequest::Fields fields, ServiceReply& out,
                    int timeLimit = kServiceTimeLimit);

}  // namespace vt
