#pragma once
// The connections of the HTTP server, run by one event loop: it adopts accepted sockets, reads
// each request whole before a worker sees it, writes the replies and enforces every deadline.
// A worker thread therefore only ever waits for the database, never for a client, so clients
// that send or read slowly cost a socket and a buffer but hold up nobody else.
//  - a request must arrive whole within a deadline; a slower client is disconnected,
//  - complete requests wait in a bounded queue; one that cannot be served in time is answered
//    503 at once,
//  - a reply must be read within a deadline that grows with its size,
//  - one client address holds a bounded number of connections, and at the open-file limit the
//    longest idle kept-alive connection gives way to a new one,
//  - on stop, idle connections close at once, and requests still arriving and replies still
//    being read get a grace; requests being served are finished.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace vt::server {

/// Open connections per client address, counted across the loops of one server.
class AddressSlots {
 public:
  /// 0: no limit.
  explicit AddressSlots(int perAddress) : perAddress_(perAddress) {}
  /// False when `address` holds its limit already.
  bool Take(const std::string& address);
  void Release(const std::string& address);

 private:
  const int perAddress_;
  std::mutex mutex_;
  std::unordered_map<std::string, int> open_;
};

struct ConnectionLoopDef {
  /// Threads that serve complete requests; at least 1.
  size_t workers = 64;
  /// A request must arrive whole within this time of its connection (first request) or of its
  /// first byte (later ones).
  std::chrono::milliseconds requestDeadline{10000};
  /// A kept-alive connection with no request under way closes after this long.
  std::chrono::milliseconds keepAliveIdle{5000};
  /// Requests served on one connection; the last one's reply closes it. At least 1.
  size_t keepAliveRequests = 1000;
  /// Bytes; a body declared longer is not read, and the connection closes after the reply.
  size_t maxBody = 4096;
  /// Complete requests that may wait for a worker; more are answered 503 at once.
  size_t queueDepth = 256;
  /// A queued request that waited this long for a worker is answered 503 instead.
  std::chrono::milliseconds queueWait{1000};
  /// A reply must be read whole within this time plus a second for every `replyRate` bytes;
  /// a client that reads slower is disconnected.
  std::chrono::milliseconds replyDeadline{10000};
  /// Bytes per second; at least 1.
  size_t replyRate = 16 * 1024;
  /// Open connections at most; 0: as many as the open-file limit leaves (OpenFileShare).
  size_t maxConnections = 0;
};

/// One whole request as it came from the client.
struct Exchange {
  std::string request;
  std::string peer;
  int peerPort = 0;
  std::string local;
  int localPort = 0;
  /// The reply must close the connection.
  bool last = false;
};

/// The bytes of one reply; `close` ends the connection once they are sent.
struct ReplyBytes {
  std::string bytes;
  bool close = false;
};

class ConnectionLoop {
 public:
  using Clock = std::chrono::steady_clock;
  /// Serves one request on a worker thread; must not throw.
  using Serve = std::function<ReplyBytes(const Exchange&)>;
  /// The 503 reply to a request that found no worker in time; must not throw.
  using Overloaded = std::function<std::string(const Exchange&)>;

  /// `addresses` must outlive the loop.
  ConnectionLoop(const ConnectionLoopDef& def, AddressSlots& addresses, Serve serve, Overloaded overloaded);
  ~ConnectionLoop();
  ConnectionLoop(const ConnectionLoop&) = delete;
  ConnectionLoop& operator=(const ConnectionLoop&) = delete;

  /// Takes over an accepted socket; safe from any thread.
  void Adopt(int fd);
  /// Accepts no more connections: idle ones close now, requests still arriving get until
  /// `graceEnd`, replies under way are finished. Safe from any thread.
  void BeginShutdown(Clock::time_point graceEnd);
  /// Waits until every connection has closed, then stops the threads. Call after BeginShutdown.
  void Finish();

  /// Connections the open-file limit leaves room for, after a reserve for the database and the
  /// logs, shared by `loops` loops.
  static size_t OpenFileShare(size_t loops);

 private:
  struct Connection;
  struct Job {
    uint64_t id;
    Exchange exchange;
    Clock::time_point queued;
  };
  struct Done {
    uint64_t id;
    ReplyBytes reply;
  };

  void Loop();
  void Work();
  void Wake();
  void TakeAdopted();
  void TakeDone();
  void Open(int fd);
  void OnEvent(uint64_t id, uint32_t events);
  void Read(Connection& c);
  void Dispatch(Connection& c);
  void Answer(Connection& c, ReplyBytes reply);
  void Write(Connection& c);
  void Sweep(Clock::time_point now);
  void Watch(Connection& c, uint32_t events);
  void Close(uint64_t id);
  bool EvictIdle();

  const ConnectionLoopDef def_;
  AddressSlots& addresses_;
  const Serve serve_;
  const Overloaded overloaded_;
  const size_t maxConnections_;
  int epoll_ = -1;
  int wake_ = -1;

  std::mutex mutex_;  // guards the fields down to queueReady_
  std::vector<int> adopted_;
  std::vector<Done> done_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  bool finished_ = false;
  Clock::time_point graceEnd_ = Clock::time_point::max();
  std::condition_variable queueReady_;

  // Owned by the loop thread.
  std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections_;
  uint64_t nextId_ = 1;

  std::thread loop_;
  std::vector<std::thread> workers_;
};

}  // namespace vt::server
