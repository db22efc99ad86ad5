/*
 * Connects a component to the engine's services: enabling, timed calls and routines are passed on
 * to the current Engine with this component as their owner. Calls by name go through the method
 * table of its ComponentType, where a name becomes an index. A registry maps data names to those
 * types.
 */
#include "engine/scene/component.h"

#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"

#include <map>

namespace vt {

namespace {
std::map<std::string, const ComponentType*, std::less<>>& TypeRegistry() {
  static std::map<std::string, const ComponentType*, std::less<>> registry;
  return registry;
}
}  // namespace

namespace detail {
// Keeps the address, so the type must outlive the registry; ComponentTypeOf passes a static. A
// later type of the same name replaces the earlier one.
void RegisterComponentType(const ComponentType& type) { TypeRegistry()[type.name] = &type; }
}  // namespace detail

const ComponentType* FindComponentType(std::string_view name) {
  auto& r = TypeRegistry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> AllComponentTypes() {
  std::vector<const ComponentType*> out;
  for (auto& [name, type] : TypeRegistry()) out.push_back(type);
  return out;
}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The flag is stored in any case, but the engine hears of it only when the owner is active, not
  // still being built, and this component is not destroyed.
  if (owner_ && !destroyed_ && owner_->activeInHierarchy() && !owner_->building_)
    Engine::Current().OnComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_; }

int Component::MethodIndex(std::string_view method) const {
  const int index = Type().FindMethod(method);
  VT_ASSERT(index >= 0, std::string(Type().name) + " has no operation named " + std::string(method));
  return index;
}

void Component::Invoke(std::string_view method, float delay) {
  // Looked up before the destroyed check, so that a wrong name asserts even on a destroyed
  // component.
  const int index = MethodIndex(method);
  if (destroyed_) return;
  // The final 0 is the repeat rate, meaning a single call; InvokeRepeating insists on a positive
  // one.
  Engine::Current().invokes().Schedule(this, index, Time::time, delay, 0);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  VT_ASSERT(rate > 0, "InvokeRepeating needs a positive rate");
  const int index = MethodIndex(method);
  if (destroyed_) return;
  Engine::Current().invokes().Schedule(this, index, Time::time, delay, rate);
}

void Component::CancelInvoke(std::string_view method) {
  Engine::Current().invokes().Cancel(this, MethodIndex(method));
}

// Method indices start at 0, so -1 is free to mean no particular method.
void Component::CancelInvoke() { Engine::Current().invokes().Cancel(this, -1); }

bool Component::IsInvoking(std::string_view method) const {
  return Engine::Current().invokes().IsPending(this, MethodIndex(method));
}

bool Component::IsInvoking() const { return Engine::Current().invokes().IsPending(this, -1); }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (destroyed_) return {};
  return Engine::Current().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Current().routines().StopAllOf(this); }

// An unknown name only returns false here, unlike in Invoke, where it asserts.
bool Component::CallMethod(std::string_view method, const MethodArg& arg) {
  if (destroyed_) return false;
  const int index = Type().FindMethod(method);
  if (index < 0) return false;
  Type().methods[index].call(this, arg);
  return true;
}

}  // namespace vt
