#include "server/connection_loop.h"

#include <fcntl.h>
#include <netdb.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "server/request_framing.h"

namespace vt::server {
namespace {

using Clock = ConnectionLoop::Clock;
using namespace std::chrono_literals;

// Deadlines are checked this often.
constexpr auto kTick = 20ms;
constexpr int kEventsPerWait = 256;
constexpr size_t kReadChunk = 16384;
constexpr int kReadsPerEvent = 4;
// After the last reply of a connection its client gets this long to close before we do; closing
// with its unread bytes still queued would reset the connection and could lose the reply.
constexpr auto kCloseGrace = 500ms;
// Files kept free for the database, the logs and the listening socket.
constexpr rlim_t kReservedFiles = 256;
constexpr size_t kMinConnections = 16;
// The id of the wake-up descriptor in the event set; connections count from 1.
constexpr uint64_t kWakeId = 0;
constexpr uint32_t kReadEvents = EPOLLIN | EPOLLRDHUP;

constexpr std::string_view kBadRequest =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr std::string_view kInternalError =
    "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";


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

}  // namespace

bool AddressSlots::Take(const std::string& address) {
  if (perAddress_ <= 0) return true;
  std::lock_guard lock(mutex_);
  int& open = open_[address];
  if (open >= perAddress_) return false;
  ++open;
  return true;
}

void AddressSlots::Release(const std::string& address) {
  if (perAddress_ <= 0) return;
  std::lock_guard lock(mutex_);
  const auto found = open_.find(address);
  if (found != open_.end() && --found->second <= 0) open_.erase(found);
}

size_t ConnectionLoop::OpenFileShare(size_t loops) {
  rlimit files{};
  size_t total = 65536;
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
    total = files.rlim_cur > kReservedFiles ? files.rlim_cur - kReservedFiles : 0;
  }
  return std::max<size_t>(kMinConnections, total / std::max<size_t>(1, loops));
}

struct ConnectionLoop::Connection {
  enum class State { Reading, Serving, Writing, Closing };
  uint64_t id = 0;
  int fd = -1;
  std::string peer;
  int peerPort = 0;
  std::string local;
  int localPort = 0;
  State state = State::Reading;
  std::string in;
  std::string out;
  size_t sent = 0;
  bool closeAfter = false;
  // The client closed its side after its last request.
  bool ended = false;
  // The events the socket is armed for; each arming reports once (EPOLLONESHOT), so a socket
  // whose request is being served, or whose event is being handled, is armed for none.
  uint32_t armed = 0;
  size_t served = 0;
  Clock::time_point deadline;
  Clock::time_point idleSince;

  bool Idle() const { return state == State::Reading && served > 0 && in.empty(); }
};

ConnectionLoop::ConnectionLoop(const ConnectionLoopDef& def, AddressSlots& addresses, Serve serve,
                               Overloaded overloaded)
    : def_(def),
      addresses_(addresses),
      serve_(std::move(serve)),
      overloaded_(std::move(overloaded)),
      maxConnections_(def.maxConnections > 0 ? def.maxConnections : OpenFileShare(1)) {
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u64 = kWakeId;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
  loop_ = std::thread([this] { Loop(); });
  for (size_t i = 0; i < std::max<size_t>(1, def_.workers); ++i) workers_.emplace_back([this] { Work(); });
}

ConnectionLoop::~ConnectionLoop() {
  BeginShutdown(Clock::now());
  Finish();
  ::close(wake_);
  ::close(epoll_);
}

void ConnectionLoop::Adopt(int fd) {
  {
    std::lock_guard lock(mutex_);
    adopted_.push_back(fd);
  }
  Wake();
}

void ConnectionLoop::BeginShutdown(Clock::time_point graceEnd) {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    graceEnd_ = std::min(graceEnd_, graceEnd);
  }
  Wake();
}

void ConnectionLoop::Finish() {
  if (loop_.joinable()) loop_.join();
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  queueReady_.notify_all();
  for (auto& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
}

void ConnectionLoop::Wake() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
}

void ConnectionLoop::Loop() {
  epoll_event events[kEventsPerWait];
  auto nextSweep = Clock::now();
  while (true) {
    const int ready = epoll_wait(epoll_, events, kEventsPerWait, static_cast<int>(kTick.count()));
    for (int i = 0; i < ready; ++i) {
      if (events[i].data.u64 == kWakeId) {
        uint64_t count;
        [[maybe_unused]] const ssize_t got = ::read(wake_, &count, sizeof count);
      } else {
        OnEvent(events[i].data.u64, events[i].events);
      }
    }
    TakeAdopted();
    TakeDone();
    const auto now = Clock::now();
    if (now >= nextSweep) {
      Sweep(now);
      nextSweep = now + kTick;
    }
    std::lock_guard lock(mutex_);
    if (stopping_ && adopted_.empty() && connections_.empty()) return;
  }
}

void ConnectionLoop::Work() {
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      queueReady_.wait(lock, [this] { return finished_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    ReplyBytes reply;
    try {
      if (Clock::now() - job.queued > def_.queueWait) {
        reply = {overloaded_(job.exchange), true};
      } else {
        reply = serve_(job.exchange);
      }
    } catch (...) {
      reply = {std::string(kInternalError), true};
    }
    {
      std::lock_guard lock(mutex_);
      done_.push_back({job.id, std::move(reply)});
    }
    Wake();
  }
}

void ConnectionLoop::TakeAdopted() {
  std::vector<int> adopted;
  {
    std::lock_guard lock(mutex_);
    adopted.swap(adopted_);
  }
  for (int fd : adopted) Open(fd);
}

void ConnectionLoop::TakeDone() {
  std::vector<Done> done;
  bool stopping;
  {
    std::lock_guard lock(mutex_);
    done.swap(done_);
    stopping = stopping_;
  }
  for (Done& d : done) {
    const auto found = connections_.find(d.id);
    if (found == connections_.end()) continue;
    // A stop that began while the request was served closes the connection after its reply.
    if (stopping) d.reply.close = true;
    Answer(*found->second, std::move(d.reply));
  }
}

void ConnectionLoop::Open(int fd) {
  bool stopping;
  {
    std::lock_guard lock(mutex_);
    stopping = stopping_;
  }
  auto c = std::make_unique<Connection>();
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    c->peer = AddressText(address, length, c->peerPort);
  }
  length = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    c->local = AddressText(address, length, c->localPort);
  }
  if (stopping || (connections_.size() >= maxConnections_ && !EvictIdle()) || !addresses_.Take(c->peer)) {
    ::close(fd);
    return;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  c->id = nextId_++;
  c->fd = fd;
  c->deadline = Clock::now() + def_.requestDeadline;
  epoll_event event{};
  event.events = kReadEvents | EPOLLONESHOT;
  event.data.u64 = c->id;
  if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
    addresses_.Release(c->peer);
    ::close(fd);
    return;
  }
  c->armed = kReadEvents;
  connections_.emplace(c->id, std::move(c));
}

bool ConnectionLoop::EvictIdle() {
  const Connection* oldest = nullptr;
  for (const auto& [id, c] : connections_) {
    if (c->Idle() && (!oldest || c->idleSince < oldest->idleSince)) oldest = c.get();
  }
  if (!oldest) return false;
  Close(oldest->id);
  return true;
}

void ConnectionLoop::OnEvent(uint64_t id, uint32_t events) {
  const auto found = connections_.find(id);
  if (found == connections_.end()) return;
  Connection& c = *found->second;
  c.armed = 0;
  if (c.state == Connection::State::Writing) {
    if (events & (EPOLLERR | EPOLLHUP)) {
      Close(id);
    } else if (events & EPOLLOUT) {
      Write(c);
    }
  } else if (c.state == Connection::State::Reading || c.state == Connection::State::Closing) {
    Read(c);
  }
}

void ConnectionLoop::Read(Connection& c) {
  const bool wasEmpty = c.in.empty();
  char chunk[kReadChunk];
  // A client that keeps the socket full gets its turn again at the next arming.
  for (int reads = 0; reads < kReadsPerEvent; ++reads) {
    const ssize_t received = ::recv(c.fd, chunk, sizeof chunk, 0);
    if (received > 0) {
      // Bytes after the last reply are of no use; they are read only so that the close is clean.
      if (c.state == Connection::State::Reading) c.in.append(chunk, static_cast<size_t>(received));
      // A head and a body at their limits, and a little framing; a client that sends more
      // before its request is complete is not sending one.
      if (c.in.size() > kMaxRequestHead + def_.maxBody + kReadChunk) {
        Close(c.id);
        return;
      }
      // A short read emptied the socket; the next arming reports what comes later.
      if (static_cast<size_t>(received) < sizeof chunk) break;
      continue;
    }
    if (received < 0 && errno == EINTR) continue;
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // A client may close its side once its request is sent; anything else ends here.
    if (received < 0 || c.state != Connection::State::Reading || c.in.empty()) {
      Close(c.id);
      return;
    }
    c.ended = true;
    break;
  }
  if (c.state == Connection::State::Closing) Watch(c, kReadEvents);
  if (c.state != Connection::State::Reading) return;
  // A later request's deadline counts from its first byte.
  if (wasEmpty && c.served > 0 && !c.in.empty()) c.deadline = Clock::now() + def_.requestDeadline;
  Dispatch(c);
  if (c.state != Connection::State::Reading) return;
  if (c.ended) {
    Close(c.id);
  } else {
    Watch(c, kReadEvents);
  }
}

void ConnectionLoop::Dispatch(Connection& c) {
  const RequestFrame frame = FrameRequest(c.in, def_.maxBody);
  if (frame.state == RequestFrame::State::Incomplete) return;
  if (frame.state == RequestFrame::State::Bad) {
    Answer(c, {std::string(kBadRequest), true});
    return;
  }
  Job job{c.id, {}, Clock::now()};
  Exchange& exchange = job.exchange;
  exchange.request = c.in.substr(0, frame.length);
  c.in.erase(0, frame.length);
  exchange.peer = c.peer;
  exchange.peerPort = c.peerPort;
  exchange.local = c.local;
  exchange.localPort = c.localPort;
  bool queued = false;
  {
    std::lock_guard lock(mutex_);
    exchange.last = frame.bodyLeftUnread || c.ended || c.served + 1 >= def_.keepAliveRequests || stopping_;
    if (jobs_.size() < def_.queueDepth) {
      jobs_.push_back(std::move(job));
      queued = true;
    }
  }
  c.closeAfter = exchange.last || c.ended;
  if (!queued) {
    Answer(c, {overloaded_(exchange), true});
    return;
  }
  queueReady_.notify_one();
  c.state = Connection::State::Serving;
  // Nothing more is read until the reply is out; pipelined bytes wait in the socket.
  Watch(c, 0);
}

void ConnectionLoop::Answer(Connection& c, ReplyBytes reply) {
  c.out = std::move(reply.bytes);
  c.sent = 0;
  c.closeAfter = c.closeAfter || reply.close;
  c.state = Connection::State::Writing;
  const size_t rate = std::max<size_t>(1, def_.replyRate);
  c.deadline = Clock::now() + def_.replyDeadline + std::chrono::seconds(c.out.size() / rate);
  Write(c);
}

void ConnectionLoop::Write(Connection& c) {
  while (c.sent < c.out.size()) {
    const ssize_t sent = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
    if (sent > 0) {
      c.sent += static_cast<size_t>(sent);
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Not EPOLLRDHUP: a client that closed its side may still read, and the event would
      // repeat until it does.
      Watch(c, EPOLLOUT);
      return;
    } else {
      Close(c.id);
      return;
    }
  }
  c.out.clear();
  c.out.shrink_to_fit();
  ++c.served;
  const auto now = Clock::now();
  if (c.closeAfter && c.ended) {
    Close(c.id);
    return;
  }
  if (c.closeAfter) {
    ::shutdown(c.fd, SHUT_WR);
    c.in.clear();
    c.state = Connection::State::Closing;
    c.deadline = now + kCloseGrace;
    Watch(c, kReadEvents);
    return;
  }
  c.state = Connection::State::Reading;
  c.idleSince = now;
  c.deadline = now + (c.in.empty() ? def_.keepAliveIdle : def_.requestDeadline);
  if (!c.in.empty()) Dispatch(c);
  if (c.state == Connection::State::Reading) Watch(c, kReadEvents);
}

void ConnectionLoop::Sweep(Clock::time_point now) {
  bool stopping;
  Clock::time_point graceEnd;
  {
    std::lock_guard lock(mutex_);
    stopping = stopping_;
    graceEnd = graceEnd_;
  }
  std::vector<uint64_t> expired;
  for (const auto& [id, c] : connections_) {
    // Past the grace of a stop only requests being served are waited for.
    if (stopping && now >= graceEnd && c->state != Connection::State::Serving) {
      expired.push_back(id);
      continue;
    }
    switch (c->state) {
      case Connection::State::Serving:
        break;
      case Connection::State::Reading:
        if (stopping && c->Idle()) {
          expired.push_back(id);
          break;
        }
        [[fallthrough]];
      case Connection::State::Writing:
      case Connection::State::Closing:
        if (now >= c->deadline) expired.push_back(id);
        break;
    }
  }
  for (uint64_t id : expired) Close(id);
}

void ConnectionLoop::Watch(Connection& c, uint32_t events) {
  if (c.armed == events) return;
  epoll_event event{};
  event.events = events | EPOLLONESHOT;
  event.data.u64 = c.id;
  epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &event);
  c.armed = events;
}

void ConnectionLoop::Close(uint64_t id) {
  const auto found = connections_.find(id);
  if (found == connections_.end()) return;
  Connection& c = *found->second;
  // A connection whose request a worker holds stays until its reply comes back.
  if (c.state == Connection::State::Serving) return;
  epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
  ::close(c.fd);
  addresses_.Release(c.peer);
  connections_.erase(found);
}

}  // namespace vt::server
