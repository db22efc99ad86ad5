/*
 * Carries out the rate and share requests and logs how each ended. RateGame sorts a link into one
 * of four results, while ShareGame attempts a picture and a text copy independently of each other.
 * Sharing depends on the hooks stored by SetDesktopHooks; until they are set, it reports no
 * picture and no copied text.
 */
#include "platform/desktop_actions.h"

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/device/desktop.h"
#include "engine/device/device.h"

#include <cstdio>
#include <system_error>

namespace vt {

namespace {
DesktopHooks g_hooks;

// The name is exact to the second: a picture at 09:07:02 ends in "-090702.png", and a second one
// within that second gets the same path.
std::filesystem::path PictureName() {
  const device::LocalDateTime t = device::Now();
  char name[64];
  std::snprintf(name, sizeof name, "velvetrack-%04d%02d%02d-%02d%02d%02d.png", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return DataDir() / "screenshots" / name;
}
}  // namespace

const char* RateResultName(RateResult result) {
  switch (result) {
    case RateResult::opened: return "opened";
    case RateResult::noLink: return "no store link";
    case RateResult::refused: return "refused";
    case RateResult::failed: return "failed";
  }
  return "?";
}

void SetDesktopHooks(DesktopHooks hooks) { g_hooks = std::move(hooks); }

RateResult RateGame(const std::string& storeLink) {
  RateResult result = RateResult::opened;
  // The order matters: an empty link is told apart from a bad one, and only a link that passed the
  // check reaches the browser.
  if (storeLink.empty()) result = RateResult::noLink;
  else if (!device::IsWebLink(storeLink)) result = RateResult::refused;
  else if (!device::OpenWebLink(storeLink)) result = RateResult::failed;
  Log(std::string("Rate: ") + (result == RateResult::opened    ? "the store page was opened in the browser"
                               : result == RateResult::noLink  ? "no store page known yet, nothing opened"
                               : result == RateResult::refused ? "the store link is not a web link, nothing opened"
                                                               : "the browser could not be started"));
  return result;
}

ShareResult ShareGame(const std::string& text) {
  ShareResult result;
  const std::filesystem::path picture = PictureName();
  std::error_code ec;
  // With the error code a folder that cannot be made does not throw; the picture is skipped and
  // the text is still copied.
  std::filesystem::create_directories(picture.parent_path(), ec);
  if (!ec && g_hooks.savePicture && g_hooks.savePicture(picture)) result.picture = picture;
  result.textCopied = !text.empty() && g_hooks.copyText && g_hooks.copyText(text);
  Log("Share: " + (result.picture.empty() ? std::string("no picture (no window)") : "picture " + result.picture.string()) +
      (result.textCopied ? ", text copied to the clipboard" : ", text not copied"));
  return result;
}

}  // namespace vt
