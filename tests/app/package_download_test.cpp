// The web service as a setting, and the track package fetched from it by the game binary: a
// first start against velvetrack-server downloads the package, keeps it with its version and
// plays on it; with the server stopped, or a listener that never answers, the game plays the
// kept package and a run starts all the same, within 20 s of game time.

#include "app/command_line.h"
#include "core/modules.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/store/preferences.h"
#include "tests/app/game_process.h"
#include "world/terrain_package.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vt {
namespace {

namespace fs = std::filesystem;

TEST(ServerSettingTest, OnlyHttpUrlsNameAServer) {
  const struct {
    const char* url;
    bool ok;
  } cases[] = {
      {"http://127.0.0.1:8080", true},
      {"https://play.example.org", true},
      {"https://play.example.org/game/", true},
      {"http://[::1]:9000", true},
      {"http://localhost", true},
      {"", false},
      {"127.0.0.1:8080", false},
      {"ftp://play.example.org", false},
      {"http://", false},
      {"http://:8080", false},
      {"http://host:0", false},
      {"http://host:65536", false},
      {"http://host:80x", false},
      {"http://user@host", false},
      {"http://host/a b", false},
      {"http://host/?q=1", false},
      {"http://host/#top", false},
      {"http://host\n", false},
      {"http://h\xC3\xA9te", false},
      {"http://[zz]:80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsServerUrl(c.url), c.ok) << '"' << c.url << '"';
}

TEST(ServerSettingTest, TheFirstGivenSourceWinsAndABadOneGivesTheDefault) {
  const std::string fallback = OnlineState{}.linkHost;
  const struct {
    const char* what;
    std::string flag, environment, stored;
    std::string url;
    bool chosen;
  } cases[] = {
      {"the command line first", "http://a:1", "http://b:2", "http://c:3", "http://a:1", true},
      {"then the variable", "", "http://b:2", "http://c:3", "http://b:2", true},
      {"then the setting", "", "", "https://c.example.org/", "https://c.example.org", true},
      {"none", "", "", "", fallback, false},
      {"a bad command line", "ftp://a", "http://b:2", "", fallback, false},
      {"a bad variable", "", "b:2", "http://c:3", fallback, false},
      {"a bad setting", "", "", "http://c:3/?x", fallback, false},
      {"off on the command line", "off", "http://b:2", "", "off", false},
      {"off in the setting", "", "", "off", "off", false},
  };
  for (const auto& c : cases) {
    std::string log;
    LogSink previous = SetLogSink([&](std::string_view line) { log += line; });
    const ServerSetting s = ChooseServer(c.flag, c.environment, c.stored);
    SetLogSink(std::move(previous));
    EXPECT_EQ(s.url, c.url) << c.what;
    EXPECT_EQ(s.chosen, c.chosen) << c.what;
    const bool bad = c.url == fallback && !(c.flag + c.environment + c.stored).empty();
    EXPECT_EQ(log.find("is not an http(s) URL, using " + fallback) != std::string::npos, bad) << c.what << ": " << log;
  }
}

using app_test::GameResult;
using app_test::ServiceProcess;
using app_test::SilentPort;

// The game bounded in wall-clock time, so that a hang fails instead of stalling, and without a
// VT_SERVER of the caller's unless one is given.
GameResult RunBounded(const std::string& args, const std::string& variables = "-u VT_SERVER") {
  return app_test::RunGame(args, "timeout 180 env " + variables);
}

int RunsStarted(const std::string& output) {
  const std::string marker = "runs started: ";
  const std::size_t at = output.find(marker);
  return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + marker.size());
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class PackageDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vt-download-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The package the game carries, built as the package builder builds it.
    std::string error;
    auto built = TerrainPackage::FromFolder(ContentRoot() / "assets" / "chunks", error);
    ASSERT_TRUE(built) << error;
    package = built->Serialize();
    std::ofstream(dir / "terrainsdata", std::ios::binary) << package;
    // Return every half second: the run starts as soon as the menu is there.
    std::ofstream script(dir / "start.txt");
    script << "1 screen 540 960\n";
    for (int frame = 30; frame < 1200; frame += 30) script << frame << " key down Return\n" << frame + 1 << " key up Return\n";
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Args(const std::string& extra) const {
    return "--headless --seconds 20 --device-id 4f2a9c81e7 --data-dir " + (dir / "data").string() + " --input " +
           (dir / "start.txt").string() + " " + extra;
  }
  std::string KeptVersion() const {
    Preferences store;
    EXPECT_TRUE(store.Open(dir / "data"));
    return store.GetString("AssetVersion", "none");
  }
  std::string Kept() const { return ReadFile(dir / "data" / "cache" / "terrainsdata.v0"); }
  void SetStoredServer(const std::string& url) const {
    Preferences store;
    ASSERT_TRUE(store.Open(dir / "data"));
    store.SetString("server", url);
    ASSERT_TRUE(store.Save());
  }

  fs::path dir;
  std::string package;
};

TEST_F(PackageDownloadTest, TheServersPackageIsKeptWithItsVersionAndPlayedWhenTheServerIsGone) {
  std::string url;
  {
    ServiceProcess server(dir / "server", {"--package", (dir / "terrainsdata").string(), "--package-version", "4294967295"});
    ASSERT_GT(server.port(), 0) << server.log();
    url = server.url();
    const GameResult first = RunBounded(Args("--server " + url));
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("playing the track package version 4294967295 downloaded"), std::string::npos)
        << first.output;
    EXPECT_GE(RunsStarted(first.output), 1) << first.output;
    EXPECT_EQ(KeptVersion(), "4294967295");
    EXPECT_EQ(Kept(), package);
  }

  // The server is stopped; the player's setting still names it.
  SetStoredServer(url);
  const GameResult gone = RunBounded(Args(""));
  ASSERT_EQ(gone.status, 0) << gone.output;
  EXPECT_NE(gone.output.find("playing the track package version 4294967295 kept"), std::string::npos) << gone.output;
  EXPECT_GE(RunsStarted(gone.output), 1) << gone.output;
  EXPECT_EQ(KeptVersion(), "4294967295");
  EXPECT_EQ(Kept(), package);

  // A server that takes the connection and never answers, named by the variable.
  SilentPort silent;
  const GameResult hung = RunBounded(Args(""), "VT_SERVER=" + silent.url());
  ASSERT_EQ(hung.status, 0) << hung.output;
  EXPECT_NE(hung.output.find("no reply within 10 s"), std::string::npos) << hung.output;
  EXPECT_NE(hung.output.find("playing the track package version 4294967295 kept"), std::string::npos) << hung.output;
  EXPECT_GE(RunsStarted(hung.output), 1) << hung.output;
  EXPECT_EQ(KeptVersion(), "4294967295");
  EXPECT_EQ(Kept(), package);
}

TEST_F(PackageDownloadTest, WithoutAServerTheGamePlaysTheBuiltInPackageAndAsksNoOne) {
  const GameResult r = RunBounded(Args(""));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("CreatePoolTerrains:"), std::string::npos) << "no download: " << r.output;
  EXPECT_GE(RunsStarted(r.output), 1) << r.output;
  EXPECT_FALSE(fs::exists(dir / "data" / "cache" / "terrainsdata.v0"));
}

}  // namespace
}  // namespace vt
