/*
 * Shows how many boosters have been used and animates the display. Show makes the sudden changes:
 * it lights segments, sets the arrow's target, starts the flash and restarts the countdown to
 * Hide. Update then eases the arrow and fades the highlights each frame, working from what Show
 * and Hide leave in arrowTarget_ and flash_.
 */
#include "ui/hud_booster_meter.h"

#include "engine/time/time.h"
#include "engine/widgets/image.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {
void SetShown(SceneObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void HudBoosterMeter::Reflect(FieldVisitor& v) {
  v.Field("frame", frame);
  v.Field("showSeconds", showSeconds);
  v.Field("arrowRate", arrowRate);
  v.Field("flashSeconds", flashSeconds);
}

void HudBoosterMeter::DeclareMethods(MethodTable<HudBoosterMeter>& m) { m.Add<&HudBoosterMeter::Hide>("Hide"); }

// A count of 3 lights 2 segments, a count of 1 none, and 8 or more all seven.
int HudBoosterMeter::LitSegments(int countScoreUse) { return std::clamp(countScoreUse - 1, 0, kSegments); }

float HudBoosterMeter::ArrowAngle(int countScoreUse) {
  // The arrow stays on the dial: from before the first segment to the end of the last.
  const int count = std::clamp(countScoreUse, 1, kSegments + 1);
  // A count of 3 gives (3 - 2) * -26.6 = -26.6; the highest clamped count, 8, gives -159.6.
  return static_cast<float>(count - 2) * -kDegreesPerUse;
}

SceneObject* HudBoosterMeter::Part(int child, int index) const {
  SceneObject* group = gameObject()->transform().GetChild(child);
  return group && index < group->transform().childCount() ? group->transform().GetChild(index) : nullptr;
}

void HudBoosterMeter::Show(int countScoreUse) {
  SetShown(gameObject(), true);
  SetShown(frame.get(), true);
  const int lit = LitSegments(countScoreUse);
  bool flashed = false;
  for (int i = 0; i < kSegments; ++i) {
    SceneObject* segment = Part(0, i);
    const bool on = i < lit;
    // Read before SetShown switches the segment on; afterwards none would look newly lit.
    flashed |= on && segment && !segment->activeSelf();
    SetShown(segment, on);
    SetShown(Part(1, i), on);
  }
  if (flashed) flash_ = flashSeconds;
  arrowTarget_ = ArrowAngle(countScoreUse);
  // An earlier use's countdown would otherwise hide the meter too soon.
  CancelInvoke("Hide");
  Invoke("Hide", showSeconds);
}

void HudBoosterMeter::Hide() {
  CancelInvoke("Hide");
  if (SceneObject* arrow = gameObject()->transform().GetChild(2)) arrow->transform().SetLocalEulerAngles(Vec3(0));
  arrowTarget_ = arrow_ = 0;
  flash_ = 0;
  SetShown(frame.get(), false);
  SetShown(gameObject(), false);
}

void HudBoosterMeter::Update() {
  if (SceneObject* arrow = gameObject()->transform().GetChild(2)) {
    // Along the dial, never across it: the angle is kept unwrapped.
    arrow_ += (arrowTarget_ - arrow_) * std::min(1.0f, arrowRate * Time::deltaTime);
    arrow->transform().SetLocalEulerAngles({0, 0, arrow_});
  }
  // The highlights flash bright and fade back to their glow.
  flash_ = std::max(0.0f, flash_ - Time::deltaTime);
  // With flashSeconds 0.4 and 0.2 left this is 0.35 + 0.65 * 0.5 = 0.675.
  const float glow = flashSeconds > 0 ? 0.35f + 0.65f * flash_ / flashSeconds : 0.35f;
  for (int i = 0; i < kSegments; ++i)
    if (SceneObject* h = Part(1, i); h && h->activeSelf())
      if (auto* g = h->GetComponent<Image>()) g->color.a = glow;
}

}  // namespace vt
