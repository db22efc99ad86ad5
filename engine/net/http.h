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

struct HttpOptions {
  /// Seconds to connect, then for the whole transfer.
  long connectTimeout = 10;
  long totalTimeout = 30;
  /// Largest reply kept; a longer one fails.
  std::size_t maxReplyBytes = 64u << 20;
};

class HttpRequest {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;

  static std::shared_ptr<HttpRequest> Get(const std::string& url, HttpOptions options = {});
  static std::shared_ptr<HttpRequest> PostForm(const std::string& url, const Fields& fields, HttpOptions options = {});
  ~HttpRequest();

  bool IsDone() const { return done_; }
  /// 0..1 of the reply downloaded (0 while the size is unknown).
  float progress() const { return progress_; }
  /// Empty on success; otherwise what went wrong ("HTTP 404", a connection error ...).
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
  HttpRequest() = default;
  void Finish(int curlCode);

  void* easy_ = nullptr;
  void* headers_ = nullptr;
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
  char curlError_[256] = {};
};

/// The transfers in flight. Register it with the engine (it polls in PollInput), or call
/// Poll() yourself.
class Http : public EngineSystem {
 public:
  static Http& Instance();
  void PollInput() override { Poll(); }
  /// Advances every transfer without waiting.
  void Poll();
  /// Polls until the request is done or `seconds` have passed (tools and tests).
  bool WaitFor(const HttpRequest& request, double seconds);
  int activeCount() const { return static_cast<int>(active_.size()); }

 private:
  friend class HttpRequest;
  Http();
  ~Http() override;
  void Start(const std::shared_ptr<HttpRequest>& request);
  void Remove(HttpRequest* request);

  void* multi_ = nullptr;
  std::vector<std::shared_ptr<HttpRequest>> active_;
};

/// Decodes a JPEG or PNG file held in memory; null when it is neither.
std::shared_ptr<Texture> DecodePicture(const std::string& bytes);

}  // namespace vt
