// Rating and sharing on a desktop: only plain web links reach the browser, started without a
// shell; sharing saves its picture under the data folder and copies the text.

#include "engine/base/paths.h"
#include "engine/device/desktop.h"
#include "engine/device/device.h"
#include "platform/desktop_actions.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt::test {
namespace {

// Drives RateGame and ShareGame with the process-wide device hooks replaced, so no browser starts
// and no real window, clipboard or clock is needed. Each program start is recorded as its argument
// list and answered with startWorks. A test sets up the hooks, makes the call and compares what
// the hooks received with the returned result. All of these replacements outlive a single test
// unless they are removed, which TearDown does.
class DesktopActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device::SetProgramStarterOverride([this](const std::vector<std::string>& argv) {
      started.push_back(argv);
      return startWorks;
    });
  }
  // The starter captures this fixture by pointer, so it must be gone before the fixture is
  // destroyed. The hooks and the fixed time would otherwise carry over into later tests.
  void TearDown() override {
    device::SetProgramStarterOverride({});
    SetDesktopHooks({});
    device::SetNowOverride(std::nullopt);
  }
  std::vector<std::vector<std::string>> started;
  bool startWorks = true;
};

// An empty link has its own result, distinct from a refused one. The first row holds ? & = and #,
// which have to arrive unchanged in the single argument.
TEST_F(DesktopActionsTest, OnlyAPlainWebLinkIsHandedToTheBrowser) {
  struct Case {
    const char* link;
    RateResult result;
  } cases[] = {
      {"https://store.example/velvetrack?id=1&ref=game#top", RateResult::opened},
      {"http://store.example", RateResult::opened},
      {"", RateResult::noLink},
      {"file:///etc/passwd", RateResult::refused},
      {"javascript:alert(1)", RateResult::refused},
      {"https://store.example/a b", RateResult::refused},
      {"https://store.example/\"; rm -rf ~", RateResult::refused},
      {"https://user@evil.example/", RateResult::refused},
      {"https://", RateResult::refused},
      {"--help", RateResult::refused},
  };
  for (const Case& c : cases) {
    // Emptied for every row, so the count below belongs to this link alone.
    started.clear();
    EXPECT_EQ(RateGame(c.link), c.result) << c.link;
    if (c.result == RateResult::opened) {
      ASSERT_EQ(started.size(), 1u) << c.link;
      EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", c.link})) << "one argument, no shell";
    } else {
      EXPECT_TRUE(started.empty()) << c.link;
    }
  }
  // A link of this form is accepted above, so failed can only come from the program starter's
  // answer.
  startWorks = false;
  EXPECT_EQ(RateGame("https://store.example"), RateResult::failed);
}

TEST_F(DesktopActionsTest, SharingSavesAPictureUnderTheDataFolderAndCopiesTheText) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vt_share_test";
  // A folder left by an earlier run would let the directory check below pass without ShareGame
  // having created anything.
  std::filesystem::remove_all(dir);
  SetDataDir(dir);
  // The fixed time makes the file name predictable: single digits are padded, so 9:05:07 becomes
  // 090507. The last value does not appear in the name.
  device::SetNowOverride(device::LocalDateTime{2026, 12, 25, 9, 5, 7, 5});
  std::filesystem::path asked;
  std::string copied;
  // The first hook takes the picture's path and the second the text. Both only record their
  // argument and report success, so no image is written, yet the folder must exist by the time the
  // call is over.
  SetDesktopHooks({[&](const std::filesystem::path& p) {
                     asked = p;
                     return true;
                   },
                   [&](const std::string& t) {
                     copied = t;
                     return true;
                   }});
  const ShareResult r = ShareGame("I ran 12345 on Velvetrack");
  EXPECT_EQ(r.picture, dir / "screenshots" / "velvetrack-20261225-090507.png");
  EXPECT_EQ(asked, r.picture);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "screenshots"));
  EXPECT_TRUE(r.textCopied);
  EXPECT_EQ(copied, "I ran 12345 on Velvetrack");

  // Without a window neither happens, and the result says so.
  SetDesktopHooks({});
  const ShareResult none = ShareGame("text");
  EXPECT_TRUE(none.picture.empty());
  EXPECT_FALSE(none.textCopied);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vt::test
