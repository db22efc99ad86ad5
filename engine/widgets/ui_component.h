#pragma once
// The base of the interface's components. The canvas walks every element's components twice a
// frame; asking each one what it is through virtual calls (with the "is it one of ours" answer
// cached per component type) keeps that walk free of dynamic_cast.

#include "engine/scene/scene_object.h"

#include <cstdint>

namespace vt {

class Graphic;
class PointerHandler;
class UiLayoutHook;

enum class UiKind : std::uint8_t {
  kOther,
  kRectTransform,
  kCanvasGroup,
  kMask,
  kGradient,
  kContentSizeFitter,
  kLayoutElement,
  kLayoutGroup,
  kText,
};

class UiComponent : public Component {
 public:
  virtual UiKind kind() const { return UiKind::kOther; }
  virtual Graphic* AsGraphic() { return nullptr; }
  virtual PointerHandler* AsPointerHandler() { return nullptr; }
  virtual UiLayoutHook* AsLayoutHook() { return nullptr; }

  /// The component as an interface component, or null for any other component.
  static UiComponent* Of(Component* c);
};

/// The first interface component of a kind on an object (enabled or not), or null.
template <class T>
T* FindUi(const SceneObject* object, UiKind kind) {
  for (Component* c : object->components())
    if (UiComponent* u = UiComponent::Of(c); u && u->kind() == kind) return static_cast<T*>(u);
  return nullptr;
}

}  // namespace vt
