/*
 * Opens the SDL window and its OpenGL context, feeds SDL events to Input and presents each
 * rendered frame. The constructor's order matters: hints, SDL video, GL attributes, window,
 * context, then renderer; a failure stores error_ and returns, and the destructor undoes only what
 * was made. width_ and height_ hold the drawable size that pointer scaling, rendering and pixel
 * reads share. Render draws, copies pixels, writes the screenshots that are due and only then
 * swaps. WaitForNextFrame paces frames by the performance counter.
 */
#include "engine/render/display.h"

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/input/sdl_game_controllers.h"
#include "engine/render/particle_system.h"
#include "engine/render/screenshot.h"
#include "engine/time/time.h"

#include <SDL.h>

#include <algorithm>

namespace vt {

// Keeps SDL types out of the header. finger is meaningful only while fingerDown is set.
struct Display::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoInit = false;
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  SdlGameControllers controllers;
};

namespace {

// Codes outside ASCII with no case here become kNone, which HandleEvent drops.
Key KeyFor(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT: return Key::kLeft;
    case SDLK_RIGHT: return Key::kRight;
    case SDLK_UP: return Key::kUp;
    case SDLK_DOWN: return Key::kDown;
    case SDLK_w: return Key::kW;
    case SDLK_a: return Key::kA;
    case SDLK_s: return Key::kS;
    case SDLK_d: return Key::kD;
    case SDLK_SPACE: return Key::kSpace;
    // The phone's back key is the desktop's Escape.
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::kEscape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::kReturn;
    case SDLK_F11: return Key::kF11;
    case SDLK_TAB: return Key::kTab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::kShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::kControl;
    // Letters and digits come as their characters.
    default: return code > 0 && code < 128 ? KeyForCharacter(static_cast<char>(code)) : Key::kNone;
  }
}

}  // namespace

Display::Display(const DisplayOptions& options) : options_(options), impl_(std::make_unique<Impl>()) {
  width_ = std::max(1, options_.width);
  height_ = std::max(1, options_.height);
  // Set before the headless return, so that Input has a screen size even when no window exists.
  Input::SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
  if (options_.mode == DisplayMode::kHeadless) return;

  // SDL picks its video driver during initialisation, so the hint has to come first.
  if (options_.mode == DisplayMode::kOffscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touches are read as touches and the mouse as the mouse; neither is echoed as the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("cannot start SDL video: ") + SDL_GetError();
    return;
  }
  impl_->videoInit = true;
  // Only a window plays with controllers: offscreen runs take their input from scripts alone.
  if (options_.mode == DisplayMode::kWindow) impl_->controllers.Open();
  // GL attributes act only on windows and contexts created after them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  std::uint32_t flags = SDL_WINDOW_OPENGL;
  if (options_.mode == DisplayMode::kWindow) {
    flags |= SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
  }
  const bool multisample = options_.mode == DisplayMode::kWindow && options_.antialiasing > 1;
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? options_.antialiasing : 0);
  impl_->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                                   height_, flags);
  if (!impl_->window && multisample) {
    // No multisampled visual: a plain one is better than none.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    impl_->window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                                     height_, flags);
  }
  if (!impl_->window) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  impl_->context = SDL_GL_CreateContext(impl_->window);
  if (!impl_->context) {
    error_ = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return;
  }
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  // SDL_GL_SetSwapInterval returns 0 on success; if the driver refuses, vsyncActive_ stays false
  // and WaitForNextFrame paces by sleeping instead.
  if (options_.mode == DisplayMode::kWindow && options_.vsync) vsyncActive_ = SDL_GL_SetSwapInterval(1) == 0;
  else SDL_GL_SetSwapInterval(0);
  // The drawable can be larger than the requested size on high-density screens, so the real size
  // is read before the renderer starts.
  UpdateSize();
  std::string why;
  renderer_ = Renderer::Create(options_.renderer, why);
  if (!renderer_) error_ = "cannot start the renderer: " + why;
}

Display::~Display() {
  // The renderer goes first, while the context its GL objects live in still exists; the context
  // goes before its window, and SDL video last.
  renderer_.reset();
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  impl_->controllers.Close();
  if (impl_->videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Display::UpdateSize() {
  if (!impl_->window) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  // A zero size keeps the last good one, so width_ and height_ stay at least 1.
  if (w > 0 && h > 0) {
    width_ = w;
    height_ = h;
  }
  Input::SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
}

void Display::SetFullscreen(bool on) {
  if (!impl_->window || options_.mode != DisplayMode::kWindow) return;
  // fullscreen_ follows only a successful switch, so after a refusal ToggleFullscreen asks for the
  // same mode again.
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
  UpdateSize();
}

void Display::PollInput() {
  if (!impl_->videoInit) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(&e);
}

void Display::HandleEvent(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  // Mouse positions are in window points; the screen is in drawable pixels.
  float sx = 1, sy = 1;
  if (impl_->window) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    if (ww > 0 && wh > 0) {
      // On a 540-point window with a 1080-pixel drawable sx is 2, so a click at x 100 is fed as
      // 200.
      sx = static_cast<float>(width_) / ww;
      sy = static_cast<float>(height_) / wh;
    }
  }
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSize();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key repeats as further key-downs; Input gets only the first press and the release.
      if (e.key.repeat) break;
      const Key key = KeyFor(e.key.keysym.sym);
      if (key == Key::kNone) break;
      const bool down = e.type == SDL_KEYDOWN;
      Input::FeedKey(key, down);
      if (key == Key::kF11 && down) ToggleFullscreen();
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        Input::FeedPointerDown({e.button.x * sx, e.button.y * sy});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) Input::FeedPointerMove({e.motion.x * sx, e.motion.y * sy});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        Input::FeedPointerUp({e.button.x * sx, e.button.y * sy});
      break;
    // Touch positions are fractions of the window; only the first finger down counts.
    case SDL_FINGERDOWN:
      // Later fingers are ignored until the tracked one lifts; their motion and release fail the
      // id test below.
      if (!impl_->fingerDown) {
        impl_->fingerDown = true;
        impl_->finger = e.tfinger.fingerId;
        Input::FeedPointerDown({e.tfinger.x * width_, e.tfinger.y * height_});
      }
      break;
    case SDL_FINGERMOTION:
      if (impl_->fingerDown && e.tfinger.fingerId == impl_->finger)
        Input::FeedPointerMove({e.tfinger.x * width_, e.tfinger.y * height_});
      break;
    case SDL_FINGERUP:
      if (impl_->fingerDown && e.tfinger.fingerId == impl_->finger) {
        impl_->fingerDown = false;
        Input::FeedPointerUp({e.tfinger.x * width_, e.tfinger.y * height_});
      }
      break;
    // Controller events arrive here, along with every other type not listed above.
    default: impl_->controllers.HandleEvent(&e); break;
  }
}

void Display::AdvanceAnimation() { ParticleSystem::SimulateAll(); }

void Display::Render() {
  if (!renderer_ || !impl_->window) return;
  renderer_->RenderFrame(width_, height_);
  // Read before presenting: after a swap the back buffer's content is undefined.
  if (captureFrames_) renderer_->ReadPixels(width_, height_, captured_);
  WriteDueScreenshots();
  SDL_GL_SwapWindow(impl_->window);
}

bool Display::CopyToClipboard(const std::string& text) {
  if (options_.mode == DisplayMode::kHeadless || !impl_ || !impl_->window) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

void Display::RequestScreenshot(std::string path, long long frame) { shots_.push_back({std::move(path), frame}); }

void Display::WriteDueScreenshots() {
  for (std::size_t i = 0; i < shots_.size();) {
    if (shots_[i].frame > Time::frameCount) {
      ++i;
      continue;
    }
    // Needs the renderer and the unswapped back buffer, which is why Render calls this after its
    // null check and before the swap.
    renderer_->ReadPixels(width_, height_, pixels_);
    std::string error;
    if (WritePng(shots_[i].path, width_, height_, pixels_, error)) {
      ++screenshotsWritten_;
    } else {
      screenshotError_ = error;
      Log("screenshot: " + error);
    }
    // Erased on failure too, so a bad path is reported once and not retried each frame; i stays
    // put because the next shot slides into its place.
    shots_.erase(shots_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

double Display::WaitForNextFrame() {
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  std::uint64_t now = SDL_GetPerformanceCounter();
  // nextDue_ is 0 until the first call has set a schedule, so that call never waits.
  if (options_.mode == DisplayMode::kWindow && !vsyncActive_ && options_.targetFps > 0 && nextDue_ != 0) {
    while (now < nextDue_) {
      // Whole milliseconds, rounded down. With 5.4 ms left this gives 5 and sleeps 4; the last
      // stretch spins on the counter, because SDL_Delay may overshoot.
      const std::uint64_t left = (nextDue_ - now) * 1000 / frequency;
      if (left > 1) SDL_Delay(static_cast<std::uint32_t>(left - 1));
      now = SDL_GetPerformanceCounter();
    }
  }
  // At 60 fps a 1 MHz counter gives a period of 16666 ticks. Due at 100000 and reached at 105000,
  // the next frame is due at 116666, so small delays do not add up; reached at 120000, it moves to
  // 136666.
  const std::uint64_t period = options_.targetFps > 0 ? frequency / static_cast<std::uint64_t>(options_.targetFps) : 0;
  // After a long stall the schedule restarts from now instead of rushing to catch up.
  nextDue_ = (nextDue_ != 0 && now < nextDue_ + period) ? nextDue_ + period : now + period;
  // Measured after the wait, so the time spent waiting is included.
  const double dt = lastCounter_ == 0 ? 0.0 : static_cast<double>(now - lastCounter_) / static_cast<double>(frequency);
  lastCounter_ = now;
  return dt;
}

}  // namespace vt
