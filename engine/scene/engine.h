#pragma once
// The engine runtime: owns the scene objects, runs the frame loop, and hosts the back-end
// systems (physics, animation, rendering, audio, input) that plug into it.
//
// One frame (Tick):
//   1. systems poll input and window events
//   2. pending Starts (with those of objects these Starts create)
//   3. while enough scaled time has built up and fewer than 8 ran this frame: FixedUpdate,
//      one physics step with its contact and trigger hooks (systems), fixed-step routine waits
//   4. Update
//   5. timed calls due, then routines due
//   6. LateUpdate, then systems advance animation (and its events)
//   7. systems render and update audio; the destroy sweep (due Destroys, then what
//      DestroyImmediate was given during the frame); the scene change asked for
// A component that becomes live during a frame (created, activated, enabled) gets its first
// FixedUpdate, Update and LateUpdate the next frame; its Start comes first.
//
// Walking guard: while the engine walks a list (steps 1 to 7 and the activation or teardown
// hooks it calls outside a frame), nothing is deleted. DestroyImmediate from a hook makes the
// object inactive at once and deletes it in the destroy sweep; LoadSceneNow from a hook waits
// for the frame's end like LoadScene; DestroyNow, UnloadSceneObjects and RemoveSystem assert.
// docs/engine.md has the details.

#include "engine/scene/scene_object.h"
#include "engine/time/invoke_scheduler.h"
#include "engine/time/routine_scheduler.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vt {

class SceneManager;

/// A back end hooked into the frame loop. Every method is optional.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void PollInput() {}
  /// One physics step of `dt` seconds, including the delivery of its contacts.
  virtual void FixedStep(float dt) {}
  virtual void AdvanceAnimation() {}
  virtual void Render() {}
  virtual void UpdateAudio() {}
  /// Called before an object is deleted (after its OnDestroy).
  virtual void OnObjectDestroyed(SceneObject*) {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this process (one at a time; tests make a fresh one per case).
  static Engine& Current();
  static bool HasCurrent();

  // --- objects ---
  /// A new active object, a root unless a parent is given.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  /// Clones a template or a live object with all its components and children. References
  /// into the cloned subtree point at the copy; others are kept. Awake runs now when the
  /// clone is active; Start before its first frame.
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                           std::optional<Vec3> position = {}, std::optional<Quat> rotation = {});
  /// Destroys at the end of the frame (or once `delay` scaled seconds have passed); cancels
  /// the object's timed calls and routines then.
  void Destroy(SceneObject* object, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  /// Destroys at once, outside a frame (tools, tests). From a hook (while the engine walks a
  /// list) the object goes inactive at once, its timed calls and routines end, and it is
  /// deleted in this frame's destroy sweep.
  void DestroyImmediate(SceneObject* object);
  void DontDestroyOnLoad(SceneObject* object);

  const std::vector<SceneObject*>& roots() const { return roots_; }
  /// First root or descendant with that name (depth first over the roots in order).
  SceneObject* Find(std::string_view name) const;
  /// Object by path from a root, "Root/Child/Grandchild".
  SceneObject* FindByPath(std::string_view path) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  /// First component of the type on an active object, in hierarchy order.
  template <class T>
  T* FindObjectOfType() const {
    for (SceneObject* r : roots_)
      if (T* t = r->GetComponentInChildren<T>(false)) return t;
    return nullptr;
  }

  // --- frame loop ---
  /// Runs one frame of `realDeltaSeconds`.
  void Tick(double realDeltaSeconds);
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  /// True while the engine walks one of its lists (phases, pending Starts, systems and their
  /// contacts, timed calls, routines, activation, a teardown): nothing may be deleted then.
  bool walking() const { return walking_ > 0; }

  InvokeScheduler& invokes() { return invokes_; }
  RoutineScheduler& routines() { return routines_; }
  SceneManager& scenes() { return *scenes_; }

  /// Counts for benchmarks and tests.
  struct Stats {
    int objects = 0;
    int components = 0;
    int liveUpdate = 0;
    int liveFixedUpdate = 0;
    int liveLateUpdate = 0;
  };
  Stats stats() const;

  // --- used by SceneObject, Component and the loaders ---
  void OnComponentEnabledChanged(Component* c);
  void ActivateBuilt(SceneObject* root);
  SceneObject* CreateBuilding(std::string name, SceneObject* parent);
  /// Deletes the object and its children now; asserts while the engine walks a list.
  void DestroyNow(SceneObject* object);
  void UnloadSceneObjects(const SceneObject* keep);

 private:
  friend class SceneObject;
  class PhaseList;
  class Walk;

  void RefreshHierarchyActive(SceneObject* object, bool parentActive);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void RunPendingStarts();
  void RunDestroys();
  void FlushDoomed();
  template <class F>
  void ForEachSystem(F&& f);
  void DestroyComponentNow(Component* c);
  void DeleteTree(SceneObject* object);
  void ForgetComponent(Component* c);
  SceneObject* CloneTree(const SceneObject& src, SceneObject* parent, CloneContext& ctx,
                         std::vector<std::pair<Component*, const Component*>>& pairs);

  std::vector<SceneObject*> roots_;
  std::unique_ptr<PhaseList> phases_[3];
  std::vector<Ref<Component>> pendingStarts_;
  struct PendingDestroy {
    Ref<SceneObject> object;
    Ref<Component> component;
    double due;
  };
  std::vector<PendingDestroy> destroys_;
  std::vector<PendingDestroy> dueDestroys_;
  // DestroyImmediate asked for while walking: deleted in the destroy sweep.
  std::vector<Ref<SceneObject>> doomed_;
  std::vector<Ref<SceneObject>> doomedBatch_;
  std::vector<EngineSystem*> systems_;
  InvokeScheduler invokes_;
  RoutineScheduler routines_;
  std::unique_ptr<SceneManager> scenes_;
  double accumulator_ = 0;
  std::uint64_t nextSerial_ = 1;
  // Frames ticked so far; a component that becomes live during frame n runs from frame n + 1.
  std::uint64_t frame_ = 0;
  int walking_ = 0;
  int objectCount_ = 0;
  int componentCount_ = 0;
  bool shuttingDown_ = false;
};

/// Shorthands for the current engine, as game code reads best.
inline SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                                std::optional<Vec3> position = {}, std::optional<Quat> rotation = {}) {
  return Engine::Current().Instantiate(original, parent, position, rotation);
}
inline void Destroy(SceneObject* object, float delay = 0) {
  if (object) Engine::Current().Destroy(object, delay);
}
inline void Destroy(Component* component, float delay = 0) {
  if (component) Engine::Current().Destroy(component, delay);
}

}  // namespace vt
