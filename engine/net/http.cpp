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

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* r = static_cast<std::string*>(user);
  r->append(data, size * count);
  return size * count;
}
}  // namespace

Http& Http::Instance() {
  static CurlGlobal global;
  static Http http;
  return http;
}

Http::Http() { multi_ = curl_multi_init(); }

Http::~Http() {
  for (auto& r : active_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(r->easy_));
    r->Finish(CURLE_ABORTED_BY_CALLBACK);
  }
  active_.clear();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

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

std::string HttpRequest::EncodeForm(const Fields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += Escape(name) + "=" + Escape(value);
  }
  return body;
}

namespace {
std::shared_ptr<HttpRequest> Prepare(const std::string& url, const HttpOptions& o, CURL*& easy) {
  easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, o.connectTimeout);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, o.totalTimeout);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "velvetrack/1");
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxReplyBytes));
  return nullptr;
}
}  // namespace

std::shared_ptr<HttpRequest> HttpRequest::Get(const std::string& url, HttpOptions options) {
  Http& http = Http::Instance();
  std::shared_ptr<HttpRequest> r(new HttpRequest());
  CURL* easy = nullptr;
  Prepare(url, options, easy);
  r->easy_ = easy;
  r->url_ = url;
  r->maxBytes_ = options.maxReplyBytes;
  http.Start(r);
  return r;
}

std::shared_ptr<HttpRequest> HttpRequest::PostForm(const std::string& url, const Fields& fields, HttpOptions options) {
  Http& http = Http::Instance();
  std::shared_ptr<HttpRequest> r(new HttpRequest());
  CURL* easy = nullptr;
  Prepare(url, options, easy);
  r->easy_ = easy;
  r->url_ = url;
  r->maxBytes_ = options.maxReplyBytes;
  r->postBody_ = EncodeForm(fields);
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r->postBody_.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(r->postBody_.size()));
  auto* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  r->headers_ = headers;
  http.Start(r);
  return r;
}

HttpRequest::~HttpRequest() {
  if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
  if (headers_) curl_slist_free_all(static_cast<curl_slist*>(headers_));
}

void Http::Start(const std::shared_ptr<HttpRequest>& r) {
  CURL* easy = static_cast<CURL*>(r->easy_);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r->body_);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r->curlError_);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, r.get());
  curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  active_.push_back(r);
  // Start connecting now; the rest happens in the frame polls.
  Poll();
}

void Http::Remove(HttpRequest* request) {
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_));
  std::erase_if(active_, [request](const std::shared_ptr<HttpRequest>& r) { return r.get() == request; });
}

void Http::Poll() {
  if (active_.empty()) return;
  CURLM* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  for (auto& r : active_) {
    curl_off_t total = 0, now = 0;
    CURL* easy = static_cast<CURL*>(r->easy_);
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &now);
    if (total > 0) r->progress_ = std::min(1.0f, static_cast<float>(now) / static_cast<float>(total));
  }
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    HttpRequest* request = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &request);
    const int code = msg->data.result;
    // Keep the request alive while it finishes; the caller may hold the only other reference.
    std::shared_ptr<HttpRequest> keep;
    for (auto& r : active_)
      if (r.get() == request) keep = r;
    Remove(request);
    if (keep) keep->Finish(code);
  }
}

bool Http::WaitFor(const HttpRequest& request, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!request.IsDone() && std::chrono::steady_clock::now() < until) {
    Poll();
    if (!request.IsDone()) {
      int fds = 0;
      curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, 10, &fds);
    }
  }
  return request.IsDone();
}

void HttpRequest::Finish(int curlCode) {
  if (done_) return;
  done_ = true;
  curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &status_);
  if (curlCode != CURLE_OK) {
    error_ = curlCode == CURLE_ABORTED_BY_CALLBACK ? "aborted"
             : curlError_[0]                       ? std::string(curlError_)
                                                   : curl_easy_strerror(static_cast<CURLcode>(curlCode));
  } else if (status_ >= 400) {
    error_ = "HTTP " + std::to_string(status_);
  } else {
    progress_ = 1;
  }
}

void HttpRequest::Abort() {
  if (done_) return;
  Http& http = Http::Instance();
  std::shared_ptr<HttpRequest> keep;
  for (auto& r : http.active_)
    if (r.get() == this) keep = r;
  http.Remove(this);
  Finish(CURLE_ABORTED_BY_CALLBACK);
}

std::shared_ptr<Texture> HttpRequest::texture() {
  if (!done_ || !error_.empty()) return nullptr;
  if (!textureTried_) {
    textureTried_ = true;
    texture_ = DecodePicture(body_);
  }
  return texture_;
}

}  // namespace vt
