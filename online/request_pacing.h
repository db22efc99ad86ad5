#pragma once
// How every request of the game's web service is waited for: polled every requestTime
// seconds for up to maxTime seconds of polling, then awaited without a further limit.

#include "engine/time/routine.h"

namespace vt {

class HttpRequest;

/// Ends when the request is done. The request must outlive the wait.
Routine WaitPaced(const HttpRequest& request, float requestTime, float maxTime);

}  // namespace vt
