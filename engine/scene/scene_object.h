#pragma once
// A scene object: name, tag, layer, own active flag, transform and components. It is active
// in the hierarchy when it and every ancestor are active; inactive objects get no per-frame
// or physics calls, draw nothing and take no part in physics.

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class Engine;

class SceneObject final : public EngineObject {
 public:
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layers are indices of names registered with Layers (engine/scene/layers.h).
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  SceneObject* parent() const { return transform_.parent(); }
  /// Re-parents; keeps the world placement unless told otherwise. Null makes it a root.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);

  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
  }
  Component* AddComponent(const ComponentType& type);
  const std::vector<Component*>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (Component* c : components_)
      if (!c->destroyed_)
        if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (Component* c : components_)
      if (!c->destroyed_)
        if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  /// This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* child : transform_.children())
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (SceneObject* child : transform_.children()) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent())
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  /// Direct child by exact name, or null.
  SceneObject* FindChild(std::string_view name) const;
  /// First descendant (depth first) with the exact name, or null. A path "A/B" walks children.
  SceneObject* FindDescendant(std::string_view name) const;
  SceneObject* FindByPath(std::string_view path) const;
  /// Path from the root of its hierarchy, e.g. "Root/Child".
  std::string Path() const;

  /// Calls the named operation on every component that has one; false when none had it.
  bool SendMessage(std::string_view method, const MethodArg& arg = {});

  bool persistent() const { return persistent_; }
  bool destroyPending() const { return destroyPending_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  explicit SceneObject(Engine& engine, std::string name);

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool persistent_ = false;
  bool destroyPending_ = false;
  bool building_ = false;  // made by a clone or a data load that has not finished
  bool tornDown_ = false;  // OnDestroy has run; deleted at the end of the destroy pass
  Transform transform_{this};
  std::vector<Component*> components_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

namespace detail {
template <class T>
T* RefTargetOn(SceneObject* object) {
  if constexpr (std::is_same_v<T, SceneObject>) return object;
  else return object->GetComponent<T>();
}
}  // namespace detail

template <class T>
void FieldTraits<Ref<T>>::ToJson(const Ref<T>& v, Json& out, DumpContext& ctx) {
  T* target = v.get();
  if (!target) {
    out = nullptr;
    return;
  }
  if constexpr (std::is_same_v<T, SceneObject>) out = ctx.PathOf(target);
  else out = ctx.PathOf(static_cast<Component*>(target)->gameObject());
}

}  // namespace vt
