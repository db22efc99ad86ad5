/*
 * Starts other programs without waiting for them, chiefly to hand a checked web link to the
 * desktop's opener. A link passes through the check first and reaches the starter only if it is
 * accepted. Started process ids go into a mutex-guarded list, and each later start first collects
 * those that have ended. A starter set for tests takes the place of both the collecting and the
 * spawning.
 */
#include "engine/device/desktop.h"

#include "engine/base/log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <mutex>

extern char** environ;

namespace vt::device {

namespace {
std::function<bool(const std::vector<std::string>&)> g_starter;
std::mutex g_childrenMutex;
std::vector<pid_t> g_children;

// Children that have ended are collected, so none is left as a zombie.
void ReapChildren() {
  std::lock_guard lock(g_childrenMutex);
  // With WNOHANG, waitpid returns 0 for a child still running, which stays listed. Its pid means
  // it was collected and -1 that there is nothing to wait for, so both are dropped.
  std::erase_if(g_children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}
}  // namespace

bool IsWebLink(std::string_view url) {
  // The value is the length of the matched prefix, used below to cut it off; 0 means neither
  // matched. The match is case-sensitive.
  const std::size_t scheme = url.starts_with("https://") ? 8 : url.starts_with("http://") ? 7 : 0;
  if (scheme == 0 || url.size() > 2048) return false;
  // Bytes of 0x80 and above are refused whether char is signed (they are negative) or unsigned
  // (they exceed 0x7F).
  for (const char c : url)
    if (c <= ' ' || c >= 0x7F || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
  const std::string_view rest = url.substr(scheme);
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  // Text before an '@' is user information, not the host, and could make a link appear to lead
  // somewhere else.
  if (host.empty() || host.find('@') != std::string_view::npos) return false;
  return std::isalnum(static_cast<unsigned char>(host.front())) || host.front() == '[';
}

bool StartProgram(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  if (g_starter) return g_starter(argv);
  // This must come before the lock below: it takes the same mutex, which is not recursive.
  ReapChildren();
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers refer to argv's own strings, which outlive the spawn call; the null added after
  // them marks the end of the list.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns an error number instead of setting errno, so any
  // nonzero result is a failure.
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
    Log("Desktop: could not start " + argv[0] + ", nothing opened");
    return false;
  }
  std::lock_guard lock(g_childrenMutex);
  g_children.push_back(pid);
  return true;
}

bool OpenWebLink(const std::string& url) {
  if (!IsWebLink(url)) {
    Log("Desktop: refused to open a link that is not a plain web link");
    return false;
  }
  return StartProgram({"xdg-open", url});
}

void SetProgramStarterOverride(std::function<bool(const std::vector<std::string>&)> starter) {
  g_starter = std::move(starter);
}

}  // namespace vt::device
