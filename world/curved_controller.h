#pragma once
// Drifts the curved world's bend and bias within their bounds while a run goes on, so the
// track ahead sways gently left, right, up and down.

#include "engine/scene/component.h"

namespace vt {

class CurvedController : public Component {
  VT_COMPONENT(CurvedController)
 public:
  float maxXBend = 0, minXBend = 0, maxXBias = 0, minXBias = 0;
  float maxYBend = 0, minYBend = 0, maxYBias = 0, minYBias = 0;
  Vec2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f}, speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};

  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;

 private:
  struct Channel {
    bool running = false;
    float step = 0;
  };
  void Drift(float& value, float min, float max, const Vec2& speed, Channel& c);
  Channel xBend_, yBend_, xBias_, yBias_;
};

}  // namespace vt
