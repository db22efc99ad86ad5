#pragma once
// The HTTP side of the service: routes, static content, the access log and the lifecycle.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "server/access_log.h"
#include "server/clock.h"
#include "server/content.h"
#include "server/daily_sets.h"
#include "server/protocol.h"
#include "server/settings.h"
#include "server/store.h"

namespace vt::server {

class HttpServer;

class App {
 public:
  App(Settings settings, std::unique_ptr<Store> store, Content content, DailySets daily, const Clock& clock);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// Opens the listening socket (port 0 picks a free one). False when the address is not usable.
  bool Bind();
  int port() const { return port_; }

  /// Serves until Stop(); requests under way are finished first, those still arriving get the
  /// shutdown grace.
  bool Run();
  /// Safe from any thread, also before Run().
  void Stop();

  Store& store() { return *store_; }

 private:
  void Route();
  /// The body of a 503 reply to a request no thread was free for, which it logs.
  std::string Overloaded(std::string_view method, std::string_view path, const std::string& peer);

  Settings settings_;
  std::unique_ptr<Store> store_;
  Content content_;
  DailySets daily_;
  const Clock& clock_;
  AccessLog log_;
  Protocol protocol_;
  std::unique_ptr<HttpServer> http_;
  std::string fallbackHost_;
  int port_ = 0;
  std::atomic<bool> runEntered_{false};
  std::atomic<bool> runExited_{false};
  std::atomic<bool> stopRequested_{false};
};

}  // namespace vt::server
