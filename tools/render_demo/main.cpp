// Shows a scene (the reference scene unless told otherwise) in a window or offscreen, for
// reviewers and for the screenshots under docs/images.
//
//   render_demo [--offscreen] [--size 540x960] [--scene reference] [--flat]
//               [--screenshot FILE --at-frame N] [--frames N]
//
// Offscreen runs step a fixed 1/60 s per frame and stop after the screenshot (or --frames).

#include "engine/base/log.h"
#include "engine/render/display.h"
#include "engine/render/render_components.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_manager.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Args {
  bool offscreen = false;
  bool flat = false;
  int width = 540;
  int height = 960;
  std::string scene = "reference";
  std::string screenshot;
  long long atFrame = 30;
  long long frames = 0;
};

bool ParseInt(const char* text, long long& out) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (!end || *end != '\0' || v < 0) return false;
  out = v;
  return true;
}

bool Parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--offscreen") {
      a.offscreen = true;
    } else if (arg == "--flat") {
      a.flat = true;
    } else if (arg == "--size") {
      const char* v = value();
      if (!v || std::sscanf(v, "%dx%d", &a.width, &a.height) != 2 || a.width <= 0 || a.height <= 0 ||
          a.width > 8192 || a.height > 8192) {
        std::fprintf(stderr, "render_demo: --size wants WIDTHxHEIGHT, such as 540x960\n");
        return false;
      }
    } else if (arg == "--scene") {
      const char* v = value();
      if (!v) return false;
      a.scene = v;
    } else if (arg == "--screenshot") {
      const char* v = value();
      if (!v) return false;
      a.screenshot = v;
    } else if (arg == "--at-frame" || arg == "--frames") {
      const char* v = value();
      long long n = 0;
      if (!v || !ParseInt(v, n)) {
        std::fprintf(stderr, "render_demo: %s wants a whole number\n", arg.c_str());
        return false;
      }
      (arg == "--frames" ? a.frames : a.atFrame) = n;
    } else {
      std::fprintf(stderr, "render_demo: unknown argument %s\n", arg.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!Parse(argc, argv, args)) {
    std::fprintf(stderr,
                 "usage: render_demo [--offscreen] [--size WxH] [--scene NAME] [--flat] "
                 "[--screenshot FILE --at-frame N] [--frames N]\n");
    return 2;
  }
  vt::Engine engine;
  vt::RegisterRenderComponents();
  vt::DisplayOptions options;
  options.mode = args.offscreen ? vt::DisplayMode::kOffscreen : vt::DisplayMode::kWindow;
  options.width = args.width;
  options.height = args.height;
  options.title = "Velvetrack renderer";
  vt::Display display(options);
  if (!display.ok()) {
    std::fprintf(stderr, "render_demo: %s\n", display.error().c_str());
    return 1;
  }
  engine.AddSystem(&display);
  if (!engine.scenes().LoadSceneNow(args.scene)) {
    std::fprintf(stderr, "render_demo: no scene \"%s\"\n", args.scene.c_str());
    return 1;
  }
  if (!engine.scenes().lastReport().ok())
    std::fprintf(stderr, "render_demo: %s\n", engine.scenes().lastReport().Summary().c_str());
  if (args.flat)
    if (vt::SceneObject* curve = engine.Find("CurvedWorld")) curve->SetActive(false);
  if (!args.screenshot.empty()) display.RequestScreenshot(args.screenshot, args.atFrame);

  const long long lastFrame = args.frames > 0 ? args.frames : (args.offscreen ? args.atFrame : -1);
  display.WaitForNextFrame();
  for (long long frame = 1; !display.quitRequested(); ++frame) {
    const double dt = display.WaitForNextFrame();
    engine.Tick(args.offscreen ? 1.0 / 60.0 : dt);
    if (lastFrame >= 0 && frame >= lastFrame) break;
  }
  engine.RemoveSystem(&display);
  if (!args.screenshot.empty() && display.screenshotsWritten() == 0) {
    std::fprintf(stderr, "render_demo: no screenshot written: %s\n", display.screenshotError().c_str());
    return 1;
  }
  const vt::RenderStats& s = display.renderer()->stats();
  std::printf("render_demo: %d draw calls, %d instances, %d triangles, %d cameras, %d shadow casters\n",
              s.drawCalls, s.instances, s.triangles, s.cameras, s.shadowCasters);
  return 0;
}
