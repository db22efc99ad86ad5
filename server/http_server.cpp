/*
 * Connects the library's server to the event loops that run the connections. When listening
 * starts, the library asks new_task_queue for a queue; creating the Handover starts the loops, and
 * each accepted socket then goes through process_and_close_socket to the next loop in turn. A loop
 * calls back with a request in memory: Serve runs the library's routing on it, and Overloaded
 * builds the 503 reply. On the way down BeginShutdown sets a common deadline and FinishLoops waits
 * for the loops; loopMutex_ guards the list and that deadline between the two.
 */
#include "server/http_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

namespace vt::server {
namespace {

// A whole request read by the event loop, and the reply the library writes, in memory.
class ExchangeStream final : public httplib::Stream {
 public:
  // Keeps a reference, so the exchange must outlive the stream; in Serve both last for the one
  // call.
  explicit ExchangeStream(const Exchange& exchange) : exchange_(exchange) {}

  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }

  ssize_t read(char* ptr, size_t size) override {
    // At the end of the request n is 0, which the library takes as the end of the stream, so
    // reading never waits for more bytes.
    const size_t n = std::min(size, exchange_.request.size() - at_);
    std::memcpy(ptr, exchange_.request.data() + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    reply_.append(ptr, size);
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = exchange_.peer;
    port = exchange_.peerPort;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = exchange_.local;
    port = exchange_.localPort;
  }
  socket_t socket() const override { return INVALID_SOCKET; }

  std::string TakeReply() { return std::move(reply_); }

 private:
  const Exchange& exchange_;
  size_t at_ = 0;
  std::string reply_;
};

// Loops share the connections, at most this many and one for every two cores; each has its
// share of the threads and of the queue.
constexpr size_t kMaxLoops = 4;

// Rounds up so that no loop is left without a share: 10 threads over 4 loops give 3 each, 12 in
// all. b must not be 0.
size_t CeilDiv(size_t a, size_t b) { return (a + b - 1) / b; }

// The method and the path of a request line ("POST /path?query HTTP/1.1").
std::pair<std::string_view, std::string_view> MethodAndPath(std::string_view request) {
  // "POST /a?b HTTP/1.1" gives "POST" and "/a"; text without a space gives two empty views. The
  // views point into request and must not outlive it.
  const size_t start = request.find(' ');
  if (start == std::string_view::npos) return {};
  const size_t end = request.find_first_of(" ?\r\n", start + 1);
  return {request.substr(0, start),
          request.substr(start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1)};
}

}  // namespace

// The library's accept loop hands each accepted socket to a task queue; this one passes it
// straight to an event loop, and its shutdown waits for the loops to finish.
class HttpServer::Handover final : public httplib::TaskQueue {
 public:
  explicit Handover(HttpServer& server) : server_(server) { server_.StartLoops(); }
  // The job runs at once on the accept loop's thread, so process_and_close_socket can use loops_
  // without the lock.
  void enqueue(std::function<void()> job) override { job(); }
  void shutdown() override { server_.FinishLoops(); }

 private:
  HttpServer& server_;
};

HttpServer::HttpServer(const ConnectionLimits& limits, OverloadBody overloadBody)
    : limits_(limits), overloadBody_(std::move(overloadBody)), addresses_(limits.perAddress) {
  new_task_queue = [this] { return new Handover(*this); };
}

// The loops' callbacks use this object, so they have to be finished before its members go. After a
// normal shutdown the list is already empty and this does nothing.
HttpServer::~HttpServer() { FinishLoops(); }

void HttpServer::RaiseBacklog(int backlog) { ::listen(svr_sock_, backlog); }

void HttpServer::StartLoops() {
  std::lock_guard lock(loopMutex_);
  const size_t threads = std::max<size_t>(1, limits_.threads);
  // hardware_concurrency may return 0, which the lower bound turns into one loop. With 8 cores and
  // 64 threads there are 4 loops of 16 threads; with 2 threads there are at most 2 loops.
  const size_t loops = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, std::min(kMaxLoops, threads));
  ConnectionLoopDef def;
  def.workers = CeilDiv(threads, loops);
  def.requestDeadline = limits_.requestDeadline;
  def.keepAliveIdle = std::chrono::seconds(keep_alive_timeout_sec_);
  def.keepAliveRequests = std::max<size_t>(1, keep_alive_max_count_);
  def.maxBody = payload_max_length_;
  def.queueDepth = CeilDiv(limits_.queueDepth, loops);
  def.queueWait = limits_.queueWait;
  def.maxConnections = ConnectionLoop::OpenFileShare(loops);
  for (size_t i = 0; i < loops; ++i) {
    loops_.push_back(std::make_unique<ConnectionLoop>(
        def, addresses_, [this](const Exchange& exchange) { return Serve(exchange); },
        [this](const Exchange& exchange) { return Overloaded(exchange); }));
    // A stop asked for before the loops existed still applies.
    if (stopDeadline_ != Clock::time_point::max()) loops_.back()->BeginShutdown(stopDeadline_);
  }
}

void HttpServer::FinishLoops() {
  std::vector<std::unique_ptr<ConnectionLoop>> loops;
  {
    std::lock_guard lock(loopMutex_);
    loops.swap(loops_);
    // Every loop is told to stop before any is waited for, so their grace periods overlap. The
    // earlier deadline wins if a stop was already asked for.
    for (auto& loop : loops) loop->BeginShutdown(std::min(stopDeadline_, Clock::now() + limits_.shutdownGrace));
  }
  // Waiting happens outside the lock, so a BeginShutdown from another thread is not held up.
  for (auto& loop : loops) loop->Finish();
}

void HttpServer::BeginShutdown() {
  std::lock_guard lock(loopMutex_);
  stopDeadline_ = Clock::now() + limits_.shutdownGrace;
  for (auto& loop : loops_) loop->BeginShutdown(stopDeadline_);
}

bool HttpServer::process_and_close_socket(socket_t sock) {
  if (loops_.empty()) {
    ::close(sock);
    return false;
  }
  loops_[nextLoop_++ % loops_.size()]->Adopt(sock);
  return true;
}

ReplyBytes HttpServer::Serve(const Exchange& exchange) {
  ExchangeStream stream(exchange);
  bool closed = false;
  const bool served = process_request(stream, exchange.last, closed, nullptr);
  // The connection closes after this reply if the loop marked the request as the last, the library
  // asked for it, or the request could not be processed.
  return {stream.TakeReply(), exchange.last || closed || !served};
}

std::string HttpServer::Overloaded(const Exchange& exchange) const {
  const auto [method, path] = MethodAndPath(exchange.request);
  // An unset overloadBody_ gives an empty body, still with a correct Content-Length of 0.
  const std::string body = overloadBody_ ? overloadBody_(method, path, exchange.peer) : std::string();
  return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nRetry-After: 1\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace vt::server
