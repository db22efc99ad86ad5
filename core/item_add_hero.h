#pragma once
// On an item model (shoes, magnet, jetpack...): where it sits on each character body.

#include "core/modules_records.h"
#include "engine/scene/component.h"

#include <vector>

namespace vt {

class ItemAddHero : public Component {
  VT_COMPONENT(ItemAddHero)
 public:
  std::vector<SetupItemBody> setupItem;
  void Reflect(FieldVisitor& v) override { v.Field("setupItem", setupItem); }
};

}  // namespace vt
