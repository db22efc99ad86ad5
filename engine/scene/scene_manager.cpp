/*
 * Turns a scene name into a list of build steps, runs them over one or more frames and then swaps
 * the result in. Begin fills the steps from a plan or a JSON file and stores them in the single
 * load slot; EndOfFrame runs as many as the frame's budget allows, and Finish follows the last one
 * in the same call. All stages write to one shared report, which starts afresh with each request
 * that is not refused for a load in progress.
 */
#include "engine/scene/scene_manager.h"

#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/scene/engine.h"

#include <filesystem>

namespace vt {

namespace {
// Scenes are named like "LevelOne"; their files are snake case ("level_one.json").
std::string SceneFile(const std::string& name) {
  std::string snake;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c >= 'A' && c <= 'Z') {
      // Each capital gets its own underscore except at the start, so "UILevel" gives "u_i_level".
      if (i > 0) snake += '_';
      snake += static_cast<char>(c - 'A' + 'a');
    } else {
      snake += c;
    }
  }
  return "scenes/" + snake + ".json";
}
}  // namespace

SceneManager::~SceneManager() {
  // A load cut short still has its half-built holder in the engine, which can only be asked to
  // destroy it while an engine exists.
  if (load_ && load_->holder && Engine::HasCurrent()) engine_.DestroyNow(load_->holder);
}

void SceneManager::Register(const std::string& name, Plan plan) { plans_[name] = std::move(plan); }

bool SceneManager::Exists(const std::string& name) const {
  return plans_.count(name) > 0 || std::filesystem::exists(AssetPath(SceneFile(name)));
}

bool SceneManager::Begin(const std::string& name, int stepsPerFrame) {
  if (load_) {
    Log("SceneManager: " + name + " asked for while " + load_->op->name_ + " is still loading, ignored");
    return false;
  }
  auto load = std::make_unique<Load>();
  load->op = std::make_shared<SceneLoadOperation>();
  load->op->name_ = name;
  load->stepsPerFrame = stepsPerFrame;
  report_ = {};
  // A registered plan wins over a data file of the same name.
  if (auto it = plans_.find(name); it != plans_.end()) {
    it->second(load->build);
  } else {
    const std::string source = SceneFile(name);
    const std::string path = AssetPath(source).string();
    // The steps may run frames later and point into this document, so each one holds a share of
    // it.
    auto scene = std::make_shared<Json>();
    std::string error;
    const Json* objects = nullptr;
    if (!ReadJsonFile(path, *scene, error)) report_.errors.push_back(error);
    else objects = SceneRoots(*scene, source, report_);
    if (!objects) {
      // The scene in place stays; the caller sees a failed load.
      Log("SceneManager: scene " + name + " cannot be loaded, keeping " + (active_.empty() ? "none" : active_) +
          ": " + report_.errors.front());
      load->op->failed_ = load->op->done_ = true;
      return false;
    }
    for (std::size_t i = 0; i < objects->size(); ++i)
      load->build.AddStep([scene, objects, i, source](SceneObject* holder, LoadReport& report) {
        BuildObject((*objects)[i], holder, report, source, true);
      });
  }
  load->holder = engine_.CreateObject("SceneLoading:" + name);
  load->holder->SetActive(false);
  load_ = std::move(load);
  return true;
}

void SceneManager::LoadScene(const std::string& name) { Begin(name, 0); }

std::shared_ptr<const SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, int stepsPerFrame) {
  // Zero would mean "all at once" to Begin, so smaller values are raised to 1.
  if (!Begin(name, std::max(1, stepsPerFrame))) {
    // A fresh operation is needed because load_ may belong to another scene that is still loading.
    auto failed = std::make_shared<SceneLoadOperation>();
    failed->name_ = name;
    failed->failed_ = failed->done_ = true;
    return failed;
  }
  return load_->op;
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  if (!Begin(name, 0)) return false;
  // From a hook the engine is walking its lists: the scene changes at the frame's end.
  if (!engine_.walking()) EndOfFrame();
  return true;
}

void SceneManager::EndOfFrame() {
  if (!load_) return;
  Load& l = *load_;
  const std::size_t total = l.build.steps.size();
  // With 10 steps and 4 per frame, next goes 4, 8, 10 and progress 0.36, 0.72, 0.9. A plan without
  // steps finishes on its first call.
  std::size_t budget = l.stepsPerFrame > 0 ? static_cast<std::size_t>(l.stepsPerFrame) : total;
  while (l.next < total && budget-- > 0) l.build.steps[l.next++](l.holder, report_);
  l.op->progress_ = total == 0 ? 0.9f : 0.9f * static_cast<float>(l.next) / static_cast<float>(total);
  if (l.next >= total) Finish();
}

void SceneManager::Finish() {
  // Emptying the slot first lets a load requested by code that runs during the swap be accepted.
  std::unique_ptr<Load> l = std::move(load_);
  ResolveAbsolute(report_, l->holder);
  // The old scene goes before the new objects leave the inactive holder. The loop below keeps
  // taking child 0, since SetParent removes it from the list, and so keeps the order of the roots.
  engine_.UnloadSceneObjects(l->holder);
  while (l->holder->transform().childCount() > 0) l->holder->transform().GetChild(0)->SetParent(nullptr, false);
  engine_.DestroyNow(l->holder);
  active_ = l->op->name_;
  l->op->progress_ = 1;
  l->op->done_ = true;
  for (const std::string& e : report_.errors) Log(e);
}

}  // namespace vt
