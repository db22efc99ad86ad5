#pragma once
// The window and the frame's output. A Display is an EngineSystem: its PollInput pumps the
// window's events once per frame (keys, mouse as a finger, first touch, window size) into
// vt::Input (the input system turns them into the frame's state right after), its animation
// step advances particles, and its Render draws every camera and the interface, writes
// requested screenshots and presents.
//
// Modes: kWindow (an SDL2 window with an OpenGL 3.3 core context, resizable, F11 toggles full
// screen), kOffscreen (SDL's offscreen video driver: a real GL context through EGL without
// an X server), kHeadless (no window, no GL, nothing drawn; particles still simulate).

#include "engine/render/renderer.h"
#include "engine/scene/engine.h"

#include <memory>
#include <string>
#include <vector>

namespace vt {

enum class DisplayMode : std::uint8_t { kWindow, kOffscreen, kHeadless };

struct DisplayOptions {
  DisplayMode mode = DisplayMode::kWindow;
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  /// The window's title (the game gives its own).
  std::string title;
  /// Frames per second kept by waiting when vsync is off or unavailable (window mode).
  int targetFps = 60;
  /// Samples per pixel in window mode (0 or 1: none). Offscreen frames are never multisampled,
  /// so that their pixels are exact and CPU rendering stays quick.
  int antialiasing = 4;
  RendererOptions renderer;
};

class Display final : public EngineSystem {
 public:
  /// Opens the window or context; check ok() and error().
  explicit Display(const DisplayOptions& options);
  ~Display() override;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  DisplayMode mode() const { return options_.mode; }
  /// Drawable size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  /// Null when headless or when the context could not be made.
  Renderer* renderer() const { return renderer_.get(); }

  /// The window was closed (or RequestQuit was called).
  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }
  bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }

  /// Writes a PNG of frame `frame` (Time::frameCount as counted by the engine) once it has
  /// been drawn; a frame already past is taken at the next drawn frame. Nothing is written
  /// headless.
  void RequestScreenshot(std::string path, long long frame);
  /// Puts `text` on the desktop's clipboard; false headless or when the desktop refuses.
  bool CopyToClipboard(const std::string& text);
  /// Screenshots written so far, and the last failure.
  int screenshotsWritten() const { return screenshotsWritten_; }
  const std::string& screenshotError() const { return screenshotError_; }

  /// Keeps a copy of every drawn frame (RGBA8, row 0 at the top) for tests that look at pixels.
  void CaptureFrames(bool on) { captureFrames_ = on; }
  const std::vector<std::uint8_t>& lastFrame() const { return captured_; }

  /// In window mode without vsync, waits until the next frame is due; returns the real
  /// seconds since the previous call (0 on the first).
  double WaitForNextFrame();

  void PollInput() override;
  void AdvanceAnimation() override;
  void Render() override;

 private:
  struct Impl;
  void HandleEvent(const void* sdlEvent);
  void UpdateSize();
  void WriteDueScreenshots();

  DisplayOptions options_;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Renderer> renderer_;
  std::string error_;
  int width_ = 0;
  int height_ = 0;
  bool quit_ = false;
  bool fullscreen_ = false;
  bool vsyncActive_ = false;
  struct Shot {
    std::string path;
    long long frame = 0;
  };
  std::vector<Shot> shots_;
  int screenshotsWritten_ = 0;
  std::string screenshotError_;
  std::vector<std::uint8_t> pixels_;
  bool captureFrames_ = false;
  std::vector<std::uint8_t> captured_;
  std::uint64_t lastCounter_ = 0;
  std::uint64_t nextDue_ = 0;
};

}  // namespace vt
