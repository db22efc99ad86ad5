#pragma once
// Where one HTTP/1.x request ends in the bytes read from a connection so far, so that a request
// is handed to a worker only once it has arrived whole.

#include <cstddef>
#include <string_view>

namespace vt::server {

/// The request line and headers may take this many bytes; a client that sends more is refused.
constexpr size_t kMaxRequestHead = 8192;

struct RequestFrame {
  enum class State { Incomplete, Complete, Bad };
  State state = State::Incomplete;
  /// Complete: bytes of this request, from the start of the buffer.
  size_t length = 0;
  /// Complete: the body is over the limit and was left unread; the connection must close after
  /// the reply.
  bool bodyLeftUnread = false;
};

/// Frames the request at the start of `bytes`; bodies come with Content-Length or chunked. A body
/// declared longer than `maxBody` is not waited for: the request ends with its headers, and the
/// server's parser refuses it by its declared length.
RequestFrame FrameRequest(std::string_view bytes, size_t maxBody);

}  // namespace vt::server
