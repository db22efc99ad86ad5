#pragma once
// Scene-wide rendering values: fog, ambient light, the sky, and the curved world. Game code
// reads and writes RenderSettings directly; a RenderEnvironment component in a scene sets
// them from data when it is enabled.
//
// The curved world bends every 3D vertex by its distance d along z in front of the camera:
//   x += bendX * 0.001 * max(0, d - biasX)^2
//   y -= bendY * 0.001 * max(0, d - biasY)^2
// so positive bendY sinks the far track, bendX turns it to the right, and the biases are the
// distances over which the world stays straight. All four at zero is flat.

#include "engine/render/sky_material.h"
#include "engine/scene/component.h"

namespace vt {

struct CurveParams {
  float bendX = 0;
  float bendY = 0;
  float biasX = 0;
  float biasY = 0;
  bool flat() const { return bendX == 0 && bendY == 0; }
  /// The offset added to a world point `distance` units in front of the camera.
  Vec3 OffsetAt(float distance) const;
  friend bool operator==(const CurveParams&, const CurveParams&) = default;
};

struct RenderSettings {
  static inline bool fog = false;
  static inline Color fogColor{1.0f, 0.82f, 0.62f, 1};
  /// Linear fog between these distances from the camera.
  static inline float fogStartDistance = 40;
  static inline float fogEndDistance = 180;
  /// Ambient light from above and from below (blended by the surface's facing).
  static inline Color ambientSkyColor{0.52f, 0.54f, 0.62f, 1};
  static inline Color ambientGroundColor{0.36f, 0.3f, 0.27f, 1};
  static inline AssetRef<SkyMaterial> skybox;
  static inline CurveParams curve;

  /// Back to the defaults above (tests, scene changes).
  static void Reset();
};

/// Where the curved world draws a world point for a camera at `cameraPosition` (for placing
/// interface markers over bent objects).
Vec3 CurvedWorldPoint(const Vec3& world, const Vec3& cameraPosition);

/// Applies its values to RenderSettings when enabled (scene data for fog, ambient and sky).
class RenderEnvironment : public Component {
  VT_COMPONENT(RenderEnvironment)
 public:
  bool fog = true;
  Color fogColor{1.0f, 0.82f, 0.62f, 1};
  float fogStartDistance = 40;
  float fogEndDistance = 180;
  Color ambientSkyColor{0.52f, 0.54f, 0.62f, 1};
  Color ambientGroundColor{0.36f, 0.3f, 0.27f, 1};
  AssetRef<SkyMaterial> skybox;

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override { Apply(); }
  void Apply() const;
};

/// Bends the world while it is enabled: its values become RenderSettings::curve, and
/// disabling it (or hiding its object) flattens the world again.
class CurvedWorld : public Component {
  VT_COMPONENT(CurvedWorld)
 public:
  float bendX = 0;
  float bendY = 0;
  float biasX = 0;
  float biasY = 0;

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override { Apply(); }
  void OnDisable() override { RenderSettings::curve = {}; }
  void Apply() const { RenderSettings::curve = {bendX, bendY, biasX, biasY}; }
};

}  // namespace vt
