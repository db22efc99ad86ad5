/*
 * Runs HTTP transfers on libcurl's multi interface. Get() and PostForm() set up an easy handle
 * through Create() and pass the request to Http::Start(), which holds a shared reference in
 * active_ until the transfer ends. Poll() does the work: curl moves the data, OnData() collects
 * the body, and Finish() settles status, error and the done flag of each completed transfer. The
 * requests share the one Http instance without locking, so they belong on one thread. WaitFor() is
 * the place that may sleep.
 */
#include "engine/net/http.h"

#include "engine/base/log.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace vt {

namespace {
struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
};

// Shared by OnData() and Finish(), so announced and unannounced oversize replies fail with the
// same text.
constexpr const char* kReplyTooLarge = "reply too large";
}  // namespace

// Curl keeps pointers to the header list and the error buffer instead of copying them, so they
// live beside the handle that uses them.
struct HttpRequest::Transfer {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy{curl_easy_init(), &curl_easy_cleanup};
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers{nullptr, &curl_slist_free_all};
  char curlError[CURL_ERROR_SIZE] = {};
  // Set by the write callback when it stops the transfer; wins over curl's own message.
  std::string callbackError;
};

struct Http::Multi {
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> handle{curl_multi_init(), &curl_multi_cleanup};
};

Http& Http::Instance() {
  // Statics are destroyed in reverse order, so http and its handles are gone before curl's global
  // cleanup runs.
  static CurlGlobal global;
  static Http http;
  return http;
}

// multi_ has to exist first, because Configure() sets the connection limit on its handle.
Http::Http() : multi_(std::make_unique<Multi>()) { Configure({}); }

Http::~Http() {
  // Callers may hold a request longer than the client lives; finishing it here leaves it done with
  // "aborted" instead of pending for good. Abort() would not do, since it erases from active_
  // during this loop.
  for (auto& r : active_) {
    curl_multi_remove_handle(multi_->handle.get(), r->transfer_->easy.get());
    r->Finish(CURLE_ABORTED_BY_CALLBACK);
  }
  active_.clear();
}

void Http::Configure(const HttpDef& def) {
  def_ = def;
  // Curl reads 0 as "no limit", so anything below 1 falls back to the default.
  if (def_.maxHostConnections < 1) {
    Log("Http: maxHostConnections must be at least 1, using " + std::to_string(HttpDef{}.maxHostConnections));
    def_.maxHostConnections = HttpDef{}.maxHostConnections;
  }
  curl_multi_setopt(multi_->handle.get(), CURLMOPT_MAX_HOST_CONNECTIONS, def_.maxHostConnections);
}

// Works byte by byte in form encoding: "a b&c" becomes "a+b%26c", and a UTF-8 "é" becomes
// "%C3%A9". The unsigned char keeps bytes above 127 positive, so c >> 4 stays within the 16 hex
// digits.
std::string HttpRequest::Escape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
        c == '*') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Names and values are escaped before joining, so a '&' or '=' inside them cannot split a field:
// {"q", "a b"}, {"n", "1"} gives "q=a+b&n=1".
std::string HttpRequest::EncodeForm(const Fields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += Escape(name) + "=" + Escape(value);
  }
  return body;
}

HttpRequest::HttpRequest() : transfer_(std::make_unique<Transfer>()) {}

HttpRequest::~HttpRequest() = default;

std::size_t HttpRequest::OnData(char* data, std::size_t size, std::size_t count, void* self) noexcept {
  auto* r = static_cast<HttpRequest*>(self);
  const std::size_t n = size * count;
  // A short count stops the transfer. No exception may cross into curl: keep it as the error.
  try {
    // Compares with the room left, so no sum can overflow; the min keeps the subtraction from
    // wrapping below zero. With a limit of 100 and 90 bytes held, a chunk of 10 fits and one of 11
    // stops the transfer.
    if (n > r->maxBytes_ - std::min(r->maxBytes_, r->body_.size())) {
      r->transfer_->callbackError = kReplyTooLarge;
      return 0;
    }
    r->body_.append(data, n);
    return n;
  } catch (const std::exception& e) {
    r->transfer_->callbackError = std::string("reply not kept: ") + e.what();
  } catch (...) {
    r->transfer_->callbackError = "reply not kept";
  }
  return 0;
}

std::shared_ptr<HttpRequest> HttpRequest::Create(const std::string& url, const HttpRequestDef& def) {
  std::shared_ptr<HttpRequest> r(new HttpRequest());
  r->url_ = url;
  r->maxBytes_ = def.maxReplyBytes;
  CURL* easy = r->transfer_->easy.get();
  curl_easy_setopt(easy, CURLOPT_URL, r->url_.c_str());
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, def.connectTimeout);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, def.totalTimeout);
  // Keeps curl from using signals for time-outs, which would affect the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  // Redirects are held to the same two schemes as the first address, so a reply cannot lead on to
  // something like file.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, Http::Instance().def().userAgent.c_str());
  // Refuses announced replies up front; the write callback catches the unannounced (chunked).
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(def.maxReplyBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r->transfer_->curlError);
  // Lets Poll() get from the bare easy handle in a completion message back to its request. The raw
  // pointer holds because active_ owns the request while it is in flight.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, r.get());
  return r;
}

std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url, const HttpRequestDef& def) {
  std::shared_ptr<HttpRequest> r = Create(url, def);
  Http::Instance().Start(r);
  return r;
}

std::shared_ptr<HttpRequest> HttpRequest::PostForm(const std::string& url, const Fields& fields,
                                                   const HttpRequestDef& def) {
  std::shared_ptr<HttpRequest> r = Create(url, def);
  r->postBody_ = EncodeForm(fields);
  CURL* easy = r->transfer_->easy.get();
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
  // Curl does not copy these bytes, which is why the body sits in a member that lasts until the
  // transfer is over.
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r->postBody_.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(r->postBody_.size()));
  r->transfer_->headers.reset(curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded"));
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, r->transfer_->headers.get());
  Http::Instance().Start(r);
  return r;
}

// The Poll() at the end can already complete a request, for example on an immediate failure, so
// Get() and PostForm() may return one that is done.
void Http::Start(const std::shared_ptr<HttpRequest>& r) {
  curl_multi_add_handle(multi_->handle.get(), r->transfer_->easy.get());
  active_.push_back(r);
  // Start connecting now; the rest happens in the frame polls.
  Poll();
}

void Http::Remove(HttpRequest* request) {
  // Detached before the reference is dropped: that reference may be the last, and an easy handle
  // must leave the multi handle before it is destroyed.
  curl_multi_remove_handle(multi_->handle.get(), request->transfer_->easy.get());
  std::erase_if(active_, [request](const std::shared_ptr<HttpRequest>& r) { return r.get() == request; });
}

void Http::Poll() {
  if (active_.empty()) return;
  CURLM* multi = multi_->handle.get();
  int running = 0;
  curl_multi_perform(multi, &running);
  for (auto& r : active_) {
    curl_off_t total = 0, now = 0;
    CURL* easy = r->transfer_->easy.get();
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &now);
    // Curl reports -1 for an unknown length, which leaves progress as it was; 250 of 1000 bytes
    // gives 0.25.
    if (total > 0) r->progress_ = std::min(1.0f, static_cast<float>(now) / static_cast<float>(total));
  }
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    HttpRequest* request = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &request);
    // Copied now, because detaching the handle in Remove() makes msg invalid.
    const int code = msg->data.result;
    // Keep the request alive while it finishes; the caller may hold the only other reference.
    std::shared_ptr<HttpRequest> keep;
    for (auto& r : active_)
      if (r.get() == request) keep = r;
    Remove(request);
    if (keep) keep->Finish(code);
  }
}

// Other transfers advance meanwhile too. Each round sleeps up to 10 ms for socket activity instead
// of spinning, so the wait can run slightly past the limit.
bool Http::WaitFor(const HttpRequest& request, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!request.IsDone() && std::chrono::steady_clock::now() < until) {
    Poll();
    if (!request.IsDone()) {
      int fds = 0;
      curl_multi_poll(multi_->handle.get(), nullptr, 0, 10, &fds);
    }
  }
  return request.IsDone();
}

// Only the first call counts. A curl failure takes the most specific message there is, from the
// callback's own down to curl's generic text. A status of 400 or more is also an error but keeps
// its body, so the server's explanation can still be read.
void HttpRequest::Finish(int curlCode) {
  if (done_) return;
  done_ = true;
  curl_easy_getinfo(transfer_->easy.get(), CURLINFO_RESPONSE_CODE, &status_);
  if (curlCode != CURLE_OK) {
    error_ = !transfer_->callbackError.empty()      ? transfer_->callbackError
             : curlCode == CURLE_FILESIZE_EXCEEDED  ? std::string(kReplyTooLarge)
             : curlCode == CURLE_ABORTED_BY_CALLBACK ? std::string("aborted")
             : transfer_->curlError[0]              ? std::string(transfer_->curlError)
                                                    : std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    // A failed reply is not half shown.
    body_.clear();
  } else if (status_ >= 400) {
    error_ = "HTTP " + std::to_string(status_);
  } else {
    progress_ = 1;
  }
}

void HttpRequest::Abort() {
  if (done_) return;
  Http& http = Http::Instance();
  // active_ may hold the last reference, and without this one Remove() could destroy the request
  // before Finish() runs on it.
  std::shared_ptr<HttpRequest> keep;
  for (auto& r : http.active_)
    if (r.get() == this) keep = r;
  http.Remove(this);
  Finish(CURLE_ABORTED_BY_CALLBACK);
}

std::shared_ptr<Texture> HttpRequest::texture() {
  if (!done_ || !error_.empty()) return nullptr;
  // Failure is remembered too, so a reply that is no picture is decoded once and not on every
  // call.
  if (!textureTried_) {
    textureTried_ = true;
    texture_ = DecodePicture(body_);
  }
  return texture_;
}

}  // namespace vt
