/*
 * Keeps a light in the live list between OnEnable and OnDisable, which is where Light::Main finds
 * it, and lists its fields for reflection.
 */
#include "engine/render/light.h"

#include "engine/scene/scene_object.h"

namespace vt {

void Light::Reflect(FieldVisitor& v) {
  v.Field("color", color);
  v.Field("intensity", intensity);
  v.Field("ambientColor", ambientColor);
  v.Field("shadows", shadows);
  v.Field("shadowStrength", shadowStrength);
  v.Field("shadowDistance", shadowDistance);
}

void Light::OnEnable() { LiveList<Light>::Add(this); }
void Light::OnDisable() { LiveList<Light>::Remove(this); }

Vec3 Light::direction() const { return glm::normalize(transform().forward()); }

}  // namespace vt
