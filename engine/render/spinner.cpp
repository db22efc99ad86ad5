/*
 * Start stores the local pose as a fixed base, and Update writes base plus offset each frame, so
 * the spin and bob never pile up rounding errors in the transform itself.
 */
#include "engine/render/spinner.h"

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

#include <cmath>
#include <numbers>

namespace vt {

void Spinner::Reflect(FieldVisitor& v) {
  v.Field("speed", speed);
  v.Field("bobHeight", bobHeight);
  v.Field("bobRate", bobRate);
  v.Field("phase", phase);
  v.Field("phasePerUnit", phasePerUnit);
}

void Spinner::Start() {
  origin_ = transform().localPosition();
  baseEuler_ = transform().localEulerAngles();
  const Vec3 p = transform().position();
  // World position sets the offset: with phasePerUnit 30, x 2 and z 1 add 90 degrees.
  angle_ = std::fmod(phase + phasePerUnit * (p.x + p.z), 360.0f);
}

void Spinner::Update() {
  angle_ = std::fmod(angle_ + speed * Time::deltaTime, 360.0f);
  clock_ += Time::deltaTime;
  transform().SetLocalEulerAngles({baseEuler_.x, baseEuler_.y + angle_, baseEuler_.z});
  if (bobHeight != 0) {
    const float s = std::sin(clock_ * bobRate * 2 * std::numbers::pi_v<float>);
    transform().SetLocalPosition(origin_ + Vec3(0, bobHeight * 0.5f * s, 0));
  }
}

}  // namespace vt
