/*
 * Moves the four values of the shared RenderSettings::curve, each on its own channel, a little per
 * physics step during play. Outside play they hold still.
 */
#include "world/curved_controller.h"

#include "core/modules.h"
#include "engine/base/random.h"
#include "engine/render/render_settings.h"

namespace vt {

void CurvedController::Reflect(FieldVisitor& v) {
  v.Field("maxXBend", maxXBend);
  v.Field("minXBend", minXBend);
  v.Field("maxXBias", maxXBias);
  v.Field("minXBias", minXBias);
  v.Field("maxYBend", maxYBend);
  v.Field("minYBend", minYBend);
  v.Field("maxYBias", maxYBias);
  v.Field("minYBias", minYBias);
  v.Field("speedXBend", speedXBend);
  v.Field("speedYBend", speedYBend);
  v.Field("speedXBias", speedXBias);
  v.Field("speedYBias", speedYBias);
}

// The curve is shared and may still be bent, so switching the effect off also resets it.
void CurvedController::Start() {
  if (Modules.curvedWorld == 0) {
    SetEnabled(false);
    RenderSettings::curve = CurveParams{};
  }
}

// Draws a step, then repeats it until a bound is hit. With max 1, value 0.9 and step 0.3, the
// value stops at 1 and the next call draws afresh. Game speed counts only at the draw.
void CurvedController::Drift(float& value, float min, float max, const Vec2& speed, Channel& c) {
  if (!c.running) {
    c.step = Random::Global().Range(speed.x, speed.y) * Modules.speedGame;
    c.running = true;
    return;
  }
  value += c.step;
  if (value > max || value < min) {
    value = value > max ? max : min;
    c.running = false;
  }
}

void CurvedController::FixedUpdate() {
  if (Modules.statusGame != StatusGame::play) return;
  CurveParams& curve = RenderSettings::curve;
  Drift(curve.bendX, minXBend, maxXBend, speedXBend, xBend_);
  Drift(curve.bendY, minYBend, maxYBend, speedYBend, yBend_);
  Drift(curve.biasX, minXBias, maxXBias, speedXBias, xBias_);
  Drift(curve.biasY, minYBias, maxYBias, speedYBias, yBias_);
}

}  // namespace vt
