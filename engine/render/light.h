#pragma once
// The sun: a directional light shining along its object's forward axis. The first live
// light lights the scene; `ambientColor` adds to the render settings' ambient.

#include "engine/render/live_list.h"
#include "engine/scene/component.h"

namespace vt {

class Light : public Component {
  VT_COMPONENT(Light)
 public:
  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1;
  Color ambientColor{0, 0, 0, 1};
  /// Shadows of renderers that cast them (castShadow), within shadowDistance of the camera.
  bool shadows = true;
  float shadowStrength = 0.55f;
  float shadowDistance = 60;

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  /// Unit vector the light travels along (world space).
  Vec3 direction() const;

  static Light* Main() { return LiveList<Light>::All().empty() ? nullptr : LiveList<Light>::All().front(); }

 private:
  friend class LiveList<Light>;
  int liveIndex_ = -1;
};

}  // namespace vt
