#pragma once
// Components: the game's behaviour, attached to scene objects. Hooks run in this order:
// Awake (once, when the object is first active in the hierarchy), OnEnable (every
// activation), Start (once, before the first FixedUpdate or Update), FixedUpdate, Update,
// LateUpdate, OnDisable, OnDestroy; contacts call OnCollisionEnter/Exit and OnTriggerEnter.
//
// Each component class starts with VT_COMPONENT(ClassName) and may declare
//   void Reflect(FieldVisitor& v) override;            its fields, once
//   static void DeclareMethods(MethodTable<T>& m);      operations callable by name
//   static constexpr int kExecutionOrder = -100;       earlier within each phase

#include "engine/scene/component_type.h"
#include "engine/scene/object.h"
#include "engine/scene/reflection.h"
#include "engine/time/routine.h"

#include <string_view>

namespace vt {

class SceneObject;
class Transform;
struct Collision;
class Collider;

class Component : public EngineObject {
 public:
  ~Component() override;
  virtual const ComponentType& Type() const = 0;

  SceneObject* gameObject() const { return owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  /// Enabled, on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual void Reflect(FieldVisitor&) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  /// Calls the named operation after `delay` scaled seconds. Unknown names are programming
  /// errors. Several pending calls of one name coexist.
  void Invoke(std::string_view method, float delay);
  /// Calls it after `delay`, then every `rate` seconds (rate must be positive).
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// Calls a named operation of this component now; false when it has none of that name.
  bool CallMethod(std::string_view method, const MethodArg& arg = {});

  template <class T>
  T* GetComponent() const;

  /// Creation order in this engine (each engine counts from 1), so that runs repeat.
  std::uint64_t serial() const { return serial_; }
  bool awakened() const { return awakened_; }
  bool started() const { return started_; }

 private:
  friend class SceneObject;
  friend class Engine;
  friend class PhaseList;

  int MethodIndex(std::string_view method) const;

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not
  bool destroyed_ = false;
  std::uint64_t serial_ = 0;
  // The engine frame from which the per-frame hooks run (the one after it became live).
  std::uint64_t liveFrom_ = 0;
  bool inPhase_[3] = {false, false, false};
  bool listed_[3] = {false, false, false};
};

namespace detail {
template <class T>
ComponentType MakeComponentType(const char* name) {
  ComponentType t;
  t.name = name;
  t.create = []() -> Component* { return new T(); };
  if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) t.hooks |= kHookFixedUpdate;
  if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) t.hooks |= kHookUpdate;
  if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) t.hooks |= kHookLateUpdate;
  if constexpr (requires { T::kExecutionOrder; }) t.executionOrder = T::kExecutionOrder;
  if constexpr (requires(MethodTable<T>& m) { T::DeclareMethods(m); }) {
    MethodTable<T> table(t.methods);
    T::DeclareMethods(table);
  }
  return t;
}
void RegisterComponentType(const ComponentType& type);
}  // namespace detail

template <class T>
const ComponentType& ComponentTypeOf(const char* name) {
  static const ComponentType& type = [name]() -> const ComponentType& {
    static const ComponentType t = detail::MakeComponentType<T>(name);
    detail::RegisterComponentType(t);
    return t;
  }();
  return type;
}

/// The component type registered under a data name, or null.
const ComponentType* FindComponentType(std::string_view name);
/// Every registered type, for the content validator.
std::vector<const ComponentType*> AllComponentTypes();

}  // namespace vt

#define VT_COMPONENT(Class)                                                                   \
 public:                                                                                      \
  static const ::vt::ComponentType& StaticType() { return ::vt::ComponentTypeOf<Class>(#Class); } \
  const ::vt::ComponentType& Type() const override { return StaticType(); }                  \
                                                                                              \
 private:

namespace vt {
/// Makes a component type known by name to data loading (types used from code register
/// themselves on first use).
template <class T>
void RegisterComponent() {
  (void)T::StaticType();
}
}  // namespace vt
