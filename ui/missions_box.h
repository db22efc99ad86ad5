#pragma once
// The daily mission's dialog (missionsBox): the item to collect with its number and the reward
// with its amount (DailySetBox has the rest).

#include "ui/daily_set_box.h"

namespace vt {

class MissionsController : public DailySetBox {
  VT_COMPONENT(MissionsController)
 public:
  Ref<SceneObject> iconRequire;
  Ref<SceneObject> numRequire;
  Ref<SceneObject> iconResult;
  Ref<SceneObject> numResult;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<MissionsController>& m) { DeclareBoxMethods(m); }
  void SetValueContent(const std::string& record) override;

 protected:
  const DailySetDef& Def() const override;
};

}  // namespace vt
