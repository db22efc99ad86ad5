#pragma once
// The game controllers SDL knows, fed into vt::Input's one pad: each is opened when it is
// plugged in (SDL reports those present at start as plugged in too) and closed when it goes;
// its buttons and sticks are fed as they change. The window's event pump (Display) hands it
// every event; it takes the controllers' and leaves the rest.

#include <memory>
#include <vector>

struct _SDL_GameController;

namespace vt {

class SdlGameControllers {
 public:
  SdlGameControllers() = default;
  ~SdlGameControllers();
  SdlGameControllers(const SdlGameControllers&) = delete;
  SdlGameControllers& operator=(const SdlGameControllers&) = delete;

  /// Starts SDL's controller support; false, with a log line, when it cannot (the game plays
  /// on without controllers).
  bool Open();
  void Close();
  /// Handles an SDL_Event when it is a controller's; false for any other event.
  bool HandleEvent(const void* sdlEvent);
  /// Controllers open now.
  int count() const { return static_cast<int>(open_.size()); }

 private:
  struct Closer {
    void operator()(_SDL_GameController* controller) const;
  };
  struct Controller {
    int instance = -1;
    std::unique_ptr<_SDL_GameController, Closer> handle;
  };
  void Add(int deviceIndex);
  void Remove(int instance);

  std::vector<Controller> open_;
  bool started_ = false;
};

}  // namespace vt
