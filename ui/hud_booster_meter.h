#pragma once
// The score booster's meter, on backgroundMeter: child 0 holds the seven segments, child 1 their
// seven highlights, child 2 the arrow. The main page calls Show with the booster count after
// each use; the meter lights one segment fewer than the count, flashes the ones just lit, swings
// the arrow to the last lit segment, shows the frame around the booster button, and hides
// itself (and the frame) once `showSeconds` pass without another use.
//
//   if (auto* meter = backgroundMeter->GetComponent<HudBoosterMeter>()) meter->Show(Modules.countScoreUse);

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vt {

class HudBoosterMeter : public Component {
  VT_COMPONENT(HudBoosterMeter)
 public:
  /// Segments on the meter.
  static constexpr int kSegments = 7;
  /// Degrees the arrow turns for each booster use (clockwise).
  static constexpr float kDegreesPerUse = 26.6f;

  /// Shown and hidden with the meter (frameScorebooster).
  Ref<SceneObject> frame;
  /// Seconds of game time the meter stays after a use.
  float showSeconds = 5;
  /// How fast the arrow closes on its target: the fraction of the gap per second.
  float arrowRate = 5;
  /// Seconds a newly lit segment flashes.
  float flashSeconds = 0.4f;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<HudBoosterMeter>& m);
  void Update() override;

  /// The meter for `countScoreUse` uses: segments below countScoreUse - 1 lit.
  void Show(int countScoreUse);
  /// Hides the meter and its frame and puts the arrow back at rest.
  void Hide();

  /// How many segments Show lights for a count (0 to kSegments).
  static int LitSegments(int countScoreUse);
  /// The arrow's angle for a count, degrees counter-clockwise: 26.6 for none lit, 0 for one,
  /// then 26.6 further clockwise for each; never off the dial.
  static float ArrowAngle(int countScoreUse);
  float arrowTarget() const { return arrowTarget_; }
  /// The arrow's angle now, degrees counter-clockwise.
  float arrowAngle() const { return arrow_; }

 private:
  SceneObject* Part(int child, int index) const;
  float arrowTarget_ = 0;
  float arrow_ = 0;
  float flash_ = 0;
};

}  // namespace vt
