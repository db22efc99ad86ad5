#pragma once
// The plain log: free text lines, no levels. Tests can capture it.

#include <functional>
#include <string>
#include <string_view>

namespace vt {

/// Writes one line to the log (stderr unless a sink is set).
void Log(std::string_view line);

/// Replaces the log's output; an empty function restores stderr. Returns the previous sink.
using LogSink = std::function<void(std::string_view)>;
LogSink SetLogSink(LogSink sink);

/// Aborts with a message: used for programming errors, never for bad data.
[[noreturn]] void AssertFailed(const char* expr, const char* file, int line, std::string_view message);

}  // namespace vt

#define VT_ASSERT(cond, message)                                              \
  do {                                                                        \
    if (!(cond)) ::vt::AssertFailed(#cond, __FILE__, __LINE__, (message));    \
  } while (0)
