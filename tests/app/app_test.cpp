// The game binary as a player or a tool runs it: a first launch headless, an offscreen
// screenshot without any display server, a recorded run replayed headless and drawn, bad
// command lines.

#include "engine/net/http.h"
#include "engine/store/preferences.h"
#include "tests/app/game_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vt {
namespace {

namespace fs = std::filesystem;

using Result = app_test::GameResult;
using app_test::RunGame;

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vt-app-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(AppTest, AFirstLaunchWritesTheStartingStateAndTheDayStamp) {
  const fs::path data = dir / "data";
  const fs::path dump = dir / "state.json";
  const Result r = RunGame("--headless --data-dir " + data.string() + " --frames 10 --dump-state " + dump.string() +
                       " --device-id 4f2a9c81e7 --seed 3");
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(dump);
  const nlohmann::json s = nlohmann::json::parse(in);
  EXPECT_EQ(s["totalCoin"], 0);
  EXPECT_EQ(s["totalKey"], 0);
  EXPECT_EQ(s["totalSkis"], 5);
  EXPECT_EQ(s["totalHeadStart"], 0);
  EXPECT_EQ(s["totalScore"], 100);
  EXPECT_EQ(s["codeHeroUse"], "001");
  EXPECT_EQ(s["codeSkisUse"], "003");
  EXPECT_EQ(s["listSkisUnlock"], (nlohmann::json{"003", "018"}));
  EXPECT_EQ(s["gameGuide"], "YES");
  EXPECT_EQ(s["newMissions"], true);

  Preferences store;
  ASSERT_TRUE(store.Open(data));
  for (const std::string& key : store.Keys()) {
    if (key == "SaveVersionCode" || key == "AssetVersion" || key.ends_with("mh")) continue;
    if (store.GetString(key, "\x01") == "\x01") continue;  // plain integers carry no copy
    EXPECT_TRUE(store.HasKey(key + "mh")) << key;
  }
  EXPECT_TRUE(store.HasKey("SaveOldDay"));
  EXPECT_TRUE(store.HasKey("SaveOldDaymh"));
}

TEST_F(AppTest, AnOffscreenRunWritesTheScreenshotItWasAskedFor) {
  const fs::path shot = dir / "out.png";
  const Result r = RunGame("--offscreen --demo --size 270x480 --data-dir " + (dir / "d").string() + " --screenshot " +
                       shot.string() + " --at-frame 30");
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_TRUE(fs::exists(shot)) << r.output;
  std::ifstream png(shot, std::ios::binary);
  char magic[8] = {};
  png.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(shot), 10000u) << "a real picture, not an empty frame";
}

// The review demo draws a line in each of the eleven languages' scripts over the track: every
// line's band holds bright text pixels (the text is white on a dark panel).
TEST_F(AppTest, TheDemoDrawsALineInEveryScript) {
  const fs::path shot = dir / "demo.png";
  const Result r = RunGame("--offscreen --demo --data-dir " + (dir / "d").string() + " --screenshot " + shot.string() +
                           " --at-frame 30");
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(shot, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto picture = DecodePicture(bytes);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->width(), 540);
  // Lines sit about 47 pixels apart from y = 57 down (canvas scale 1.125).
  for (int line = 0; line < 11; ++line) {
    const int centre = 57 + 47 * line;
    int bright = 0;
    for (int y = centre - 12; y <= centre + 12; ++y)
      for (int x = 40; x < 500; ++x) {
        const std::uint32_t p = picture->Pixel(x, y);
        if ((p & 255) > 225 && ((p >> 8) & 255) > 225 && ((p >> 16) & 255) > 225) ++bright;
      }
    EXPECT_GT(bright, 250) << "line " << line << " has no text";
  }
  EXPECT_EQ(r.output.find("missing"), std::string::npos) << r.output;
}

// A recorded minute of play, replayed in two processes at fixed frames, one headless and one
// drawing offscreen, ends in the same state with the same score: nothing the game does
// depends on whether it draws.
TEST_F(AppTest, ARecordedMinuteEndsInTheSameStateHeadlessAndDrawn) {
  const char* root = std::getenv("VT_SOURCE_DIR");
  const fs::path replay = fs::path(root ? root : ".") / "tests" / "replays" / "one_minute_run.txt";
  ASSERT_TRUE(fs::exists(replay)) << replay;
  struct Replayed {
    std::string hash;
    double score = 0;
  };
  const auto play = [&](const std::string& mode, const std::string& name) {
    const fs::path dump = dir / (name + ".json");
    const Result r = RunGame(mode + " --input " + replay.string() + " --seconds 60 --seed 1 --data-dir " +
                             (dir / name).string() + " --dump-state " + dump.string());
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(dump);
    const nlohmann::json s = nlohmann::json::parse(in, nullptr, false);
    if (!s.is_object()) {
      ADD_FAILURE() << name << ": no state dump\n" << r.output;
      return Replayed{};
    }
    EXPECT_NE(r.output.find("state hash: " + s.value("stateHash", std::string("?"))), std::string::npos) << r.output;
    return Replayed{s.value("stateHash", std::string()), s.value("bestRunScore", 0.0)};
  };
  const Replayed headless = play("--headless", "headless");
  // The picture's size plays no part in the game; a small one keeps the software renderer quick.
  const Replayed drawn = play("--offscreen --size 64x112", "drawn");
  ASSERT_EQ(headless.hash.size(), 16u);
  // The run this replay plays, pinned: a change that alters it on purpose updates the value in
  // the same commit and says why.
  EXPECT_EQ(headless.hash, "d035f920653c5067");
  EXPECT_EQ(drawn.hash, headless.hash);
  EXPECT_EQ(drawn.score, headless.score);
  EXPECT_GT(headless.score, 100) << "the replay started a run and kept it going";
}

// A first run played with the keys finishes page 0's "Jump 20 times" (task 3): the task is done,
// its "task complete" popup is open when the run is stopped, and a second launch on the same
// data folder and device reads the page's done flags back.
TEST_F(AppTest, AJumpTaskFinishedInARunIsAnnouncedAndSaved) {
  const char* root = std::getenv("VT_SOURCE_DIR");
  const fs::path replay = fs::path(root ? root : ".") / "tests" / "replays" / "twenty_jumps.txt";
  ASSERT_TRUE(fs::exists(replay)) << replay;
  const fs::path data = dir / "data";
  const auto launch = [&](const std::string& args, const std::string& name) {
    const fs::path dump = dir / (name + ".json");
    const Result r = RunGame("--headless --seed 1 --device-id 7d3e21 --data-dir " + data.string() + " --dump-state " +
                             dump.string() + " " + args);
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(dump);
    return nlohmann::json::parse(in, nullptr, false);
  };
  constexpr int kJumpTask = 3;
  // The twentieth jump lands a little before this frame; its popup is still open.
  const nlohmann::json run = launch("--input " + replay.string() + " --frames 4300", "run");
  ASSERT_TRUE(run.is_object());
  EXPECT_EQ(run["pageTask"], 0);
  EXPECT_EQ(run["listTask"][kJumpTask], 1) << run["listTask"];
  EXPECT_GE(run["countVar"][kJumpTask].get<float>(), 20.0f);
  EXPECT_EQ(run["messageTask"], kJumpTask);
  EXPECT_EQ(run["lastMessageTask"], kJumpTask);

  const nlohmann::json again = launch("--frames 10", "again");
  ASSERT_TRUE(again.is_object());
  EXPECT_EQ(again["pageTask"], 0);
  EXPECT_EQ(again["listTask"], run["listTask"]);
  EXPECT_EQ(again["messageTask"], -1) << "no run, no popup";
}

TEST_F(AppTest, BadCommandLinesAreRefusedWithAReason) {
  for (const char* args : {"--frames many", "--seconds -1", "--size 12", "--at-frame 0", "--no-such-option"}) {
    const Result r = RunGame(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.output.find("velvetrack:"), std::string::npos) << args;
  }
  EXPECT_EQ(RunGame("--help").status, 0);
}

}  // namespace
}  // namespace vt
