#pragma once
// The game and its web service as processes, for the tests that drive them from outside: the
// game binary run to its end, velvetrack-server on a port the system picks, and a port that
// takes connections and never answers. Header-only; the test target defines VELVETRACK_BIN
// (and VELVETRACK_SERVER_BIN where the service is started).

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vt::app_test {

struct GameResult {
  int status;
  std::string output;
};

/// Runs the game with `args` after the `environment` assignments ("NAME=value ..."); its
/// output and error output together.
inline GameResult RunGame(const std::string& args, const std::string& environment = "") {
  const std::string cmd = environment + " ASAN_OPTIONS=detect_leaks=0 " + VELVETRACK_BIN + " " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  const int status = p ? ::pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

#ifdef VELVETRACK_SERVER_BIN
/// velvetrack-server listening on 127.0.0.1 at a port the system picks, with its state in
/// `dataDir`, until destroyed (SIGTERM).
class ServiceProcess {
 public:
  explicit ServiceProcess(const std::filesystem::path& dataDir, std::vector<std::string> extra = {}) {
    int err[2];
    if (::pipe(err) != 0) return;
    std::vector<std::string> args = {VELVETRACK_SERVER_BIN, "--listen", "127.0.0.1:0", "--data-dir", dataDir.string(),
                                     "--access-log", "off"};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(err[1], 2);
      ::close(err[0]);
      ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(err[1]);
    stderr_ = ::fdopen(err[0], "r");
    char line[1024];
    while (stderr_ && std::fgets(line, sizeof line, stderr_)) {
      log_ += line;
      if (std::sscanf(line, "velvetrack-server: serving on 127.0.0.1:%d", &port_) == 1) break;
    }
  }
  ~ServiceProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    // Kept open until the service is gone, so that its later lines never meet a closed pipe.
    if (stderr_) std::fclose(stderr_);
  }
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  /// 0 when it did not start; log() says why.
  int port() const { return port_; }
  const std::string& log() const { return log_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string log_;
  FILE* stderr_ = nullptr;
};
#endif

/// A port on 127.0.0.1 that takes connections (the system completes them) and never reads or
/// answers; closed, it refuses them.
class SilentPort {
 public:
  SilentPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 64) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~SilentPort() { Close(); }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace vt::app_test
