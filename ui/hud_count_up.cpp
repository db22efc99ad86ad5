#include "ui/hud_count_up.h"

#include "engine/base/strings.h"
#include "engine/time/time.h"
#include "engine/widgets/text.h"

#include <algorithm>
#include <cmath>

namespace vt {

void HudCountUp::Reflect(FieldVisitor& v) {
  v.Field("seconds", seconds);
  v.Field("popScale", popScale);
}

void HudCountUp::Awake() {
  text_ = GetComponent<Text>();
  long long value = 0;
  if (text_ && ParseInt(text_->text, value)) from_ = to_ = shown_ = value;
  if (text_) written_ = text_->text;
}

void HudCountUp::Write(long long value) {
  shown_ = value;
  written_ = std::to_string(value);
  text_->SetText(written_);
}

void HudCountUp::Finish() {
  if (!text_) return;
  if (counting_) Write(to_);
  counting_ = false;
  transform().SetLocalScale(Vec3(1));
}

void HudCountUp::Update() {
  if (!text_) return;
  if (text_->text != written_) {
    long long value = 0;
    if (!ParseInt(text_->text, value) || value <= shown_ || seconds <= 0) {
      // Shown as it is: a reset, a word, or no time to count in.
      if (ParseInt(text_->text, value)) shown_ = to_ = value;
      written_ = text_->text;
      counting_ = false;
      transform().SetLocalScale(Vec3(1));
      return;
    }
    from_ = shown_;
    to_ = value;
    elapsed_ = 0;
    counting_ = true;
    // The old value stays on screen until the count moves it.
    Write(from_);
  }
  if (!counting_) return;
  elapsed_ += Time::unscaledDeltaTime;
  const float t = std::clamp(elapsed_ / seconds, 0.0f, 1.0f);
  // Eased out: fast at first, settling on the value.
  const float eased = 1 - (1 - t) * (1 - t);
  const long long value = from_ + static_cast<long long>(std::floor(static_cast<double>(to_ - from_) * eased));
  if (value != shown_) Write(value);
  const float pop = 1 + (popScale - 1) * std::sin(t * 3.14159265f);
  transform().SetLocalScale(Vec3(pop, pop, 1));
  if (t >= 1) Finish();
}

}  // namespace vt
