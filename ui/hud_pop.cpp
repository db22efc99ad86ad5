#include "ui/hud_pop.h"

#include "engine/time/time.h"
#include "engine/widgets/text.h"

#include <algorithm>
#include <cmath>

namespace vt {

void HudPop::Reflect(FieldVisitor& v) {
  v.Field("seconds", seconds);
  v.Field("popScale", popScale);
  v.Field("flashColor", flashColor);
}

void HudPop::DeclareMethods(MethodTable<HudPop>& m) { m.Add<&HudPop::Pop>("Pop"); }

void HudPop::Awake() {
  text_ = GetComponent<Text>();
  if (!text_) return;
  seen_ = text_->text;
  restColor_ = text_->color;
}

void HudPop::Pop() {
  // A pop in the middle of another starts from the rest colour it would have come back to.
  if (text_ && !popping()) restColor_ = text_->color;
  elapsed_ = 0;
}

void HudPop::Apply(float t) {
  // Up fast in the first quarter, back down over the rest.
  const float rise = t < 0.25f ? t / 0.25f : 1 - (t - 0.25f) / 0.75f;
  const float k = std::clamp(rise, 0.0f, 1.0f);
  const float s = 1 + (popScale - 1) * k;
  transform().SetLocalScale(Vec3(s, s, 1));
  if (text_) text_->color = Lerp(restColor_, flashColor, k);
}

void HudPop::Update() {
  if (text_ && text_->text != seen_) {
    seen_ = text_->text;
    Pop();
  }
  if (!popping()) return;
  elapsed_ += Time::unscaledDeltaTime;
  Apply(seconds > 0 ? std::min(elapsed_ / seconds, 1.0f) : 1);
}

}  // namespace vt
