/*
 * Sends log lines to one replaceable process-wide sink or to stderr, and ends the program on a
 * failed assertion, which bypasses the sink.
 */
#include "engine/base/log.h"

#include <cstdio>
#include <cstdlib>

namespace vt {

namespace {
LogSink& Sink() {
  static LogSink sink;
  return sink;
}
}  // namespace

void Log(std::string_view line) {
  if (auto& sink = Sink()) {
    sink(line);
    return;
  }
  // A string_view need not end in a null character, so the length is passed as the precision.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogSink SetLogSink(LogSink sink) {
  // The old sink is moved out before the new one is stored, so the caller can put it back later.
  LogSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

void AssertFailed(const char* expr, const char* file, int line, std::string_view message) {
  std::fprintf(stderr, "assertion failed: %s (%s:%d): %.*s\n", expr, file, line,
               static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace vt
