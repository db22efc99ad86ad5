#include "server/http_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

namespace vt::server {
namespace {

using Clock = std::chrono::steady_clock;

// Waits are cut into slices this long so that a stop or a busy server is noticed soon.
constexpr std::chrono::milliseconds kWaitSlice{20};
constexpr size_t kReadBuffer = 4096;
// A new connection is given this long for its first byte before it gives way to waiting ones.
constexpr std::chrono::milliseconds kFirstByteGrace{300};
// While connections wait for a thread, a request still arriving this long after its first byte
// is cut off: the game's requests fit in a packet or two, so only a client that holds back its
// bytes takes longer.
constexpr std::chrono::milliseconds kBusyRequestGrace{500};

Clock::time_point After(time_t sec, time_t usec) {
  return Clock::now() + std::chrono::seconds(sec) + std::chrono::microseconds(usec);
}

// Polls `sock` for `events` until `until`, or until `giveUp` says so after a slice without
// them; true when it is ready.
bool WaitFor(int sock, short events, Clock::time_point until, const std::function<bool()>& giveUp) {
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{sock, events, 0};
    const int ready = ::poll(&fd, 1, static_cast<int>(std::min(left, kWaitSlice).count()) + 1);
    if (ready > 0) return true;
    if ((ready < 0 && errno != EINTR) || (giveUp && giveUp())) return false;
  }
}

std::string AddressText(const sockaddr_storage& address, socklen_t length, int& port) {
  char host[NI_MAXHOST] = "";
  char service[NI_MAXSERV] = "";
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
                  NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    port = 0;
    return "";
  }
  port = std::atoi(service);
  return host;
}

std::string PeerAddress(int sock, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "";
  return AddressText(address, length, port);
}

// A socket stream whose reads end at the deadline of the request being read, sooner when other
// connections wait for a thread, and at the end of the grace period once the server stops. Each
// read and write also keeps the library's own timeouts, so that a stalled client is noticed as
// before.
class DeadlineStream final : public httplib::Stream {
 public:
  DeadlineStream(int sock, time_t readSec, time_t readUsec, time_t writeSec, time_t writeUsec,
                 std::function<Clock::time_point()> stopDeadline, std::function<bool()> busy)
      : sock_(sock),
        readSec_(readSec),
        readUsec_(readUsec),
        writeSec_(writeSec),
        writeUsec_(writeUsec),
        stopDeadline_(std::move(stopDeadline)),
        busy_(std::move(busy)) {}

  void BeginRequest(Clock::time_point firstByte, Clock::time_point deadline) {
    firstByte_ = firstByte;
    requestDeadline_ = deadline;
  }

  /// Bytes of the next request read along with the last one.
  bool Buffered() const { return begin_ < end_; }

  bool is_readable() const override { return Buffered() || WaitReadable(); }
  bool is_writable() const override { return WaitFor(sock_, POLLOUT, After(writeSec_, writeUsec_), {}); }

  ssize_t read(char* ptr, size_t size) override {
    if (begin_ == end_) {
      if (!WaitReadable()) return -1;
      ssize_t received;
      do {
        received = ::recv(sock_, buffer_, sizeof buffer_, 0);
      } while (received < 0 && errno == EINTR);
      if (received <= 0) return received;
      begin_ = 0;
      end_ = static_cast<size_t>(received);
    }
    const size_t n = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_ + begin_, n);
    begin_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t sent;
    do {
      sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { ip = PeerAddress(sock_, port); }

  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip.clear();
    port = 0;
    if (getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = AddressText(address, length, port);
  }

  socket_t socket() const override { return sock_; }

 private:
  bool WaitReadable() const {
    const auto until = std::min({After(readSec_, readUsec_), requestDeadline_, stopDeadline_()});
    return WaitFor(sock_, POLLIN, until, [this] { return Clock::now() - firstByte_ > kBusyRequestGrace && busy_(); });
  }

  int sock_;
  time_t readSec_, readUsec_, writeSec_, writeUsec_;
  std::function<Clock::time_point()> stopDeadline_;
  std::function<bool()> busy_;
  Clock::time_point firstByte_ = Clock::now();
  Clock::time_point requestDeadline_ = Clock::time_point::max();
  char buffer_[kReadBuffer];
  size_t begin_ = 0;
  size_t end_ = 0;
};

// The library's thread pool, counting the connections that wait for a thread and the threads
// that wait for a connection.
class CountingQueue final : public httplib::TaskQueue {
 public:
  CountingQueue(size_t threads, std::atomic<size_t>& waiting, std::atomic<size_t>& idle)
      : waiting_(waiting), idle_(idle) {
    for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
  }

  void enqueue(std::function<void()> job) override {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      ++waiting_;
    }
    ready_.notify_one();
  }

  // Runs the jobs still queued, then joins the threads.
  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (auto& thread : threads_) thread.join();
  }

 private:
  void Work() {
    while (true) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        ++idle_;
        ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        --waiting_;
      }
      job();
    }
  }

  std::atomic<size_t>& waiting_;
  std::atomic<size_t>& idle_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

HttpServer::HttpServer(const ConnectionLimits& limits) : limits_(limits) {
  const size_t threads = std::max<size_t>(1, limits_.threads);
  new_task_queue = [this, threads] { return new CountingQueue(threads, waiting_, idleThreads_); };
}

void HttpServer::RaiseBacklog(int backlog) { ::listen(svr_sock_, backlog); }

void HttpServer::BeginShutdown() {
  const auto deadline = Clock::now() + limits_.shutdownGrace;
  stopDeadlineTicks_ = deadline.time_since_epoch().count();
}

bool HttpServer::Stopping() const { return stopDeadlineTicks_.load() != INT64_MAX || svr_sock_ == INVALID_SOCKET; }

HttpServer::Clock::time_point HttpServer::StopDeadline() const {
  const int64_t ticks = stopDeadlineTicks_.load();
  if (ticks == INT64_MAX) return Clock::time_point::max();
  return Clock::time_point(Clock::duration(ticks));
}

bool HttpServer::TakeAddressSlot(const std::string& address) {
  if (limits_.perAddress <= 0) return true;
  std::lock_guard lock(addressMutex_);
  int& open = connectionsByAddress_[address];
  if (open >= limits_.perAddress) {
    if (open == 0) connectionsByAddress_.erase(address);
    return false;
  }
  ++open;
  return true;
}

void HttpServer::ReleaseAddressSlot(const std::string& address) {
  if (limits_.perAddress <= 0) return;
  std::lock_guard lock(addressMutex_);
  const auto found = connectionsByAddress_.find(address);
  if (found != connectionsByAddress_.end() && --found->second <= 0) connectionsByAddress_.erase(found);
}

bool HttpServer::WaitForRequest(socket_t sock, bool first) const {
  const auto start = Clock::now();
  if (first) {
    // The connection was accepted for this request; it gives way only when it keeps us waiting.
    const auto until = std::min(start + std::chrono::seconds(read_timeout_sec_) +
                                    std::chrono::microseconds(read_timeout_usec_),
                                start + limits_.requestDeadline);
    return WaitFor(sock, POLLIN, until,
                   [&] { return Stopping() || (Busy() && Clock::now() - start > kFirstByteGrace); });
  }
  return WaitFor(sock, POLLIN, start + std::chrono::seconds(keep_alive_timeout_sec_),
                 [this] { return Stopping() || Busy(); });
}

bool HttpServer::process_and_close_socket(socket_t sock) {
  const auto accepted = Clock::now();
  int port = 0;
  const std::string peer = PeerAddress(sock, port);
  bool served = false;
  if (!Stopping() && TakeAddressSlot(peer)) {
    DeadlineStream stream(sock, read_timeout_sec_, read_timeout_usec_, write_timeout_sec_, write_timeout_usec_,
                          [this] { return StopDeadline(); }, [this] { return Busy(); });
    bool first = true;
    for (size_t left = keep_alive_max_count_; left > 0 && (stream.Buffered() || WaitForRequest(sock, first));
         --left) {
      // A first request's deadline counts from the accept, a later one's from its first byte.
      const auto firstByte = Clock::now();
      stream.BeginRequest(firstByte, (first ? accepted : firstByte) + limits_.requestDeadline);
      first = false;
      const bool closeAfter = left == 1 || Stopping();
      bool closed = false;
      served = process_request(stream, closeAfter, closed, nullptr);
      if (!served || closed || closeAfter) break;
    }
    ReleaseAddressSlot(peer);
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return served;
}

}  // namespace vt::server
