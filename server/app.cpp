/*
 * Puts the service on HTTP: the constructor builds the server with its limits and registers the
 * routes, Bind opens the port, Run serves and Stop ends it from another thread. A request first
 * resets its thread's trace, then a handler answers from protocol_, content_ or store_, and the
 * logger joins trace and reply into one log line. Refusals under the service path take their body
 * from Protocol::Refusal. Bind has to come before Run, which listens on the socket already bound.
 */
#include "server/app.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "server/client_address.h"
#include "server/http_server.h"

namespace vt::server {
namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

constexpr int kListenBacklog = 1024;

// What a request leaves for its access log line. The logger runs on the thread that served the
// request, right after the reply was written.
struct Trace {
  SteadyTime start;
  bool started = false;
  std::string deviceTag;
  std::string note;
};
// A serving thread handles many requests in turn, so the trace is set afresh before routing and
// cleared after logging.
thread_local Trace trace;

std::string UtcTime(int64_t millis) {
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(millis % 1000));
  return buffer;
}

// Keeps a log line on one line whatever a client put into its path.
std::string Printable(std::string_view text, size_t max = 200) {
  std::string out;
  // The unsigned char matters: as a negative char, a byte of 0x80 or more would pass for a control
  // character. Quotes are replaced because the log puts this text between quotes.
  for (unsigned char c : text.substr(0, max)) out += (c < 0x20 || c == 0x7F || c == '"') ? '?' : static_cast<char>(c);
  return out;
}

std::string ClientOf(const httplib::Request& req, bool trustForwardedFor) {
  return ClientAddress(req.get_header_value("X-Forwarded-For"), req.remote_addr, trustForwardedFor);
}

}  // namespace

// The clock is held by reference and must outlive the App. Members are built in the order the
// class declares them, so http_ comes after log_ and protocol_ and is destroyed before them; its
// handlers use both.
App::App(Settings settings, std::unique_ptr<Store> store, Content content, DailySets daily, const Clock& clock)
    : settings_(std::move(settings)),
      store_(std::move(store)),
      content_(std::move(content)),
      daily_(std::move(daily)),
      clock_(clock),
      log_(settings_.accessLog),
      protocol_(settings_, *store_, clock_, content_, daily_),
      http_(std::make_unique<HttpServer>(
          ConnectionLimits{static_cast<size_t>(settings_.threads), settings_.requestDeadline,
                           // Behind a proxy every connection comes from the proxy's own address.
                           settings_.trustForwardedFor ? 0 : settings_.connectionsPerAddress,
                           settings_.shutdownGrace},
          [this](std::string_view method, std::string_view path, const std::string& peer) {
            return Overloaded(method, path, peer);
          })) {
  http_->set_tcp_nodelay(true);
  http_->set_keep_alive_max_count(static_cast<size_t>(settings_.keepAliveRequests));
  http_->set_keep_alive_timeout(settings_.keepAliveSeconds);
  // Seconds, then microseconds.
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  http_->set_payload_max_length(settings_.maxBody);
  Route();
}

// Defined here because the header only declares HttpServer, and unique_ptr needs the full type to
// delete it.
App::~App() = default;

std::string App::Overloaded(std::string_view method, std::string_view path, const std::string& peer) {
  // A script's caller reads the same failure reply as for its other refusals.
  const std::string_view base(kServicePath);
  // Stays empty for a path outside the service path or one Protocol has no refusal for; the 503
  // then goes out without a body.
  std::string body;
  if (path.substr(0, base.size()) == base) {
    if (const auto refusal = Protocol::Refusal(path.substr(base.size()), 503)) body = refusal->body;
  }
  // The request was not parsed, so the address is the connection's, before any forwarding.
  if (log_.Enabled()) {
    log_.Write(UtcTime(clock_.NowMillis()) + ' ' + peer + ' ' + Printable(method, 16) + " \"" + Printable(path) +
               "\" 503 " + std::to_string(body.size()) + " note=\"no thread free in time\"");
  }
  return body;
}

void App::Route() {
  httplib::Server& http = *http_;
  const std::string base(kServicePath);

  http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    // Unhandled lets normal routing go on; this step is here just to start the timing.
    trace = Trace{std::chrono::steady_clock::now(), true, {}, {}};
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // The one capture group is the script's name, letters followed by ".php", and is what
  // Protocol::Handle gets.
  http.Post(base + R"(([A-Za-z]+\.php))", [this](const httplib::Request& req, httplib::Response& res) {
    RequestInfo info;
    info.client = ClientOf(req, settings_.trustForwardedFor);
    const std::string host = req.get_header_value("Host");
    // Read when a request arrives, so it holds what Bind stored, although this handler is
    // registered earlier, in the constructor.
    info.host = IsHostHeader(host) ? host : fallbackHost_;
    const auto reply = protocol_.Handle(req.matches[1].str(), req.body, info);
    // Copied before the 404 return below, so that the log line of an unknown script carries them
    // too.
    trace.deviceTag = info.deviceTag;
    trace.note = info.note;
    if (!reply) {
      res.status = 404;
      return;
    }
    res.status = reply->status;
    if (reply->status == 429) res.set_header("Retry-After", "1");
    res.set_content(reply->body, reply->contentType.c_str());
  });

  http.Get(base + R"(AssetBundles/GetVersion\.php)", [this](const httplib::Request&, httplib::Response& res) {
    if (!content_.package) {
      res.status = 404;
      return;
    }
    res.set_content("version: " + std::to_string(content_.packageVersion), "text/plain; charset=utf-8");
  });

  http.Get(base + "AssetBundles/Android/terrainsdata", [this](const httplib::Request&, httplib::Response& res) {
    if (!content_.package) {
      res.status = 404;
      return;
    }
    const std::string& package = *content_.package;
    // Sends straight from the package in memory instead of copying it into the reply. The
    // reference stays good because content_ lives as long as the App. The reply's body remains
    // empty, which the logger allows for.
    res.set_content_provider(package.size(), "application/octet-stream",
                             [&package](size_t offset, size_t length, httplib::DataSink& sink) {
                               return sink.write(package.data() + offset, length);
                             });
  });

  http.Get(base + R"(Avatars/(\d{3}\.jpg))", [this](const httplib::Request& req, httplib::Response& res) {
    // The name is just a map key, so a request can reach no file, only pictures already held in
    // content_.
    const auto found = content_.avatars.find(req.matches[1].str());
    if (found == content_.avatars.end()) {
      res.status = 404;
      return;
    }
    // 86400 seconds, one day.
    res.set_header("Cache-Control", "public, max-age=86400");
    res.set_content(found->second, "image/jpeg");
  });

  http.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
    try {
      store_->Ping();
      // Reached only if Ping did not throw. A StoreError becomes a 503 here; other exceptions go
      // to the exception handler and end as a 500.
      res.set_content("ok", "text/plain; charset=utf-8");
    } catch (const StoreError& error) {
      trace.note = error.what();
      res.status = 503;
      res.set_content("database unavailable", "text/plain; charset=utf-8");
    }
  });

  // Requests the library refuses before routing them (a body over the limit) get the reply the
  // script's caller reads as a failure, as the scripts' own refusals do.
  const httplib::Server::HandlerWithResponse refuse = [base](const httplib::Request& req, httplib::Response& res) {
    // A body that a handler already wrote is kept. Searching backwards from position 0 can match
    // only at the start, so this is a prefix test.
    if (!res.body.empty() || req.path.rfind(base, 0) != 0) return httplib::Server::HandlerResponse::Unhandled;
    const auto refusal = Protocol::Refusal(std::string_view(req.path).substr(base.size()), res.status);
    if (!refusal || refusal->body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    res.set_content(refusal->body, refusal->contentType.c_str());
    return httplib::Server::HandlerResponse::Handled;
  };
  http.set_error_handler(refuse);

  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      // The exception's text goes to the log alone; the client sees a bare 500.
      trace.note = std::string("internal error: ") + e.what();
    } catch (...) {
      trace.note = "internal error";
    }
    res.status = 500;
    // Drops whatever a handler had set before it threw, and an empty body also passes the first
    // test in refuse.
    res.set_content("", "text/plain; charset=utf-8");
  });

  http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    if (log_.Enabled()) {
      // The size is the body's, or content_length_ when the body is empty, as it is for the
      // streamed package.
      std::string line = UtcTime(clock_.NowMillis()) + ' ' + ClientOf(req, settings_.trustForwardedFor) + ' ' +
                         req.method + " \"" + Printable(req.path) + "\" " + std::to_string(res.status) + ' ' +
                         std::to_string(res.body.empty() ? res.content_length_ : res.body.size());
      // False when a request was turned away before the pre-routing step; its line then has no
      // duration.
      if (trace.started) {
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - trace.start);
        char ms[32];
        // Microseconds shown as milliseconds: 1234 gives " 1.234ms".
        std::snprintf(ms, sizeof ms, " %.3fms", static_cast<double>(micros.count()) / 1000.0);
        line += ms;
      }
      if (!trace.deviceTag.empty()) line += " dev=" + trace.deviceTag;
      if (!trace.note.empty()) line += " note=\"" + Printable(trace.note) + '"';
      log_.Write(line);
    }
    // Without this, a later request on this thread that never reaches pre-routing would be logged
    // with this one's tag, note and start.
    trace = Trace{};
  });
}

// Both branches leave port_ at -1 on failure. The fallback host is built after binding because
// with port 0 the number is not known earlier; a host containing a colon is bracketed to keep it
// apart from the port.
bool App::Bind() {
  const std::string& host = settings_.listenHost;
  if (settings_.listenPort == 0) {
    port_ = http_->bind_to_any_port(host);
  } else {
    port_ = http_->bind_to_port(host, settings_.listenPort) ? settings_.listenPort : -1;
  }
  // Needs the socket that a successful bind opened.
  if (port_ > 0) http_->RaiseBacklog(kListenBacklog);
  // Used for avatar addresses when a request brings no usable Host header.
  fallbackHost_ = (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port_);
  return port_ > 0;
}

bool App::Run() {
  // Set before stopRequested_ is read, while Stop writes and reads the two flags in the opposite
  // order. Whichever thread comes second sees the other's flag, so a stop cannot slip between
  // them.
  runEntered_ = true;
  bool served = true;
  if (!stopRequested_) served = http_->listen_after_bind();
  // Releases a Stop that is waiting for a server which never started or has already ended.
  runExited_ = true;
  return served;
}

void App::Stop() {
  stopRequested_ = true;
  // Run has not begun, and will see stopRequested_ and return true without listening.
  if (!runEntered_) return;
  // Run() may not have reached its accept loop yet; stopping before that would be lost.
  while (!http_->is_running() && !runExited_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  http_->BeginShutdown();
  http_->stop();
}

}  // namespace vt::server
