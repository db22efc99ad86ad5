#pragma once
// One running game: the player data, the back ends, the component types, the main (or demo)
// scene and its track pool. The game binary, its tests and the benchmarks drive it frame by
// frame.

#include "engine/render/display.h"
#include "engine/scene/object.h"

#include <memory>
#include <string>

namespace vt {

class AudioSystem;
class AnimationSystem;
class AutoplayBot;
class Engine;
class InputSystem;
class PhysicsSystem;
class PageMainGame;

struct GameSessionOptions {
  DisplayMode mode = DisplayMode::kWindow;
  int width = 540;
  int height = 960;
  bool demo = false;
  bool autoplay = false;
  std::string replayPath;
  std::string recordPath;
  unsigned long long seed = 1;
  std::string dataDir;
  std::string deviceId;
  std::string server;
};

class GameSession {
 public:
  explicit GameSession(const GameSessionOptions& options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  /// False when the display, the input files or the scene could not be set up (see error()).
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  /// Content problems of the scene, one per line (the game still runs).
  const std::string& contentErrors() const { return contentErrors_; }

  void Tick(double seconds);
  Engine& engine() { return *engine_; }
  Display& display() { return *display_; }
  /// The main page of the game's scene (null in the demo).
  PageMainGame* page() const;
  AutoplayBot* bot() const;

 private:
  std::unique_ptr<Display> display_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsSystem> physics_;
  Ref<AutoplayBot> bot_;
  std::string error_;
  std::string contentErrors_;
};

}  // namespace vt
