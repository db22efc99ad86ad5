#pragma once
// A perspective camera. Cameras draw in ascending `depth`; each clears what its clear flags
// say, then draws the objects whose layer is in its culling mask into its viewport. Every
// page of the game has its own camera; one that is disabled or inactive draws nothing.

#include "engine/render/layer_mask.h"
#include "engine/render/live_list.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace vt {

enum class CameraClear : std::uint8_t {
  kSky,    // the sky of the camera's Skybox or of the render settings (else the background colour)
  kColor,  // the background colour
  kDepth,  // depth only: draws over the cameras before it
  kNothing
};

template <>
struct FieldTraits<CameraClear> {
  static const char* Name() { return "camera_clear"; }
  static void ToJson(const CameraClear& v, Json& out, DumpContext&);
  static void FromJson(CameraClear& v, const Json& in, LoadContext& ctx);
  static void Copy(CameraClear& d, const CameraClear& s, CloneContext&) { d = s; }
};

class Camera : public Component {
  VT_COMPONENT(Camera)
 public:
  /// Vertical field of view in degrees.
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
  /// Draw order: lower depths draw first.
  float depth = 0;
  CameraClear clearFlags = CameraClear::kSky;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  LayerMask cullingMask;
  /// x, y, width, height as fractions of the screen, origin top-left.
  Vec4 viewport{0, 0, 1, 1};

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  /// Pixel rectangle of the viewport on a screen, origin top-left.
  Rect PixelRect(int screenWidth, int screenHeight) const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  /// Screen pixel (origin top-left) of a world point, ignoring the curve; z is the distance
  /// in front of the camera (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world, int screenWidth, int screenHeight) const;

  /// Live cameras, in no particular order.
  static const std::vector<Camera*>& AllLive() { return LiveList<Camera>::All(); }

 private:
  friend class LiveList<Camera>;
  int liveIndex_ = -1;
};

}  // namespace vt
