#pragma once
// What a desktop offers a program besides its window: handing a web link to the browser.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vt::device {

/// A link the browser may be given: http or https, a host, and only printable characters that
/// need no quoting (no spaces, quotes, backslashes or angle brackets).
bool IsWebLink(std::string_view url);

/// Starts a program with its arguments, without a shell, and does not wait for it (it is
/// reaped later). False when it could not be started.
bool StartProgram(const std::vector<std::string>& argv);

/// Hands a web link to the desktop's browser (xdg-open). Refuses anything but a web link.
/// Returns whether the browser was asked.
bool OpenWebLink(const std::string& url);

/// Replaces StartProgram for tests (empty restores it).
void SetProgramStarterOverride(std::function<bool(const std::vector<std::string>&)> starter);

}  // namespace vt::device
