// Clients that hold the server's connections, for run_hostile:
//   vt_server_bench_hostile PORT COUNT MODE ADDRESSES
// MODE "trickle": each connection sends a board read one byte a second and never finishes it;
// a connection that is cut off connects again. MODE "idle": each connection sends one health
// check, reads the reply and then keeps the connection open without a word, as a kept-alive
// client between two requests; one the server closes stays closed. ADDRESSES: how many loopback source addresses (127.0.0.2 ...) the
// connections are spread over. Runs until SIGTERM or SIGINT, then prints how many times the
// server cut a connection off.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

volatile sig_atomic_t stopping = 0;
void Stop(int) { stopping = 1; }

const std::string kTrickle =
    "POST /Orbitpine/Quillrun/GetScoreFW.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + std::string(100000, 'a');
const std::string kIdle = "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

struct Connection {
  int fd = -1;
  size_t sent = 0;
  Clock::time_point next;
};

int Open(int port, int source) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + static_cast<uint32_t>(source));
  ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s PORT COUNT trickle|idle ADDRESSES\n", argv[0]);
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const int count = std::atoi(argv[2]);
  const bool trickle = std::strcmp(argv[3], "trickle") == 0;
  const int addresses = std::max(1, std::atoi(argv[4]));
  signal(SIGTERM, Stop);
  signal(SIGINT, Stop);
  signal(SIGPIPE, SIG_IGN);

  std::vector<Connection> connections(static_cast<size_t>(count));
  long cutOff = 0;
  const auto reopen = [&](size_t i) {
    if (connections[i].fd >= 0) ::close(connections[i].fd);
    connections[i] = {Open(port, static_cast<int>(i) % addresses), 0, Clock::now()};
  };
  for (size_t i = 0; i < connections.size(); ++i) reopen(i);

  while (!stopping) {
    std::vector<pollfd> fds;
    for (const auto& c : connections) fds.push_back({c.fd, POLLIN, 0});
    ::poll(fds.data(), fds.size(), 50);
    const auto now = Clock::now();
    for (size_t i = 0; i < connections.size(); ++i) {
      Connection& c = connections[i];
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
        char buffer[4096];
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
          ++cutOff;
          if (trickle) {
            reopen(i);
          } else {
            ::close(c.fd);
            c.fd = -1;
          }
          continue;
        }
      }
      if (c.fd < 0 || now < c.next) continue;
      if (trickle && c.sent < kTrickle.size()) {
        if (::send(c.fd, &kTrickle[c.sent], 1, MSG_NOSIGNAL) == 1) ++c.sent;
        c.next = now + std::chrono::seconds(1);
      } else if (!trickle && c.sent == 0) {
        // Tried again on the next round while the connection is still being set up.
        if (::send(c.fd, kIdle.data(), kIdle.size(), MSG_NOSIGNAL) > 0) {
          c.sent = kIdle.size();
          c.next = Clock::time_point::max();
        }
      }
    }
  }
  std::printf("cut off %ld times\n", cutOff);
  return 0;
}
