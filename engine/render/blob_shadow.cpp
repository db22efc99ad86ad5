#include "engine/render/blob_shadow.h"

#include "engine/scene/scene_object.h"

#include <algorithm>

namespace vt {

namespace {
BlobShadow::GroundProbe& Probe() {
  static BlobShadow::GroundProbe probe;
  return probe;
}
// Lifted off the ground so that the disc never fights with it in the depth buffer.
constexpr float kLift = 0.03f;
// At the fade height the disc is this much of its full size.
constexpr float kSmallestScale = 0.45f;
}  // namespace

void BlobShadow::Reflect(FieldVisitor& v) {
  v.Field("radius", radius);
  v.Field("strength", strength);
  v.Field("groundHeight", groundHeight);
  v.Field("fadeHeight", fadeHeight);
  v.Field("offset", offset);
  v.Field("useGroundProbe", useGroundProbe);
}

void BlobShadow::OnEnable() { LiveList<BlobShadow>::Add(this); }
void BlobShadow::OnDisable() { LiveList<BlobShadow>::Remove(this); }

void BlobShadow::SetGroundProbe(GroundProbe probe) { Probe() = std::move(probe); }

bool BlobShadow::ComputeDisc(Disc& out) const {
  const Vec3 p = transform().position() + Vec3(offset.x, 0, offset.y);
  float ground = groundHeight;
  if (useGroundProbe && Probe()) {
    float probed = 0;
    if (Probe()(p, probed)) ground = probed;
  }
  const float height = p.y - ground;
  const float fade = std::max(fadeHeight, 1e-3f);
  if (height < -0.5f || height >= fade) return false;
  const float t = std::clamp(height / fade, 0.0f, 1.0f);
  out.center = {p.x, ground + kLift, p.z};
  out.radius = std::max(0.0f, radius) * (1 - (1 - kSmallestScale) * t);
  out.strength = std::clamp(strength, 0.0f, 1.0f) * (1 - t);
  return out.radius > 0 && out.strength > 0;
}

}  // namespace vt
