// A trap's coin penalty: the coins it takes, the task book's losses and the "-N" label.

#include "core/modules.h"
#include "engine/scene/engine.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "world/coin_reports.h"

#include <string>

namespace vt {

void ModulesClass::ExploTrapBoom(int numDeduction) {
  coinPlayer -= numDeduction;
  ReportCoinTasks(-numDeduction, CoinSource::trapLoss);
  if (coinPlayer < 0) coinPlayer = 0;
  RefreshCoinText();
  const SceneObject* label = mesDiamondDeduction.get();
  SceneObject* parent = containMesBoom.get();
  if (!label || !parent) return;
  SceneObject* clone = Instantiate(*label, parent);
  if (auto* rect = clone->GetComponent<RectTransform>()) rect->anchoredPosition = Vec2(0, 0);
  else clone->transform().SetLocalPosition(Vec3(0));
  clone->SetActive(true);
  // The label shows the whole deduction, even when fewer coins were held.
  if (auto* text = clone->GetComponentInChildren<Text>(true)) text->SetText("-" + std::to_string(numDeduction));
}

}  // namespace vt
