/*
 * Keeps the object tree, the active state and the component list in step with the engine. Parent
 * links live in the transforms while roots are listed in the engine, so re-parenting edits both.
 * Changes to the own flag or the parent are passed to the engine, which refreshes the active
 * state; objects still being built or already torn down skip that.
 */
#include "engine/scene/scene_object.h"

#include "engine/base/log.h"
#include "engine/scene/engine.h"

#include <algorithm>

namespace vt {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (building_ || tornDown_) return;
  SceneObject* p = parent();
  // A root counts as having an active parent, so its own flag decides.
  engine_.RefreshHierarchyActive(this, p ? p->activeInHierarchy_ : true);
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  SceneObject* old = parent();
  if (newParent == old) return;
  // Walking up from the new parent meets this object if the parent is the object itself or lies
  // below it; such a link would make every upward walk endless.
  for (SceneObject* a = newParent; a; a = a->parent())
    VT_ASSERT(a != this, "an object cannot become its own descendant");
  // World values are computed through the parent chain, so they must be read before the links
  // change.
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();
  if (old) std::erase(old->transform_.children_, this);
  else std::erase(engine_.roots_, this);
  transform_.parent_ = newParent;
  if (newParent) {
    newParent->transform_.children_.push_back(this);
    // Only a root can stay persistent; becoming a root again does not bring the flag back.
    persistent_ = false;
  } else {
    engine_.roots_.push_back(this);
  }
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    // Reverses the per-axis product of lossyScale: world scale 6 under a parent scale of 2 gives
    // local 3. An axis with parent scale 0 takes the world value instead of dividing.
    const Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3(1);
    transform_.SetLocalScale(Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                  ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
  } else {
    transform_.MarkChanged();
  }
  if (building_ || tornDown_) return;
  engine_.RefreshHierarchyActive(this, newParent ? newParent->activeInHierarchy_ : true);
}

Component* SceneObject::AddComponent(const ComponentType& type) {
  Component* c = type.create();
  c->owner_ = this;
  c->serial_ = engine_.nextSerial_++;
  components_.push_back(c);
  ++engine_.componentCount_;
  // Components added while the object is inactive or being built are only stored here, not
  // activated.
  if (!building_ && activeInHierarchy_) engine_.ActivateComponent(c);
  return c;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (SceneObject* c : transform_.children())
    if (c->name_ == name && !c->tornDown_) return c;
  return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
  for (SceneObject* c : transform_.children()) {
    if (c->tornDown_) continue;
    if (c->name_ == name) return c;
    if (SceneObject* d = c->FindDescendant(name)) return d;
  }
  return nullptr;
}

SceneObject* SceneObject::FindByPath(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    // Empty and "." parts stay on the same object, so "A//./B" equals "A/B" and an empty path
    // returns this object.
    if (part != "." && !part.empty()) at = at->FindChild(part);
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::Path() const {
  std::string path = name_;
  for (const SceneObject* p = parent(); p; p = p->parent()) path = p->name_ + "/" + path;
  return path;
}

bool SceneObject::SendMessage(std::string_view method, const MethodArg& arg) {
  bool any = false;
  // Indexing with a fresh size check allows a called method to add components. The call stands
  // before "|| any" so that an earlier hit does not skip it.
  for (std::size_t i = 0; i < components_.size(); ++i) any = components_[i]->CallMethod(method, arg) || any;
  return any;
}

}  // namespace vt
