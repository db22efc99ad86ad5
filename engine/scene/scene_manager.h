#pragma once
// Scenes by name. A scene is a plan of build steps: a data scene (assets/scenes/<name in snake
// case>.json, e.g. "LevelOne" in level_one.json, holding {"objects": [nodes]}) has one step per root object; code can register its own plans. A
// load builds the new scene under a hidden holder, then at the end of a frame removes the old
// scene (objects marked to survive loads stay) and brings the new objects to life.

#include "engine/scene/data_loader.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vt {

class Engine;
class SceneObject;

class SceneBuild {
 public:
  using Step = std::function<void(SceneObject* holder, LoadReport& report)>;
  void AddStep(Step step) { steps.push_back(std::move(step)); }
  std::vector<Step> steps;
};

class SceneLoadOperation {
 public:
  /// 0..0.9 while building, 1 once the scene is in place.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager {
 public:
  using Plan = std::function<void(SceneBuild&)>;
  explicit SceneManager(Engine& engine) : engine_(engine) {}
  ~SceneManager();

  void Register(const std::string& name, Plan plan);
  bool Exists(const std::string& name) const;

  /// Replaces the scene at the end of this frame.
  void LoadScene(const std::string& name);
  /// Builds a few steps per frame, then replaces the scene; progress on the operation.
  std::shared_ptr<const SceneLoadOperation> LoadSceneAsync(const std::string& name, int stepsPerFrame = 4);
  /// Builds and replaces at once (start-up and tests). False when the scene is unknown.
  bool LoadSceneNow(const std::string& name);

  const std::string& activeScene() const { return active_; }
  /// Problems of the last load (missing types, bad fields, unresolved references).
  const LoadReport& lastReport() const { return report_; }

  void EndOfFrame();

 private:
  struct Load {
    std::shared_ptr<SceneLoadOperation> op;
    SceneBuild build;
    std::size_t next = 0;
    int stepsPerFrame = 0;  // 0: all at once
    SceneObject* holder = nullptr;
  };
  bool Begin(const std::string& name, int stepsPerFrame);
  void Finish();

  Engine& engine_;
  std::map<std::string, Plan> plans_;
  std::unique_ptr<Load> load_;
  std::string active_;
  LoadReport report_;
};

}  // namespace vt
