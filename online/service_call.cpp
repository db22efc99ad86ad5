/*
 * Posts one form and turns its outcome into either reply text or an error, so callers need only
 * test ok().
 */
#include "online/service_call.h"

#include "core/modules.h"
#include "online/request_pacing.h"

#include <algorithm>

namespace vt {

Routine PostService(std::string url, HttpRequest::Fields fields, ServiceReply& out, int timeLimit) {
  // A time limit below kServiceConnectLimit shortens connecting too: with 3 seconds, both limits
  // are 3.
  const HttpRequestDef def{.connectTimeout = std::min(kServiceConnectLimit, timeLimit),
                           .totalTimeout = timeLimit,
                           .maxReplyBytes = kServiceMaxReply};
  if (Modules.ServiceOff()) {
    out = {{}, "the game plays without the web service"};
    co_return;
  }
  const std::shared_ptr<HttpRequest> request = HttpRequest::PostForm(url, fields, def);
  co_await WaitPaced(*request, ModulesClass::requestTime, ModulesClass::maxTime);
  // Clears what an earlier exchange left in out, so a failure carries no old text.
  out = {};
  if (!request->error().empty()) out.error = request->error();
  else if (request->statusCode() != 200) out.error = "HTTP " + std::to_string(request->statusCode());
  else out.text = request->text();
}

}  // namespace vt
