#pragma once
// A bot that plays: it looks at the track ahead through the scene (ground under each lane,
// anything solid in the way at foot and head height, crossroads to the sides) and picks the
// lane and move a careful player would. For demos, soak runs and benchmarks.

#include "engine/scene/component.h"

namespace vt {

class HeroController;

class AutoplayBot : public Component {
  VT_COMPONENT(AutoplayBot)
 public:
  static constexpr int kExecutionOrder = -90;

  /// Seconds of travel the bot looks ahead.
  float lookAheadSeconds = 1.1f;
  /// Seconds between decisions (a human-like reaction rhythm).
  float thinkEvery = 0.12f;
  /// Chance per decision of a move made only for variety (exercises lanes, jumps and rolls).
  float playfulness = 0.08f;

  void Reflect(FieldVisitor& v) override;
  void Update() override;

  int moves() const { return moves_; }

 private:
  float LaneDanger(HeroController& hero, int lane, float ahead) const;
  bool Blocked(float x, float y, float ahead) const;
  float since_ = 0;
  int moves_ = 0;
};

}  // namespace vt
