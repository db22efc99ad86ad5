// What a coin is worth, and the coins of a run as they are collected.

#include "core/modules.h"
#include "engine/widgets/text.h"
#include "progression/task_data.h"
#include "world/coin_reports.h"

#include <climits>
#include <string>

namespace vt {

void ReportCoinTasks(int amount, CoinSource source) {
  const auto value = static_cast<float>(amount);
  TaskData::Report(TaskEvent::coinCollected, value);
  if (Modules.useRocket) TaskData::Report(TaskEvent::coinCollectedJetpack, value);
  if (source != CoinSource::trapLoss && Modules.useBoat) TaskData::Report(TaskEvent::coinCollectedBoat, value);
  if (source != CoinSource::touched) TaskData::Report(TaskEvent::coinMagnetOrLoss, value);
  if (source == CoinSource::magnet) TaskData::Report(TaskEvent::coinMagnetOnly, value);
}

int ModulesClass::ValueOneCoin() const { return buyDoubleCoins * (useDouble ? 2 : 1) * xDiamondSecretBox; }

void ModulesClass::RefreshCoinText() {
  if (Text* t = textCoinPlay.get()) t->SetText(std::to_string(coinPlayer));
}

void ModulesClass::AddCoinsEaten(int value, bool pulledByMagnet) {
  // Saturated: a run's count never wraps into a loss.
  coinPlayer = value > 0 && coinPlayer > INT_MAX - value ? INT_MAX : coinPlayer + value;
  RefreshCoinText();
  ReportCoinTasks(value, pulledByMagnet ? CoinSource::magnet : CoinSource::touched);
}

}  // namespace vt
