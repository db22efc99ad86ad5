/*
 * Translates SDL's controller events into button and axis feeds on Input, and owns the handles of
 * the controllers that are open. Open() has to succeed before HandleEvent() takes anything. From
 * then on device events grow and shrink the list, while button and axis events go straight to
 * Input, whichever controller sent them. Because the controllers share one pad, losing one
 * releases the whole pad, and Close() does the same before it shuts the subsystem down.
 */
#include "engine/input/sdl_game_controllers.h"

#include "engine/base/log.h"
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace vt {

namespace {
// Buttons with no case here, such as the guide button and the stick clicks, become kNone, which
// HandleEvent() still feeds.
PadButton ButtonFor(int sdlButton) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::kA;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::kB;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::kX;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::kY;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::kBack;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::kStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::kLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::kRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::kDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::kDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::kDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::kDpadRight;
    default: return PadButton::kNone;
  }
}

// For an axis with no case here, such as a trigger, axis stays unset, so the caller must test the
// result before reading it.
bool AxisFor(int sdlAxis, PadAxis& axis) {
  switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: axis = PadAxis::kLeftX; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: axis = PadAxis::kLeftY; return true;
    case SDL_CONTROLLER_AXIS_RIGHTX: axis = PadAxis::kRightX; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: axis = PadAxis::kRightY; return true;
    default: return false;
  }
}

// Nothing stays pressed or pushed once a controller is gone.
void ReleasePad() {
  for (int b = 1; b < static_cast<int>(kFirstStickButton); ++b) Input::FeedPadButton(static_cast<PadButton>(b), false);
  for (int a = 0; a < static_cast<int>(PadAxis::kCount); ++a) Input::FeedPadAxis(static_cast<PadAxis>(a), 0);
}
}  // namespace

void SdlGameControllers::Closer::operator()(_SDL_GameController* controller) const {
  SDL_GameControllerClose(controller);
}

SdlGameControllers::~SdlGameControllers() { Close(); }

bool SdlGameControllers::Open() {
  if (started_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log(std::string("Input: cannot start game controller support (") + SDL_GetError() + "), playing without");
    return false;
  }
  started_ = true;
  return true;
}

void SdlGameControllers::Close() {
  if (!started_) return;
  // Dropping the handles closes the controllers, which has to happen while SDL's subsystem is
  // still running.
  open_.clear();
  ReleasePad();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

void SdlGameControllers::Add(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log(std::string("Input: cannot open game controller ") + std::to_string(deviceIndex) + " (" + SDL_GetError() +
        "), ignoring it");
    return;
  }
  // The device index shifts as controllers come and go; the instance id stays with a controller
  // while it is connected, so the list is keyed by it.
  const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  const bool known = std::any_of(open_.begin(), open_.end(), [&](const Controller& c) { return c.instance == instance; });
  if (known) {
    // Opening again only added a reference to the same controller.
    SDL_GameControllerClose(controller);
    return;
  }
  const char* name = SDL_GameControllerName(controller);
  Log(std::string("Input: game controller \"") + (name ? name : "unnamed") + "\" connected, it plays as the pad");
  open_.push_back({instance, std::unique_ptr<_SDL_GameController, Closer>(controller)});
}

void SdlGameControllers::Remove(int instance) {
  const auto it = std::find_if(open_.begin(), open_.end(), [&](const Controller& c) { return c.instance == instance; });
  // A controller that was never added, for example because it failed to open, leaves the pad as it
  // is.
  if (it == open_.end()) return;
  open_.erase(it);
  Log("Input: a game controller was disconnected, its buttons are released");
  ReleasePad();
}

bool SdlGameControllers::HandleEvent(const void* sdlEvent) {
  if (!started_) return false;
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    // SDL gives "which" two meanings: a device index when a controller is added, an instance id
    // when it is removed.
    case SDL_CONTROLLERDEVICEADDED: Add(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Remove(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      Input::FeedPadButton(ButtonFor(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      PadAxis axis;
      // SDL's axis values are signed 16-bit, so 32767 becomes 1.0 and 16384 about 0.5.
      if (AxisFor(e.caxis.axis, axis)) Input::FeedPadAxis(axis, static_cast<float>(e.caxis.value) / 32767.0f);
      return true;
    }
    default: return false;
  }
}

}  // namespace vt
