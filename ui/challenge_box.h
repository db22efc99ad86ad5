#pragma once
// The daily challenge's dialog (challengeBox): the word to spell and the reward with the range
// its amount is drawn from (DailySetBox has the rest).

#include "ui/daily_set_box.h"

namespace vt {

class ChallengeController : public DailySetBox {
  VT_COMPONENT(ChallengeController)
 public:
  Ref<SceneObject> textValueText;
  Ref<SceneObject> iconResult;
  Ref<SceneObject> numResult;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<ChallengeController>& m) { DeclareBoxMethods(m); }
  void SetValueContent(const std::string& record) override;

 protected:
  const DailySetDef& Def() const override;
};

}  // namespace vt
