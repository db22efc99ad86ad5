#pragma once
// The HTTP server under hostile clients. cpp-httplib serves each connection on one thread and
// times out only single reads, so a client that sends a byte every few seconds, or reads its
// reply as slowly, holds a thread as long as it likes. This server keeps the library's request
// parsing, routing and replies, but its connections are run by event loops
// (server/connection_loop) that hand a worker only whole requests and write the replies
// themselves; the library's accept loop only passes the sockets on, to each loop in turn.

#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/connection_loop.h"

namespace vt::server {

struct ConnectionLimits {
  size_t threads = 64;
  std::chrono::milliseconds requestDeadline{10000};
  int perAddress = 0;  ///< 0: no limit
  std::chrono::milliseconds shutdownGrace{2000};
  /// Whole requests waiting for a thread; more are answered 503 at once.
  size_t queueDepth = 256;
  /// A request that waited this long for a thread is answered 503.
  std::chrono::milliseconds queueWait{1000};
};

class HttpServer final : public httplib::Server {
 public:
  /// The body of the 503 reply to a request that found no thread in time, from `peer`; called
  /// on the loop's or a worker's thread, must not throw.
  using OverloadBody =
      std::function<std::string(std::string_view method, std::string_view path, const std::string& peer)>;

  HttpServer(const ConnectionLimits& limits, OverloadBody overloadBody);
  ~HttpServer() override;

  /// This httplib listens with a backlog of 5, which drops connections when many clients
  /// connect at once; Linux lets a second listen() on the bound socket raise it.
  void RaiseBacklog(int backlog);

  /// Starts the grace period of requests still arriving; call before stop().
  void BeginShutdown();

 private:
  using Clock = std::chrono::steady_clock;
  class Handover;

  bool process_and_close_socket(socket_t sock) override;
  ReplyBytes Serve(const Exchange& exchange);
  std::string Overloaded(const Exchange& exchange) const;
  void StartLoops();
  void FinishLoops();

  ConnectionLimits limits_;
  OverloadBody overloadBody_;
  AddressSlots addresses_;
  std::mutex loopMutex_;
  // Started and finished by the accept loop's thread, which alone hands sockets to them.
  std::vector<std::unique_ptr<ConnectionLoop>> loops_;
  size_t nextLoop_ = 0;
  Clock::time_point stopDeadline_ = Clock::time_point::max();
};

}  // namespace vt::server
