#pragma once
// A number on the HUD that counts up to its new value instead of jumping: game code keeps
// setting the Text as it always does ("12"), and this component shows the count rising from
// the last value it showed, over `seconds` of unscaled time, with a short pop of the text. A
// value lower than the one shown (a new run's "0") and any text that is not a whole number are
// shown at once.

#include "engine/scene/component.h"

#include <string>

namespace vt {

class Text;

class HudCountUp : public Component {
  VT_COMPONENT(HudCountUp)
 public:
  /// Seconds from the old value to the new; positive.
  float seconds = 0.35f;
  /// The text's scale at the height of the pop (1 for none).
  float popScale = 1.2f;

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  /// The value on screen now.
  long long shown() const { return shown_; }
  /// The value being counted to.
  long long target() const { return to_; }
  /// Shows the target now, ending the count.
  void Finish();

 private:
  void Write(long long value);
  Text* text_ = nullptr;
  /// What this component wrote last: any other text is new, set by game code.
  std::string written_;
  long long from_ = 0, to_ = 0, shown_ = 0;
  float elapsed_ = 0;
  bool counting_ = false;
};

}  // namespace vt
