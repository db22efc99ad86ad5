// Renders characters offscreen for review: every rig side by side in one pose, or one rig
// through a clip (a strip of evenly spaced moments, seen from the side).
//
//   rig_preview --out FILE [--clip NAME] [--time SECONDS] [--strip RIG] [--frames N] [--size WxH]
//
// Without --strip all prefabs of assets/prefabs/characters stand in a row, facing the camera,
// posed by the clip (hero_idle unless told) at the given time.

#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "engine/base/paths.h"
#include "engine/render/display.h"
#include "engine/render/render_components.h"
#include "engine/scene/data_loader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Args {
  std::string out;
  std::string clip = "hero_idle";
  float time = 0;
  std::string strip;
  int frames = 8;
  int width = 960;
  int height = 400;
};

bool Parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!v) return false;
    ++i;
    if (arg == "--out") a.out = v;
    else if (arg == "--clip") a.clip = v;
    else if (arg == "--time") a.time = std::strtof(v, nullptr);
    else if (arg == "--strip") a.strip = v;
    else if (arg == "--frames") a.frames = std::clamp(std::atoi(v), 1, 16);
    else if (arg == "--size") {
      if (std::sscanf(v, "%dx%d", &a.width, &a.height) != 2 || a.width < 16 || a.height < 16) return false;
    } else return false;
  }
  return !a.out.empty();
}

vt::Json Stage(bool side, float span) {
  // Warm late-afternoon light from the front left, a pale sky and a ground to stand on.
  const float distance = std::max(6.0f, span * 0.82f);
  vt::Json camera = {{"name", "Camera"},
                     {"components", vt::Json::array({{{"type", "Camera"}, {"fieldOfView", 35}, {"clearFlags", "color"},
                                                      {"backgroundColor", "#BFE3F2"}, {"farClip", 200}}})}};
  if (side) {
    camera["position"] = {distance, 1.5, 0};
    camera["rotation"] = {3, -90, 0};
  } else {
    camera["position"] = {0, 1.6, distance};
    camera["rotation"] = {4, 180, 0};
  }
  return vt::Json::array({
      {{"name", "Environment"},
       {"components", vt::Json::array({{{"type", "RenderEnvironment"}, {"ambientSkyColor", "#8C96B8"},
                                        {"ambientGroundColor", "#7A6452"}}})}},
      {{"name", "Sun"},
       {"rotation", {35, side ? -120 : 150, 0}},
       {"components", vt::Json::array({{{"type", "Light"}, {"color", "#FFE6C4"}, {"intensity", 1.25}, {"shadows", true}}})}},
      camera,
      {{"name", "Ground"},
       {"scale", {60, 1, 60}},
       {"components", vt::Json::array({{{"type", "MeshRenderer"}, {"mesh", "primitive/plane"}, {"color", "#D9CDB8"}}})}},
  });
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!Parse(argc, argv, args)) {
    std::fprintf(stderr, "usage: rig_preview --out FILE [--clip NAME] [--time S] [--strip RIG] [--frames N] [--size WxH]\n");
    return 2;
  }
  vt::Engine engine;
  vt::RegisterRenderComponents();
  vt::AnimationSystem animation;
  engine.AddSystem(&animation);
  vt::DisplayOptions options;
  options.mode = vt::DisplayMode::kOffscreen;
  options.width = args.width;
  options.height = args.height;
  vt::Display display(options);
  if (!display.ok()) {
    std::fprintf(stderr, "rig_preview: %s\n", display.error().c_str());
    return 1;
  }
  engine.AddSystem(&display);

  std::vector<std::string> rigs;
  if (!args.strip.empty()) {
    rigs.assign(static_cast<std::size_t>(args.frames), args.strip);
  } else {
    for (const auto& e : std::filesystem::directory_iterator(vt::AssetPath("prefabs/characters")))
      if (e.path().extension() == ".json") rigs.push_back(e.path().stem().string());
    std::sort(rigs.begin(), rigs.end());
  }
  const bool side = !args.strip.empty();
  const float spacing = side ? 2.2f : 1.9f;
  const float span = spacing * static_cast<float>(rigs.size());
  vt::LoadReport report;
  for (const vt::Json& node : Stage(side, span)) vt::BuildObject(node, nullptr, report, "preview");
  auto clip = vt::AssetRef<vt::AnimationClip>::Named(args.clip);
  if (!clip) {
    std::fprintf(stderr, "rig_preview: no clip \"%s\"\n", args.clip.c_str());
    return 1;
  }
  for (std::size_t i = 0; i < rigs.size(); ++i) {
    const float offset = (static_cast<float>(i) - 0.5f * static_cast<float>(rigs.size() - 1)) * spacing;
    vt::Json node = {{"prefab", "characters/" + rigs[i]}};
    // The side camera sees +z to its right: strips run left to right in time, facing right.
    node["position"] = side ? vt::Json::array({0, 0, offset}) : vt::Json::array({-offset, 0, 0});
    vt::SceneObject* o = vt::BuildObject(node, nullptr, report, rigs[i]);
    auto* anim = o ? o->GetComponent<vt::Animation>() : nullptr;
    if (!anim) continue;
    anim->speed = 0;
    anim->Play(clip);
    const float t = side ? clip->length * static_cast<float>(i) / static_cast<float>(rigs.size()) : args.time;
    anim->State(clip.get())->SetTime(t);
  }
  if (!report.ok()) std::fprintf(stderr, "rig_preview: %s", report.Summary().c_str());
  display.RequestScreenshot(args.out, 3);
  for (int frame = 1; frame <= 3; ++frame) engine.Tick(1.0 / 60.0);
  engine.RemoveSystem(&display);
  engine.RemoveSystem(&animation);
  if (display.screenshotsWritten() == 0) {
    std::fprintf(stderr, "rig_preview: no screenshot: %s\n", display.screenshotError().c_str());
    return 1;
  }
  return 0;
}
