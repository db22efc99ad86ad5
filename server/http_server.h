#pragma once
// The HTTP server under hostile clients. cpp-httplib serves each connection on one thread of its
// task queue and times out only single reads, so a client that sends a byte every few seconds,
// or simply keeps its connection open, holds a thread as long as it likes. This server keeps
// the library's request parsing and routing but runs the connections itself:
//  - a request must arrive whole within a deadline, and within half a second of its first byte
//    while other connections wait for a thread,
//  - a connection waiting for its next request gives its thread up as soon as others wait for one,
//  - one client address holds a bounded number of connections,
//  - on stop, requests still arriving get a short grace and queued connections are closed.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vt::server {

struct ConnectionLimits {
  size_t threads = 64;
  std::chrono::milliseconds requestDeadline{10000};
  int perAddress = 0;  ///< 0: no limit
  std::chrono::milliseconds shutdownGrace{2000};
};

class HttpServer final : public httplib::Server {
 public:
  explicit HttpServer(const ConnectionLimits& limits);

  /// This httplib listens with a backlog of 5, which drops connections when many clients
  /// connect at once; Linux lets a second listen() on the bound socket raise it.
  void RaiseBacklog(int backlog);

  /// Starts the grace period of requests still arriving; call before stop().
  void BeginShutdown();

  /// True while accepted connections wait for a thread and none is free.
  bool Busy() const { return waiting_.load() > idleThreads_.load(); }

 private:
  using Clock = std::chrono::steady_clock;

  bool process_and_close_socket(socket_t sock) override;
  // Waits for the first byte of a request; false when the connection should close instead.
  bool WaitForRequest(socket_t sock, bool first) const;
  bool Stopping() const;
  Clock::time_point StopDeadline() const;
  bool TakeAddressSlot(const std::string& address);
  void ReleaseAddressSlot(const std::string& address);

  ConnectionLimits limits_;
  std::atomic<size_t> waiting_{0};
  std::atomic<size_t> idleThreads_{0};
  std::atomic<int64_t> stopDeadlineTicks_{INT64_MAX};
  std::mutex addressMutex_;
  std::unordered_map<std::string, int> connectionsByAddress_;
};

}  // namespace vt::server
