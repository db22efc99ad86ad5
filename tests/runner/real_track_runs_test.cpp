// The game binary on the real track, played with input scripts: a run left alone ends against
// an obstacle, and no pattern of keys takes the runner out of the world.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace vt {
namespace {

namespace fs = std::filesystem;

// The frame the menu takes the first key at; the frame the run is under way by (the tap's
// camera swing and the intro take under two seconds); the first-run guide's four moves.
constexpr int kStartFrame = 100;
constexpr int kRunFrame = kStartFrame + 150;
const std::vector<std::pair<int, const char*>> kGuideMoves = {
    {kRunFrame, "Left"}, {kRunFrame + 85, "Right"}, {kRunFrame + 185, "Up"}, {kRunFrame + 285, "Down"}};
const char* const kCrashKinds[] = {"front", "back", "backScene", "policeCatch"};

std::string RunGame(const std::string& args) {
  const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 ") + VELVETRACK_BIN + " " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  if (p) ::pclose(p);
  return out;
}

bool IsCrashKind(const std::string& kind) {
  for (const char* k : kCrashKinds)
    if (kind == k) return true;
  return false;
}

class RealTrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vt-track-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// An input script of key presses (down, then up the next frame).
  fs::path Script(const std::string& name, const std::vector<std::pair<int, const char*>>& presses) const {
    const fs::path path = dir / name;
    std::ofstream out(path);
    out << "1 screen 540 960\n";
    for (const auto& [frame, key] : presses) out << frame << " key down " << key << "\n" << frame + 1 << " key up " << key << "\n";
    return path;
  }
  /// Plays a script on the player data of `data` and returns the summary.
  std::string Play(const fs::path& script, const std::string& data, int seconds, const fs::path& dump = {}) const {
    return RunGame("--headless --seed 1 --input " + script.string() + " --seconds " + std::to_string(seconds) +
                   " --data-dir " + (dir / data).string() + (dump.empty() ? "" : " --dump-state " + dump.string()));
  }

  fs::path dir;
};

// The guide done once, a second launch starts a run and never touches a key again.
TEST_F(RealTrackTest, ARunLeftAloneEndsAgainstAnObstacleWithinAMinute) {
  std::vector<std::pair<int, const char*>> guide = {{kStartFrame, "Return"}};
  guide.insert(guide.end(), kGuideMoves.begin(), kGuideMoves.end());
  Play(Script("guide.txt", guide), "data", 10);
  const fs::path dump = dir / "state.json";
  const std::string out = Play(Script("start.txt", {{kStartFrame, "Return"}}), "data", 62, dump);
  std::ifstream in(dump);
  const nlohmann::json s = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(s.is_object()) << out;
  EXPECT_EQ(s["gameGuide"], "NO");
  const std::string ended = s.value("endedRun", "");
  EXPECT_TRUE(IsCrashKind(ended)) << "ended: \"" << ended << "\"\n" << out;
  EXPECT_NE(s.value("endedBy", ""), "") << out;
  EXPECT_NE(out.find("run 1: score "), std::string::npos) << out;
  EXPECT_NE(out.find("ended " + ended), std::string::npos) << out;
}

// Every run these scripts play ends in a crash of the track (a side wall's bounce, a barrier,
// the chaser), never in a fall out of the world.
TEST_F(RealTrackTest, NoKeysTakeTheRunnerOutOfTheWorld) {
  struct Pattern {
    const char* name;
    std::vector<const char*> keys;
    int every;  // frames between presses
  };
  const Pattern patterns[] = {
      {"hold left", {"Return", "Left", "Left", "Left"}, 20},
      {"hold right", {"Return", "Right", "Right", "Right"}, 20},
      {"mash every key", {"Left", "Up", "Right", "Down", "Return", "Space", "A", "D", "W", "S"}, 5},
  };
  const std::regex runLine(R"(run (\d+): score \d+, \d+ diamonds, (ended (\S+)|still running))");
  int data = 0;
  for (const Pattern& p : patterns) {
    SCOPED_TRACE(p.name);
    std::vector<std::pair<int, const char*>> presses = {{kStartFrame, "Return"}};
    presses.insert(presses.end(), kGuideMoves.begin(), kGuideMoves.end());
    for (int frame = kRunFrame + 305, i = 0; frame < 60 * 60; frame += p.every, ++i)
      presses.emplace_back(frame, p.keys[static_cast<std::size_t>(i) % p.keys.size()]);
    const std::string out = Play(Script("keys.txt", presses), "data" + std::to_string(++data), 60);
    int runs = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), runLine); it != std::sregex_iterator(); ++it) {
      ++runs;
      if ((*it)[3].matched) EXPECT_TRUE(IsCrashKind((*it)[3].str())) << it->str();
    }
    EXPECT_GE(runs, 1) << out;
    EXPECT_EQ(out.find("ended fell"), std::string::npos) << out;
  }
}

// Five minutes of the bot on the real track: what it picked up is in the dump, by kind, and the
// flights and power-ups it took left the run going.
TEST_F(RealTrackTest, FiveMinutesOfAutoplayListWhatWasPickedUp) {
  const fs::path dump = dir / "state.json";
  const std::string out = RunGame("--headless --seed 1 --autoplay --seconds 300 --server off --data-dir " +
                                  (dir / "data").string() + " --dump-state " + dump.string());
  std::ifstream in(dump);
  const nlohmann::json s = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(s.is_object()) << out;
  const nlohmann::json& picked = s["itemsPicked"];
  ASSERT_TRUE(picked.is_object()) << out;
  for (const char* kind : {"coin", "trampoline", "xpoint"}) EXPECT_GT(picked.value(kind, 0), 0) << kind << "\n" << picked;
  EXPECT_EQ(out.find("ended fell"), std::string::npos) << out;
}

}  // namespace
}  // namespace vt
