#pragma once
// HTTP requests that never block a frame: libcurl's multi interface, polled once per frame
// on the main thread (at the start of the frame, so replies are there for Update). GET and
// URL-encoded form POST (fields in the given order), with progress, completion, error text,
// reply text and a decoded picture; hard time-outs; https as well as http.

#include "engine/render/texture.h"
#include "engine/scene/engine.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vt {

/// Settings of one request.
struct HttpRequestDef {
  /// Seconds to connect; positive.
  long connectTimeout = 10;
  /// Seconds for the whole transfer, connecting included; positive.
  long totalTimeout = 30;
  /// Bytes: the largest reply kept. A longer one (announced or not) fails with "reply too large".
  std::size_t maxReplyBytes = 64u << 20;
};

/// Settings of the client, given once by the program before its first request.
struct HttpDef {
  /// Sent as User-Agent with every request.
  std::string userAgent = "vt-engine/1";
  /// Connections open at once to one host; at least 1. Further requests to it wait their turn.
  long maxHostConnections = 4;
};

class HttpRequest {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;

  static std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpRequestDef& def = {});
  static std::shared_ptr<HttpRequest> PostForm(const std::string& url, const Fields& fields,
                                               const HttpRequestDef& def = {});
  ~HttpRequest();

  bool IsDone() const { return done_; }
  /// 0..1 of the reply downloaded (0 while the size is unknown).
  float progress() const { return progress_; }
  /// Empty on success; otherwise what went wrong ("HTTP 404", "reply too large", a connection
  /// error ...).
  const std::string& error() const { return error_; }
  const std::string& text() const { return body_; }
  long statusCode() const { return status_; }
  const std::string& url() const { return url_; }
  /// The reply decoded as a JPEG or PNG picture; null when it is none.
  std::shared_ptr<Texture> texture();
  /// Stops the transfer; the request completes with the error "aborted".
  void Abort();

  /// The URL-encoded body for a list of fields, in order.
  static std::string EncodeForm(const Fields& fields);
  static std::string Escape(const std::string& text);

 private:
  friend class Http;
  // The curl handles and what curl writes into, owned.
  struct Transfer;
  HttpRequest();
  static std::shared_ptr<HttpRequest> Create(const std::string& url, const HttpRequestDef& def);
  void Finish(int curlCode);
  // curl's write callback: keeps the reply up to the limit; never throws.
  static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self) noexcept;

  std::unique_ptr<Transfer> transfer_;
  std::string url_;
  std::string postBody_;
  std::string body_;
  std::string error_;
  long status_ = 0;
  float progress_ = 0;
  bool done_ = false;
  bool textureTried_ = false;
  std::size_t maxBytes_ = 0;
  std::shared_ptr<Texture> texture_;
};

/// The transfers in flight. Register it with the engine (it polls in PollInput), or call
/// Poll() yourself.
class Http : public EngineSystem {
 public:
  static Http& Instance();
  /// Replaces the client's settings; requests started afterwards use them.
  void Configure(const HttpDef& def);
  const HttpDef& def() const { return def_; }
  void PollInput() override { Poll(); }
  /// Advances every transfer without waiting.
  void Poll();
  /// Polls until the request is done or `seconds` have passed (tools and tests).
  bool WaitFor(const HttpRequest& request, double seconds);
  int activeCount() const { return static_cast<int>(active_.size()); }

 private:
  friend class HttpRequest;
  // The curl multi handle, owned.
  struct Multi;
  Http();
  ~Http() override;
  void Start(const std::shared_ptr<HttpRequest>& request);
  void Remove(HttpRequest* request);

  std::unique_ptr<Multi> multi_;
  HttpDef def_;
  std::vector<std::shared_ptr<HttpRequest>> active_;
};

/// Decodes a JPEG or PNG file held in memory; null when it is neither.
std::shared_ptr<Texture> DecodePicture(const std::string& bytes);

}  // namespace vt
