/*
 * Runs one whole game from a parsed command line: it opens a GameSession, ticks it until the frame
 * limit or a quit request, then prints a summary. Around each tick the loop compares the shared
 * state in Modules before and after, to note runs that ended and to sort heap allocations into
 * running play, other frames and the bot's planning. The result is the process's exit code: 1 when
 * the session cannot start or the state dump cannot be written, otherwise 0.
 */
#include "app/game_app.h"

#include "app/autoplay_bot.h"
#include "app/game_session.h"
#include "app/run_state_hash.h"
#include "engine/base/allocation_counter.h"
#include "core/modules.h"
#include "core/state_dump.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "ui/page_main_game.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace vt {

namespace {
constexpr double kFixedFrame = 1.0 / 60.0;
// Seconds of play after which the frame loop is expected to allocate nothing more.
constexpr double kWarmUpSeconds = 20.0;

// The player's saved state, and the run's fingerprint and best score for replay checks.
bool WriteDump(const std::string& path, const std::string& stateHash, float bestRunScore) {
  nlohmann::json state = DumpPlayerState();
  state["stateHash"] = stateHash;
  state["bestRunScore"] = bestRunScore;
  std::ofstream out(path);
  out << state.dump(2) << "\n";
  return static_cast<bool>(out);
}
}  // namespace

int RunGame(const CommandLine& cl) {
  // Without a window each tick advances by exactly 1/60 s, so game time does not depend on how
  // fast the machine runs. If both flags are given, headless wins in the choice of mode below.
  const bool fixedFrames = cl.headless || cl.offscreen;
  GameSessionOptions options;
  options.mode = cl.headless ? DisplayMode::kHeadless : cl.offscreen ? DisplayMode::kOffscreen : DisplayMode::kWindow;
  options.width = cl.width;
  options.height = cl.height;
  options.demo = cl.demo;
  options.autoplay = cl.autoplay;
  options.replayPath = cl.input;
  options.recordPath = cl.record;
  options.seed = cl.seed;
  options.dataDir = cl.dataDir;
  options.deviceId = cl.deviceId;
  options.server = cl.server;
  GameSession session(options);
  // This has to come before engine() and display() are used. Content errors, in contrast, are only
  // printed, and the game goes on.
  if (!session.ok()) {
    std::fprintf(stderr, "velvetrack: %s\n", session.error().c_str());
    return 1;
  }
  if (!session.contentErrors().empty())
    std::fprintf(stderr, "velvetrack: the scene has content errors:\n%s", session.contentErrors().c_str());
  Engine& engine = session.engine();
  Display& display = session.display();
  if (!cl.screenshot.empty()) display.RequestScreenshot(cl.screenshot, cl.atFrame);

  // A negative count means no limit. --seconds overrides --frames when both are given.
  long long frames = cl.frames.value_or(-1);
  // Adding 0.5 rounds to the nearest frame, so that a quotient a hair under a whole number does
  // not lose one: 1.5 s gives 90 frames.
  if (cl.seconds) frames = static_cast<long long>(*cl.seconds / kFixedFrame + 0.5);
  // With no limit given, a screenshot run stops one frame past the one asked for: --at-frame 1
  // runs 2 frames.
  if (frames < 0 && !cl.screenshot.empty()) frames = cl.atFrame + 1;
  // A run without a window has no one to close it, so it gets a limit of 600 frames, 10 s at the
  // fixed step. A windowed run stays at -1 and lasts until a quit is requested.
  if (frames < 0 && fixedFrames) frames = 600;

  // Every run that ended, for the summary.
  struct RunEnd {
    float score;
    int coins;
    std::string endedRun, endedBy;
  };
  std::vector<RunEnd> runEnds;
  // Allocations are counted after the warm-up, apart for frames of running play (the world
  // moving, the runner moving) and for the rest (menus, the start and end of runs, saves).
  std::uint64_t runningAllocations = 0, otherAllocations = 0, botAllocations = 0;
  long long runningFrames = 0;
  float best = 0;
  long long frame = 0;
  for (; (frames < 0 || frame < frames) && !display.quitRequested(); ++frame) {
    // The floor of 0.1 ms keeps the step above zero even when the display reports no time passed.
    const double dt = fixedFrames ? kFixedFrame : std::max(display.WaitForNextFrame(), 1e-4);
    // Read before the tick, so the frame that crosses the 20 s mark still belongs to the warm-up.
    const bool warm = Time::time >= kWarmUpSeconds;
    const bool playingBefore = Modules.statusGame == StatusGame::play;
    const bool overBefore = Modules.statusGame == StatusGame::over;
    // This copy may itself allocate, so it is made before the counter is read below and is not
    // charged to the game.
    const std::string guideBefore = Modules.gameGuide;
    const int stepBefore = Modules.stepGuide;
    // The bot's planning is not the game's: its allocations are counted apart.
    if (AutoplayBot* b = session.bot()) b->CountAllocationsWith(&AllocationCount);
    const std::uint64_t botBefore = session.bot() ? session.bot()->allocations() : 0;
    const std::uint64_t before = AllocationCount();
    session.Tick(dt);
    const std::uint64_t botMade = (session.bot() ? session.bot()->allocations() : 0) - botBefore;
    // The bot's allocations happen inside the tick and are in the total too, so they are taken
    // out: 12 in all with 5 by the bot leaves 7 for the game.
    const std::uint64_t made = AllocationCount() - before - botMade;
    if (warm) botAllocations += botMade;
    if (warm) {
      // A frame that moves the tutorial on lays out its next line (or, at its end, saves its
      // flag): those frames count with the rest.
      const bool running = playingBefore && Modules.statusGame == StatusGame::play && Modules.gameGuide == guideBefore &&
                           Modules.stepGuide == stepBefore;
      (running ? runningAllocations : otherAllocations) += made;
      runningFrames += running ? 1 : 0;
    }
    // Taken every frame, so the highest score is kept across runs even if a later run starts again
    // from a lower one.
    best = std::max(best, Modules.scorePlayer);
    // Only the change into the over state adds an entry; the frames that stay in it add none.
    if (!overBefore && Modules.statusGame == StatusGame::over)
      runEnds.push_back({Modules.scorePlayer, Modules.coinPlayer, Modules.endedRun, Modules.endedBy});
  }

  const std::string stateHash = RunStateHash();
  // A failed dump returns here, before any of the summary is printed.
  if (!cl.dumpState.empty() && !WriteDump(cl.dumpState, stateHash, best)) {
    std::fprintf(stderr, "velvetrack: cannot write %s\n", cl.dumpState.c_str());
    return 1;
  }
  const PageMainGame* page = session.page();
  const AutoplayBot* bot = session.bot();
  std::printf("velvetrack: %lld frames, %.1f s of game time in scene %s\n", frame, Time::time,
              engine.scenes().activeScene().c_str());
  if (page)
    std::printf("  runs started: %d, best score of a run: %.0f, speed now %.3f, state %d\n", page->runsStarted(), best,
                Modules.speedGame, static_cast<int>(Modules.statusGame));
  for (std::size_t i = 0; i < runEnds.size(); ++i) {
    const RunEnd& r = runEnds[i];
    std::printf("  run %zu: score %.0f, %d diamonds, ended %s%s%s\n", i + 1, r.score, r.coins,
                r.endedRun.empty() ? "?" : r.endedRun.c_str(), r.endedBy.empty() ? "" : " on ", r.endedBy.c_str());
  }
  // The run in progress has no entry in runEnds, so its number is one more than the runs that
  // ended: after two ended runs it is run 3.
  if (Modules.statusGame == StatusGame::play)
    std::printf("  run %zu: score %.0f, %d diamonds, still running\n", runEnds.size() + 1, Modules.scorePlayer,
                Modules.coinPlayer);
  if (bot) std::printf("  bot moves: %d\n", bot->moves());
  std::printf("  state hash: %s\n", stateHash.c_str());
  // Where counting is off, or the game ended within the warm-up, the totals say nothing, so the
  // lines are left out instead of showing zeros.
  if (AllocationCountingOn() && Time::time > kWarmUpSeconds) {
    std::printf("  heap allocations after %.0f s of warm-up: %llu in %lld running frames, %llu in the others\n",
                kWarmUpSeconds, static_cast<unsigned long long>(runningAllocations), runningFrames,
                static_cast<unsigned long long>(otherAllocations));
    if (bot) std::printf("  heap allocations of the bot's planning: %llu\n", static_cast<unsigned long long>(botAllocations));
  }
  std::printf("  player: %d diamonds, %d keys, best score %.0f\n", Modules.totalCoin, Modules.totalKey,
              Modules.totalScore);
  // A screenshot that was not written shows its error here but does not change the exit code.
  if (!cl.screenshot.empty())
    std::printf("  screenshot %s: %s\n", cl.screenshot.c_str(),
                display.screenshotsWritten() > 0 ? "written" : display.screenshotError().c_str());
  return 0;
}

}  // namespace vt
