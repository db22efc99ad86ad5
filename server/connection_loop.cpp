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
// After the last reply of a connection its client gets this long to close before we do; closing
// with its unread bytes still queued would reset the connection and could lose the reply.
constexpr auto kCloseGrace = 500ms;
// Files kept free for the database, the logs and the listening socket.
constexpr rlim_t kReservedFiles = 256;
constexpr size_t kMinConnections = 16;
// The id of the wake-up descriptor in the event set; connections count from 1.
constexpr uint64_t kWakeId = 0;

constexpr std::string_view kBadRequest =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr std::string_view kInternalError =
    "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

size_t ConnectionCap() {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return 65536;
  return std::max<size_t>(kMinConnections, files.rlim_cur > kReservedFiles ? files.rlim_cur - kReservedFiles : 0);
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

}  // namespace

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
  bool watched = true;
  size_t served = 0;
  Clock::time_point deadline;
  Clock::time_point idleSince;

  bool Idle() const { return state == State::Reading && served > 0 && in.empty(); }
};

ConnectionLoop::ConnectionLoop(const ConnectionLoopDef& def, Serve serve, Overloaded overloaded)
    : def_(def), serve_(std::move(serve)), overloaded_(std::move(overloaded)), maxConnections_(ConnectionCap()) {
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
  const bool overAddress = def_.perAddress > 0 && connectionsByAddress_[c->peer] >= def_.perAddress;
  if (connectionsByAddress_[c->peer] == 0) connectionsByAddress_.erase(c->peer);
  if (stopping || overAddress || (connections_.size() >= maxConnections_ && !EvictIdle())) {
    ::close(fd);
    return;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  c->id = nextId_++;
  c->fd = fd;
  c->deadline = Clock::now() + def_.requestDeadline;
  epoll_event event{};
  event.events = EPOLLIN | EPOLLRDHUP;
  event.data.u64 = c->id;
  if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
    ::close(fd);
    return;
  }
  ++connectionsByAddress_[c->peer];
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
  while (true) {
    const ssize_t received = ::recv(c.fd, chunk, sizeof chunk, 0);
    if (received > 0) {
      // Bytes after the last reply are of no use; they are read only so that the close is clean.
      if (c.state == Connection::State::Closing) continue;
      c.in.append(chunk, static_cast<size_t>(received));
      // A head and a body at their limits, and a little framing; a client that sends more
      // before its request is complete is not sending one.
      if (c.in.size() > kMaxRequestHead + def_.maxBody + kReadChunk) {
        Close(c.id);
        return;
      }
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
  if (c.state != Connection::State::Reading) return;
  // A later request's deadline counts from its first byte.
  if (wasEmpty && c.served > 0 && !c.in.empty()) c.deadline = Clock::now() + def_.requestDeadline;
  Dispatch(c);
  if (c.ended && c.state == Connection::State::Reading) Close(c.id);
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
    Watch(c, EPOLLIN | EPOLLRDHUP);
    return;
  }
  c.state = Connection::State::Reading;
  c.idleSince = now;
  c.deadline = now + (c.in.empty() ? def_.keepAliveIdle : def_.requestDeadline);
  Watch(c, EPOLLIN | EPOLLRDHUP);
  if (!c.in.empty()) Dispatch(c);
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

// No events at all leaves the socket out of the set: even an empty mask would report a hang-up
// again and again.
void ConnectionLoop::Watch(Connection& c, uint32_t events) {
  epoll_event event{};
  event.events = events;
  event.data.u64 = c.id;
  if (events == 0) {
    if (c.watched) epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
    c.watched = false;
    return;
  }
  epoll_ctl(epoll_, c.watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, c.fd, &event);
  c.watched = true;
}

void ConnectionLoop::Close(uint64_t id) {
  const auto found = connections_.find(id);
  if (found == connections_.end()) return;
  Connection& c = *found->second;
  // A connection whose request a worker holds stays until its reply comes back.
  if (c.state == Connection::State::Serving) return;
  if (c.watched) epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
  ::close(c.fd);
  const auto address = connectionsByAddress_.find(c.peer);
  if (address != connectionsByAddress_.end() && --address->second <= 0) connectionsByAddress_.erase(address);
  connections_.erase(found);
}

}  // namespace vt::server
