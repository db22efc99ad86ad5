// velvetrack-server: the game's web service.

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "server/app.h"

namespace {

using namespace vt::server;

// Asks the system for the path of the running program, since argv[0] may be a bare name found
// through PATH. If the link cannot be read, argv[0] is resolved against the working directory.
std::filesystem::path ProgramDir(const char* argv0) {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = std::filesystem::absolute(argv0, error);
  return self.parent_path();
}

// The database address without a password, for the start-up line.
std::string Redacted(const std::string& uri) {
  const size_t scheme = uri.find("://");
  const size_t at = uri.find('@');
  if (scheme == std::string::npos || at == std::string::npos || at < scheme) return uri;
  const size_t colon = uri.find(':', scheme + 3);
  if (colon == std::string::npos || colon > at) return uri;
  return uri.substr(0, colon + 1) + "***" + uri.substr(at);
}

// Takes the problems ParseSettings found and adds its own, so that one run reports them together
// instead of ending at the first. Warnings are printed but do not change the exit code.
int CheckConfig(const Settings& settings, std::vector<std::string> problems) {
  std::vector<std::string> warnings;
  try {
    const Content content = LoadContent(settings, warnings);
    std::printf("avatars: %zu pictures in %s\n", content.avatars.size(), settings.avatarDir.c_str());
    if (content.package) {
      std::printf("package: %s, %zu bytes, version %lld\n", settings.package.c_str(), content.package->size(),
                  static_cast<long long>(content.packageVersion));
    }
    std::printf("store links: %zu\n", content.storeLinks.size());
  } catch (const ConfigError& e) {
    problems.push_back(e.what());
  }
  try {
    const DailySets daily = DailySets::Load(settings.dailyPool);
    std::printf("daily pool: %zu missions, %zu challenges\n", daily.MissionCount(), daily.ChallengeCount());
    if (daily.MissionCount() == 0 || daily.ChallengeCount() == 0) {
      warnings.push_back("the daily pool has no missions or no challenges; those requests answer \"null\"");
    }
  } catch (const ConfigError& e) {
    problems.push_back(e.what());
  }
  // ProbeStore returns the problem as text; an empty text means the database answered the probe.
  if (const std::string problem = ProbeStore(settings.database); !problem.empty()) {
    problems.push_back("database " + Redacted(settings.database) + ": " + problem);
  } else {
    std::printf("database: %s\n", Redacted(settings.database).c_str());
  }
  for (const auto& warning : warnings) std::printf("warning: %s\n", warning.c_str());
  for (const auto& problem : problems) std::fprintf(stderr, "error: %s\n", problem.c_str());
  if (!problems.empty()) return 1;
  std::printf("configuration ok\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Problems are held back here because the help text must work with bad settings too, and
  // CheckConfig prints them with its own findings.
  std::vector<std::string> problems = ParseSettings(args, ProgramDir(argv[0]), settings);
  if (settings.help) {
    std::fputs(SettingsUsage().c_str(), stdout);
    return 0;
  }
  if (settings.checkConfig) return CheckConfig(settings, problems);
  if (!problems.empty()) {
    for (const auto& problem : problems) std::fprintf(stderr, "velvetrack-server: %s\n", problem.c_str());
    std::fputs(SettingsUsage().c_str(), stderr);
    // Exit code 2 means unusable settings; a failure to start or to serve gives 1.
    return 2;
  }

  // Every thread started from here on inherits the blocked signals; one thread waits for them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGUSR1);
  // Has to come before the store and the App are created: a thread started earlier would not have
  // the mask, and a SIGTERM delivered to it would end the process without app->Stop().
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of killing the
  // process.
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<App> app;
  try {
    std::error_code error;
    std::filesystem::create_directories(settings.dataDir, error);
    std::vector<std::string> warnings;
    Content content = LoadContent(settings, warnings);
    DailySets daily = DailySets::Load(settings.dailyPool);
    for (const auto& warning : warnings) std::fprintf(stderr, "velvetrack-server: warning: %s\n", warning.c_str());
    StoreOptions options;
    options.poolSize = settings.databasePool;
    options.sqliteFullSync = settings.sqliteFullSync;
    auto store = OpenStore(settings.database, options);
    // Static because the App outlives this block and goes on using the clock.
    static SystemClock clock;
    app = std::make_unique<App>(settings, std::move(store), std::move(content), std::move(daily), clock);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velvetrack-server: %s\n", e.what());
    return 1;
  }
  if (!app->Bind()) {
    std::fprintf(stderr, "velvetrack-server: cannot listen on %s:%d\n", settings.listenHost.c_str(),
                 settings.listenPort);
    return 1;
  }
  std::fprintf(stderr, "velvetrack-server: serving on %s:%d, database %s\n", settings.listenHost.c_str(),
               app->port(), Redacted(settings.database).c_str());

  // Waiting in an ordinary thread instead of a signal handler allows calls such as fprintf and
  // Stop, which a handler could not make safely.
  std::thread waiter([&] {
    int received = 0;
    sigwait(&signals, &received);
    // SIGUSR1 is also main's own wake-up after Run has returned, so it prints no stop message.
    // Stop is called in that case too.
    if (received != SIGUSR1) std::fprintf(stderr, "velvetrack-server: stopping\n");
    app->Stop();
  });
  const bool served = app->Run();
  // Wake the waiter when serving ended on its own.
  pthread_kill(waiter.native_handle(), SIGUSR1);
  // The waiter uses app, so it must have ended before app is destroyed.
  waiter.join();
  app.reset();
  std::fprintf(stderr, "velvetrack-server: stopped\n");
  return served ? 0 : 1;
}
