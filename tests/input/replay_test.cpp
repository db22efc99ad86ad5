// Recorded input: the script format, replaying a script by frame, and recording a run so
// that its replay gives every frame the same input.

#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/scene/engine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

namespace vt::test {
namespace {

/// What game code can read of one frame's input.
struct Snapshot {
  PointerPhase phase = PointerPhase::kNone;
  Vec2 position{0, 0}, downPosition{0, 0}, delta{0, 0}, screen{0, 0};
  // Bit k stands for the key with enum value k, so the shifts in Take() are defined only while
  // Key::kCount is at most 64. The pad masks below have 32 bits and the same limit at 32.
  std::uint64_t keysDown = 0, keysHeld = 0;
  std::uint32_t padDown = 0, padHeld = 0;
  std::array<float, static_cast<std::size_t>(PadAxis::kCount)> axes{};
  // Compares every member, floats by exact value, so a recording that rounds a coordinate fails
  // the replay test. A member added here joins the comparison by itself, but means nothing until
  // Take() fills it.
  bool operator==(const Snapshot&) const = default;
};

// Reads what the last frame left in the static Input, so RunFrames() calls it right after each
// tick. Both loops start at 1 and leave bit 0 clear; an enum value of 3 sets bit 3, that is 8.
Snapshot Take() {
  Snapshot s;
  const PointerState& p = Input::pointer();
  s.phase = p.phase;
  s.position = p.position;
  s.downPosition = p.downPosition;
  s.delta = p.delta;
  s.screen = Input::screenSize();
  for (int k = 1; k < static_cast<int>(Key::kCount); ++k) {
    if (Input::GetKeyDown(static_cast<Key>(k))) s.keysDown |= std::uint64_t{1} << k;
    if (Input::GetKey(static_cast<Key>(k))) s.keysHeld |= std::uint64_t{1} << k;
  }
  for (int b = 1; b < static_cast<int>(PadButton::kCount); ++b) {
    if (Input::GetPadButtonDown(static_cast<PadButton>(b))) s.padDown |= 1u << b;
    if (Input::GetPadButton(static_cast<PadButton>(b))) s.padHeld |= 1u << b;
  }
  for (std::size_t a = 0; a < s.axes.size(); ++a) s.axes[a] = Input::GetPadAxis(static_cast<PadAxis>(a));
  return s;
}

// The phase's enum value indexes the names, so their order has to follow PointerPhase. Only the
// first two axes are printed, and neither the press point nor the screen size: frames that differ
// just there fail with the same text on both sides.
std::string Describe(const Snapshot& s) {
  const char* phases[] = {"none", "down", "held", "up"};
  return std::string(phases[static_cast<int>(s.phase)]) + " at " + std::to_string(s.position.x) + "," +
         std::to_string(s.position.y) + " delta " + std::to_string(s.delta.x) + "," + std::to_string(s.delta.y) +
         " keys down " + std::to_string(s.keysDown) + " held " + std::to_string(s.keysHeld) + " pad down " +
         std::to_string(s.padDown) + " held " + std::to_string(s.padHeld) + " stick " + std::to_string(s.axes[0]) +
         "," + std::to_string(s.axes[1]);
}

/// Runs `frames` engine frames with an input system; `feed(frame)` acts as a back end before
/// each one. Returns each frame's input.
std::vector<Snapshot> RunFrames(const InputSystemDef& def, int frames, const std::function<void(int)>& feed = {}) {
  // Input is static and outlives the engine, so a key left down by an earlier run would show up in
  // frame 1.
  Input::Reset();
  std::vector<Snapshot> out;
  {
    // The inner scope ends the input system, then the engine, before Input is reset and before the
    // caller can open a recorded file for replay.
    Engine engine;
    InputSystem input(def);
    // EXPECT rather than ASSERT, as ASSERT's bare return does not compile in a function that
    // returns a value.
    EXPECT_TRUE(input.ok()) << input.error();
    engine.AddSystem(&input);
    for (int f = 1; f <= frames; ++f) {
      // Fed before the tick, so that what feed(3) sends is part of frame 3. Counting starts at 1,
      // as in the scripts, where frame 0 is an error.
      if (feed) feed(f);
      engine.Tick(1.0 / 60.0);
      out.push_back(Take());
    }
  }
  Input::Reset();
  return out;
}

// The process id keeps tests running side by side out of each other's files; the same name twice
// in one process gives the same path. Process 42 and "record.txt" give vt_input_42record.txt in
// the temporary folder.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("vt_input_") + std::to_string(getpid()) + name)).string();
}

TEST(InputScriptTest, BadLinesAreSkippedWithTheirLineNumber) {
  std::vector<std::string> errors;
  const auto events = ParseInputScript(
      "# comment\n"
      "5 key down Left\n"
      "\n"
      "x key down Left\n"         // 4: no frame
      "6 key down Insert\n"       // 5: unknown key
      "6 pointer down 10\n"       // 6: missing y
      "4 key up Left\n"           // 7: back in time
      "0 key up Left\n"           // 8: frame 0
      "7 screen 0 960\n"          // 9: empty screen
      "7 pointer move 1.5 -2   # trailing comment\r\n"
      "8 wiggle\n"                // 11
      "8 pad down StickUp\n"      // 12: read from the stick, never fed
      "8 pad axis LeftX 1.5\n"    // 13: past the stick's travel
      "8 pad axis LeftY -0.25\n",
      errors);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1], (InputEvent{7, InputEvent::Kind::kPointerMove, Key::kNone, {1.5f, -2}}));
  EXPECT_EQ(events[2], (InputEvent{.frame = 8, .kind = InputEvent::Kind::kPadAxis, .axis = PadAxis::kLeftY, .value = -0.25f}));
  ASSERT_EQ(errors.size(), 9u);
  const char* lines[] = {"line 4:", "line 5:", "line 6:", "line 7:", "line 8:", "line 9:", "line 11:", "line 12:", "line 13:"};
  for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i].rfind(lines[i], 0), 0u) << errors[i];
}

TEST(InputScriptTest, FormattedEventsReadBackTheSame) {
  // Frames must not go down from one entry to the next, since the parser rejects a step back;
  // repeats are fine. The fractions catch lost digits: printed with six decimals, -1e-7 would come
  // back as zero.
  const std::vector<InputEvent> events = {
      {1, InputEvent::Kind::kScreen, Key::kNone, {540, 960}},
      {2, InputEvent::Kind::kKeyDown, Key::kSpace, {}},
      {2, InputEvent::Kind::kKeyUp, Key::kEscape, {}},
      {3, InputEvent::Kind::kPointerDown, Key::kNone, {0.1f, 333.333f}},
      {3, InputEvent::Kind::kPointerMove, Key::kNone, {-1e-7f, 123456.789f}},
      {40, InputEvent::Kind::kPointerUp, Key::kNone, {12, 13}},
      {41, InputEvent::Kind::kKeyDown, Key::kK, {}},
      {41, InputEvent::Kind::kKeyDown, Key::k7, {}},
      {.frame = 42, .kind = InputEvent::Kind::kPadDown, .button = PadButton::kDpadLeft},
      {.frame = 42, .kind = InputEvent::Kind::kPadUp, .button = PadButton::kStart},
      {.frame = 43, .kind = InputEvent::Kind::kPadAxis, .axis = PadAxis::kRightY, .value = -0.123456789f},
  };
  std::string text;
  for (const InputEvent& e : events) {
    char line[96];
    FormatInputEvent(e, line, sizeof line);
    text += line;
    text += '\n';
  }
  std::vector<std::string> errors;
  EXPECT_EQ(ParseInputScript(text, errors), events) << text;
  EXPECT_TRUE(errors.empty());
}

TEST(InputReplayTest, AScriptIsFedAtItsFrames) {
  // The path is relative, so the test has to run from the folder that holds tests/.
  const auto frames = RunFrames({.replayPath = "tests/replays/press_drag_release.txt", .recordPath = ""}, 14);
  using P = PointerPhase;
  const std::uint32_t left = 1u << static_cast<int>(Key::kLeft);
  // Entry 0 is frame 1. Down and held default to no keys, and the position is expected to stay
  // where the pointer last was, even after release.
  struct Expect {
    P phase;
    Vec2 position, delta;
    std::uint32_t down = 0, held = 0;
  } expected[] = {
      /* 1 */ {P::kNone, {0, 0}, {0, 0}},
      /* 2 */ {P::kNone, {0, 0}, {0, 0}},
      /* 3 */ {P::kDown, {240, 600}, {0, 0}},
      /* 4 */ {P::kHeld, {230, 580}, {-10, -20}},
      /* 5 */ {P::kHeld, {180, 500}, {-50, -80}},
      /* 6 */ {P::kHeld, {180, 500}, {0, 0}},
      /* 7 */ {P::kUp, {180, 500}, {0, 0}},
      /* 8 */ {P::kNone, {180, 500}, {0, 0}},
      /* 9 */ {P::kNone, {180, 500}, {0, 0}, left, left},
      /* 10 */ {P::kNone, {180, 500}, {0, 0}},
      /* 11 */ {P::kNone, {180, 500}, {0, 0}},
      // A tap inside one frame shows its press, then its release the frame after.
      /* 12 */ {P::kDown, {100, 100}, {0, 0}},
      /* 13 */ {P::kUp, {120, 110}, {20, 10}},
      /* 14 */ {P::kNone, {120, 110}, {0, 0}},
  };
  ASSERT_EQ(frames.size(), std::size(expected));
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1) + ": " + Describe(frames[i]));
    EXPECT_EQ(frames[i].phase, expected[i].phase);
    EXPECT_EQ(frames[i].position, expected[i].position);
    EXPECT_EQ(frames[i].delta, expected[i].delta);
    EXPECT_EQ(frames[i].keysDown, expected[i].down);
    EXPECT_EQ(frames[i].keysHeld, expected[i].held);
    EXPECT_EQ(frames[i].screen, Vec2(540, 960));
  }
  // Index 4 is frame 5: the pointer is at 180,500 by then, but the press point of frame 3 still
  // stands.
  EXPECT_EQ(frames[4].downPosition, Vec2(240, 600));
}

TEST(InputReplayTest, ARecordedRunReplaysFrameByFrame) {
  // What a window might feed between frames, including what happens within one frame.
  const std::map<int, std::function<void()>> feeds = {
      {1, [] { Input::SetScreenSize({720, 1280}); }},
      {2, [] { Input::FeedPointerMove({50, 60}); }},  // a hover
      {3, [] { Input::FeedKey(Key::kA, true); Input::FeedKey(Key::kA, false); }},
      {4, [] { Input::FeedKey(Key::kRight, true); Input::FeedPointerDown({300, 400}); Input::FeedPointerMove({310, 390}); }},
      {5, [] { Input::FeedPointerDown({1, 1}); Input::FeedPointerMove({320, 380}); }},  // a second finger
      {6, [] { Input::FeedKey(Key::kRight, false); Input::FeedKey(Key::kRight, true); }},
      {7, [] { Input::FeedPointerMove({330.25f, 370.5f}); Input::FeedPointerUp({331, 369}); }},
      {9, [] { Input::FeedPointerDown({20, 30}); Input::FeedPointerUp({25, 35}); Input::FeedPointerMove({90, 90}); }},
      {11, [] { Input::FeedKey(Key::kRight, false); Input::SetScreenSize({540, 960}); }},
      // The pad: a press within a frame, a held button, the stick pushed and let back.
      {12, [] { Input::FeedPadButton(PadButton::kA, true); Input::FeedPadButton(PadButton::kA, false); }},
      {13, [] { Input::FeedPadButton(PadButton::kStart, true); Input::FeedPadAxis(PadAxis::kLeftX, -0.9f); }},
      {14, [] { Input::FeedPadAxis(PadAxis::kLeftY, 0.1f); }},
      {15, [] { Input::FeedPadButton(PadButton::kStart, false); Input::FeedPadAxis(PadAxis::kLeftX, 0); }},
  };
  const std::string path = TempPath("record.txt");
  // Frames 8, 10 and 16 have no entry, so they compare what is left once feeding stops, such as a
  // key still held or a pointer just released.
  const auto original = RunFrames({.replayPath = "", .recordPath = path}, 16, [&](int frame) {
    if (auto it = feeds.find(frame); it != feeds.end()) it->second();
  });
  const auto replayed = RunFrames({.replayPath = path, .recordPath = ""}, 16);
  ASSERT_EQ(replayed.size(), original.size());
  for (std::size_t i = 0; i < original.size(); ++i)
    EXPECT_EQ(replayed[i], original[i]) << "frame " << i + 1 << ": " << Describe(original[i]) << " replayed as "
                                        << Describe(replayed[i]);
  std::filesystem::remove(path);
}

TEST(InputReplayTest, FilesThatCannotBeOpenedAreReported) {
  std::vector<std::string> lines;
  // The sink writes to a local vector by reference, so the former one has to be back before this
  // function returns.
  LogSink previous = SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
  InputSystem missing({.replayPath = "tests/replays/no_such_file.txt", .recordPath = ""});
  InputSystem unwritable({.replayPath = "", .recordPath = "/nonexistent-folder/record.txt"});
  SetLogSink(previous);
  EXPECT_FALSE(missing.ok());
  EXPECT_FALSE(unwritable.ok());
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace vt::test
