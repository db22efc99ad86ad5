#pragma once
// Small helpers the main page's files share: components of referenced objects, showing and
// hiding, labels, and the hop curve built from its keys.

#include "engine/anim/curve.h"
#include "engine/base/math.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/text.h"

#include <string_view>
#include <vector>

namespace vt::page_main {

template <class T>
T* Get(const Ref<SceneObject>& ref) {
  SceneObject* o = ref.get();
  return o ? o->GetComponent<T>() : nullptr;
}

inline bool Shown(const Ref<SceneObject>& ref) {
  const SceneObject* o = ref.get();
  return o && o->activeInHierarchy();
}

inline void SetShown(const Ref<SceneObject>& ref, bool on) {
  if (SceneObject* o = ref.get(); o && o->activeSelf() != on) o->SetActive(on);
}

inline void SetText(const Ref<SceneObject>& ref, std::string_view value) {
  if (Text* t = Get<Text>(ref)) t->SetText(value);
}

/// A smooth curve through (seconds, height) keys; the keys must come in ascending time.
inline Curve CurveOf(const std::vector<Vec2>& keys) {
  Curve c;
  for (const Vec2& k : keys) {
    c.times.push_back(k.x);
    c.values.push_back(k.y);
    c.shapes.push_back(Interp::kSmooth);
  }
  c.Prepare(false);
  return c;
}

}  // namespace vt::page_main
