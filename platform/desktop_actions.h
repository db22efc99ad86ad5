#pragma once
// The rating and sharing actions on a desktop: rating opens the game's store page in the
// browser; sharing saves a picture of the game and puts the share text on the clipboard. Each
// tells what it did, for the dialog that asked and for the log.

#include <filesystem>
#include <functional>
#include <string>

namespace vt {

enum class RateResult {
  /// The browser was asked to open the store page.
  opened,
  /// The service has not told the game its store page yet.
  noLink,
  /// The link was not a plain web link and was not opened.
  refused,
  /// The browser could not be started.
  failed,
};
const char* RateResultName(RateResult result);

struct ShareResult {
  /// Where the picture goes; empty when none could be taken (no window).
  std::filesystem::path picture;
  bool textCopied = false;
};

/// What the window offers the actions (set by the game once its window is open): a picture of
/// the next drawn frame at a path, and the clipboard. Without a window both answer false.
struct DesktopHooks {
  std::function<bool(const std::filesystem::path&)> savePicture;
  std::function<bool(const std::string&)> copyText;
};
void SetDesktopHooks(DesktopHooks hooks);

RateResult RateGame(const std::string& storeLink);
/// The picture goes to <data folder>/screenshots/velvetrack-<date>-<time>.png.
ShareResult ShareGame(const std::string& text);

}  // namespace vt
