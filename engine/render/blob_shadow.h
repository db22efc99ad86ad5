#pragma once
// A soft dark disc on the ground under an object: cheap contact shadows for characters,
// coins and power-ups. The ground height comes from the probe when one is installed (the
// game casts a ray down through its physics), else from `groundHeight`. The disc shrinks
// and fades as the object rises, and vanishes at `fadeHeight` above the ground.

#include "engine/render/live_list.h"
#include "engine/scene/component.h"

#include <functional>

namespace vt {

class BlobShadow : public Component {
  VT_COMPONENT(BlobShadow)
 public:
  /// Disc radius on the ground when the object stands on it.
  float radius = 0.6f;
  /// Darkness at the centre, 0..1.
  float strength = 0.5f;
  /// World height of the ground when there is no probe (or the probe finds nothing).
  float groundHeight = 0;
  float fadeHeight = 6;
  /// Offset of the disc's centre from the object, in world units (x and z).
  Vec2 offset{0, 0};
  bool useGroundProbe = true;

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  /// Finds the ground below a world point: true with its height, false when there is none.
  using GroundProbe = std::function<bool(const Vec3& from, float& groundY)>;
  static void SetGroundProbe(GroundProbe probe);

  struct Disc {
    Vec3 center;
    float radius = 0;
    float strength = 0;
  };
  /// Where this shadow lands now; false when it is too high to show.
  bool ComputeDisc(Disc& out) const;

  static const std::vector<BlobShadow*>& AllLive() { return LiveList<BlobShadow>::All(); }

 private:
  friend class LiveList<BlobShadow>;
  int liveIndex_ = -1;
};

}  // namespace vt
