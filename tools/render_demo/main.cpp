// Shows a scene (the reference scene unless told otherwise) in a window or offscreen, for
// reviewers and for the screenshots under docs/images.
//
//   render_demo [--offscreen] [--size 540x960] [--scene reference] [--flat] [--camera X,Y,Z,PITCH,YAW]
//               [--screenshot FILE --at-frame N] [--supersample K] [--frames N]
//
// With --supersample the frame is drawn K times larger and averaged down to the size asked
// for, which smooths the edges of small screenshots.
//
// Offscreen runs step a fixed 1/60 s per frame and stop after the screenshot (or --frames).

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/render_components.h"
#include "engine/render/render_settings.h"
#include "engine/render/screenshot.h"
#include "engine/time/time.h"
#include "engine/scene/scene_manager.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs one scene through the engine and display, in a window at real time or offscreen at a fixed
// step, and can save one frame as a PNG. Parse fills Args, whose defaults hold for options not
// given; main then opens the display, loads the scene and applies the camera and flat options to
// the loaded objects. A screenshot takes one of two paths: at normal size the display writes it
// itself, while a supersampled run draws larger frames and the loop shrinks the chosen one with
// Downsample and writes it.
struct Args {
  bool offscreen = false;
  bool flat = false;
  int width = 540;
  int height = 960;
  std::string scene = "reference";
  std::string screenshot;
  long long atFrame = 30;
  long long frames = 0;
  long long supersample = 1;
  // A flag of its own, since 0,0,0 is a position the user may ask for.
  bool moveCamera = false;
  vt::Vec3 cameraPosition{0};
  vt::Vec3 cameraAngles{0};
};

// Takes whole non-negative numbers only: "30x" and "-1" fail and leave out as it was.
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
    // Moves i onto the value, so a branch must call it only once per option; null means the
    // command line has ended.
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
    } else if (arg == "--camera") {
      const char* v = value();
      vt::Vec3& p = a.cameraPosition;
      vt::Vec3& r = a.cameraAngles;
      // All five numbers are needed; pitch and yaw land in x and y, and the z angle stays 0.
      if (!v || std::sscanf(v, "%f,%f,%f,%f,%f", &p.x, &p.y, &p.z, &r.x, &r.y) != 5) {
        std::fprintf(stderr, "render_demo: --camera wants X,Y,Z,PITCH,YAW\n");
        return false;
      }
      a.moveCamera = true;
    } else if (arg == "--scene") {
      const char* v = value();
      if (!v) return false;
      a.scene = v;
    } else if (arg == "--screenshot") {
      const char* v = value();
      if (!v) return false;
      a.screenshot = v;
    } else if (arg == "--at-frame" || arg == "--frames" || arg == "--supersample") {
      const char* v = value();
      long long n = 0;
      if (!v || !ParseInt(v, n) || (arg == "--supersample" && (n < 1 || n > 4))) {
        std::fprintf(stderr, "render_demo: %s wants a whole number%s\n", arg.c_str(),
                     arg == "--supersample" ? " from 1 to 4" : "");
        return false;
      }
      (arg == "--frames" ? a.frames : arg == "--at-frame" ? a.atFrame : a.supersample) = n;
    } else {
      std::fprintf(stderr, "render_demo: unknown argument %s\n", arg.c_str());
      return false;
    }
  }
  return true;
}

// Averages each k x k block of a frame k times the wanted size.
std::vector<std::uint8_t> Downsample(const std::vector<std::uint8_t>& big, int width, int height, int k) {
  // big must hold width * k by height * k pixels of four bytes each. With k = 2, output pixel (1,
  // 0) averages columns 2 and 3 of rows 0 and 1.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
  const std::size_t bigWidth = static_cast<std::size_t>(width) * k;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < k; ++dy)
          for (int dx = 0; dx < k; ++dx)
            sum += big[((static_cast<std::size_t>(y) * k + dy) * bigWidth + static_cast<std::size_t>(x) * k + dx) * 4 + c];
        // With k up to 4, at most 16 samples of 255 add up to 4080, well within int. The division
        // rounds down: 10, 11, 11 and 11 sum to 43 and give 10.
        out[(static_cast<std::size_t>(y) * width + x) * 4 + c] = static_cast<std::uint8_t>(sum / (k * k));
      }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!Parse(argc, argv, args)) {
    std::fprintf(stderr,
                 "usage: render_demo [--offscreen] [--size WxH] [--scene NAME] [--flat] [--camera X,Y,Z,PITCH,YAW] "
                 "[--screenshot FILE --at-frame N] [--supersample K] [--frames N]\n");
    return 2;
  }
  vt::Engine engine;
  vt::RegisterRenderComponents();
  vt::DisplayOptions options;
  options.mode = args.offscreen ? vt::DisplayMode::kOffscreen : vt::DisplayMode::kWindow;
  const int k = static_cast<int>(args.supersample);
  options.width = args.width * k;
  options.height = args.height * k;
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
  // Comes after loading because the camera belongs to the scene; if the scene has none, --camera
  // changes nothing.
  if (args.moveCamera)
    if (auto* camera = engine.FindObjectOfType<vt::Camera>()) {
      camera->transform().SetPosition(args.cameraPosition);
      camera->transform().SetEulerAngles(args.cameraAngles);
    }
  if (args.flat)
    if (vt::SceneObject* curve = engine.Find("CurvedWorld")) curve->SetActive(false);
  if (!args.screenshot.empty() && k == 1) display.RequestScreenshot(args.screenshot, args.atFrame);
  if (!args.screenshot.empty() && k > 1) display.CaptureFrames(true);

  // --frames wins; without it an offscreen run ends at atFrame, 30 by default even with no
  // screenshot asked for, and a window gets -1 and runs until quitting is requested.
  const long long lastFrame = args.frames > 0 ? args.frames : (args.offscreen ? args.atFrame : -1);
  bool written = false;
  display.WaitForNextFrame();
  for (long long frame = 1; !display.quitRequested(); ++frame) {
    const double dt = display.WaitForNextFrame();
    // The fixed step keeps offscreen time independent of the machine's speed: 30 ticks are half a
    // second of game time.
    engine.Tick(args.offscreen ? 1.0 / 60.0 : dt);
    if (k > 1 && !args.screenshot.empty() && vt::Time::frameCount == args.atFrame) {
      std::string error;
      if (!vt::WritePng(args.screenshot, args.width, args.height, Downsample(display.lastFrame(), args.width, args.height, k),
                        error)) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
      }
      written = true;
    }
    // Tested after the tick and the capture, so the last frame still gets both; with lastFrame 30
    // the loop ticks 30 times.
    if (lastFrame >= 0 && frame >= lastFrame) break;
  }
  // The display is declared after the engine and so destroyed before it; it leaves the engine here
  // but stays alive for the results read below.
  engine.RemoveSystem(&display);
  // Both paths count: written covers the file saved by the loop, the display's counter the ones it
  // wrote itself. A supersampled run whose window closes before atFrame ends here with status 1.
  if (!args.screenshot.empty() && display.screenshotsWritten() == 0 && !written) {
    std::fprintf(stderr, "render_demo: no screenshot written: %s\n", display.screenshotError().c_str());
    return 1;
  }
  const vt::RenderStats& s = display.renderer()->stats();
  std::printf("render_demo: %d draw calls, %d instances, %d triangles, %d cameras, %d shadow casters\n",
              s.drawCalls, s.instances, s.triangles, s.cameras, s.shadowCasters);
  return 0;
}
