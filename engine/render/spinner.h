#pragma once
// Turns its object at a steady rate about its own up axis, with an optional bob: coins and
// pick-ups on display. Runs on scaled time, so it stops during a pause.

#include "engine/scene/component.h"

namespace vt {

class Spinner : public Component {
  VT_COMPONENT(Spinner)
 public:
  /// Degrees per second.
  float speed = 120;
  /// Up-and-down travel in world units, and its cycles per second.
  float bobHeight = 0;
  float bobRate = 1;
  /// Start angle in degrees, plus this many degrees per world unit along x and z, so that
  /// rows of coins do not turn in lockstep.
  float phase = 0;
  float phasePerUnit = 0;

  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  Vec3 origin_{0};
  Vec3 baseEuler_{0};
  float angle_ = 0;
  float clock_ = 0;
};

}  // namespace vt
