/*
 * Suspends the awaiting routine until a request is done, first in timed steps and then on the
 * condition itself.
 */
#include "online/request_pacing.h"

#include "engine/net/http.h"

namespace vt {

Routine WaitPaced(const HttpRequest& request, float requestTime, float maxTime) {
  float waited = 0;
  while (!request.IsDone() && waited < maxTime) {
    co_await WaitSeconds(requestTime);
    waited += requestTime;
  }
  co_await WaitUntil([&request] { return request.IsDone(); });
}

}  // namespace vt
