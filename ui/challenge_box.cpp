/*
 * Supplies what DailySetBox leaves open for the challenge: Def() ties it to its stored data,
 * service call and texts, and SetValueContent() turns a record into the word, reward icon and
 * amount.
 */
#include "ui/challenge_box.h"

#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "online/daily_sets.h"
#include "online/load_list_enemy.h"

namespace vt {

void ChallengeController::Reflect(FieldVisitor& v) {
  DailySetBox::Reflect(v);
  v.Field("textValueText", textValueText);
  v.Field("iconResult", iconResult);
  v.Field("numResult", numResult);
}

const DailySetDef& ChallengeController::Def() const {
  // Filled by position in DailySetDef's field order; swapping the two strings or two of the texts
  // would still compile.
  static const DailySetDef def{&ModulesData::dataChallengeUse,
                               &ModulesData::dataChallengeNew,
                               &ModulesData::autoGetChallenge,
                               &ModulesClass::SaveDataChallenge,
                               &ResetChallenge,
                               &LoadListEnemy::GetValueChallenge,
                               &AllLanguages::menuChallenge,
                               &AllLanguages::menuTitleChallenge,
                               &AllLanguages::menuNoteChallenge,
                               &AllLanguages::menuNoChallenge};
  return def;
}

void ChallengeController::SetValueContent(const std::string& record) {
  const auto r = ParseChallengeRecord(record, Modules);
  // ShowContent() draws the button after this returns, so it picks up the noContent state set
  // here.
  if (!r) return HandleFailLoad();
  SetNumber(textValueText, r->word);
  SetIcon(iconResult, RewardIcon(r->rewardKind));
  // The amount is drawn below the range's top.
  const int top = r->maxAmount - 1;
  // Amounts 2 and 5 read "x2-4"; 3 and 4 leave a single value and read "x3".
  SetNumber(numResult, "x" + std::to_string(r->minAmount) + (top > r->minAmount ? "-" + std::to_string(top) : ""));
}

}  // namespace vt
