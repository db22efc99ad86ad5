#include "tests/render/offscreen_fixture.h"

#include "engine/scene/data_loader.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Mesa's driver keeps a few small allocations for the life of the process, made where the
// sanitizer cannot unwind (code built without frame pointers). Only allocations made inside
// the driver's own libraries are forgiven: a leak whose stack reaches our code is reported.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libLLVM\nleak:libgallium\nleak:swrast_dri\nleak:libEGL_mesa\nleak:libglapi\n";
}

namespace vt::test {

namespace {

// The GL driver stays loaded for the whole run. Were it unloaded between tests (when the
// last window goes), its lifetime allocations would sit in unmapped code, where the leak
// checker can no longer tell whose they are.
class KeepGlDriverLoaded : public ::testing::Environment {
 public:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
};
[[maybe_unused]] ::testing::Environment* const kKeepGlDriverLoaded =
    ::testing::AddGlobalTestEnvironment(new KeepGlDriverLoaded);

// The Debian packages that give an EGL context without a display.
constexpr const char* kMesaPackages[] = {"libegl1", "libegl-mesa0", "libgl1-mesa-dri"};

std::string MissingPackages() {
  std::string missing;
  for (const char* p : kMesaPackages) {
    const std::string cmd = std::string("dpkg-query -W -f='${Status}' ") + p + " 2>/dev/null | grep -q 'install ok installed'";
    if (std::system(cmd.c_str()) != 0) missing += std::string(missing.empty() ? "" : " ") + p;
  }
  return missing;
}
}  // namespace

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

int Distance(const Rgb& a, const Rgb& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Rgb ToRgb(const Color& c) {
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

void OffscreenTest::SetUp() {
  RenderSettings::Reset();
  PrefabLibrary::Clear();
  engine = std::make_unique<Engine>();
  RegisterRenderComponents();
  DisplayOptions options;
  options.mode = DisplayMode::kOffscreen;
  options.width = kWidth;
  options.height = kHeight;
  display = std::make_unique<Display>(options);
  if (!display->ok()) {
    const std::string missing = MissingPackages();
    if (!missing.empty()) GTEST_SKIP() << "no offscreen GL context: this machine lacks " << missing;
    FAIL() << "no offscreen GL context although the Mesa packages are installed: " << display->error();
  }
  display->CaptureFrames(true);
  engine->AddSystem(display.get());
}

void OffscreenTest::TearDown() {
  if (engine && display) engine->RemoveSystem(display.get());
  engine.reset();
  display.reset();
  RenderSettings::Reset();
}

void OffscreenTest::Frames(int n) {
  for (int i = 0; i < n; ++i) engine->Tick(1.0 / 60.0);
}

Rgb OffscreenTest::Pixel(int x, int y) const {
  const auto& f = display->lastFrame();
  x = std::clamp(x, 0, kWidth - 1);
  y = std::clamp(y, 0, kHeight - 1);
  const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
  if (f.size() < i + 3) return {-1, -1, -1};
  return {f[i], f[i + 1], f[i + 2]};
}

}  // namespace vt::test
