#pragma once
// On the in-run panels of the daily sets (panelMissions, panelChallenge): a panel shown fills
// itself from the set in play, so that whoever shows it need not know what it holds.

#include "engine/scene/component.h"

namespace vt {

class DailySetPanel : public Component {
  VT_COMPONENT(DailySetPanel)
 public:
  /// The challenge's letters rather than the mission's count.
  bool challenge = false;

  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
};

}  // namespace vt
