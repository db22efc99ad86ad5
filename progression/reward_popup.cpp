#include "progression/reward_popup.h"

#include "core/modules.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"

#include <algorithm>
#include <climits>
#include <deque>

namespace vt {

namespace {

std::deque<RewardShown>& Line() {
  static std::deque<RewardShown> line;
  return line;
}

// Adds without passing the cap (or the int range).
int Capped(int total, int add, int cap) {
  const long long sum = static_cast<long long>(total) + add;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, cap));
}

// What each kind adds to, its cap and the save that writes it, in kind order.
struct RewardBalance {
  int ModulesData::*total;
  int cap;
  void (ModulesClass::*save)();
};
const RewardBalance kBalances[kRewardKindCount] = {
    {&ModulesData::totalCoin, INT_MAX, &ModulesClass::SaveCoin},
    {&ModulesData::totalKey, INT_MAX, &ModulesClass::SaveKey},
    {&ModulesData::totalSkis, ModulesClass::maxHoverboard, &ModulesClass::SaveSkis},
    {&ModulesData::totalHeadStart, ModulesClass::maxHeadstart, &ModulesClass::SaveHeadStart},
    {&ModulesData::totalScoreBooster, ModulesClass::maxScorebooster, &ModulesClass::SaveScoreBooster},
    {&ModulesData::totalWheelSpin, INT_MAX, &ModulesClass::SaveSpinWheel},
    // Scratch cards are spent before the game ends; they are not saved.
    {&ModulesData::totalScratchCard, INT_MAX, nullptr},
};

int Pay(RewardKind kind, int amount) {
  if (kind == RewardKind::coins) amount = RoundCoinReward(amount);
  const RewardBalance& b = kBalances[static_cast<int>(kind)];
  Modules.*b.total = Capped(Modules.*b.total, amount, b.cap);
  if (b.save) (Modules.*b.save)();
  return amount;
}

// The popup with the reward at the front of the line: title, amount and the scratch-card flag.
void ShowFront() {
  const RewardShown& r = Line().front();
  // Closing the last popup continues to the scratch-card page when any in the line asked for it.
  Modules.effectBonusCard = Modules.effectBonusCard || r.bonusCard;
  SceneObject* panel = Modules.panelBonus.get();
  if (!panel) return;
  panel->SetActive(true);
  SceneObject* body = panel->transform().childCount() > 1 ? panel->transform().GetChild(1) : nullptr;
  if (!body || body->transform().childCount() < 3) return;
  SceneObject* title = body->transform().GetChild(0);
  title->SetActive(!r.title.empty());
  if (auto* text = title->GetComponent<Text>(); text && !r.title.empty()) {
    text->SetText(r.title);
    if (AssetRef<Font> face = FontForSlot(AllLanguages::listFontLangA, Modules.indexLanguage)) text->font = face;
  }
  // One icon per kind, from the scene's resources; a missing one leaves the icon as it is.
  const auto& icons = Modules.listIconBonus;
  if (auto* image = body->transform().GetChild(1)->GetComponent<Image>(); image && r.kind < static_cast<int>(icons.size()))
    image->sprite = icons[r.kind];
  if (auto* text = body->transform().GetChild(2)->GetComponent<Text>()) text->SetText("x" + std::to_string(r.amount));
}

}  // namespace

int RoundCoinReward(int amount) {
  const double steps = RoundToEven(static_cast<double>(std::max(amount, kCoinRewardStep)) / kCoinRewardStep);
  return static_cast<int>(std::min<double>(steps * kCoinRewardStep, INT_MAX / kCoinRewardStep * kCoinRewardStep));
}

bool BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, const Vec3&, bool bonusCard) {
  if (indexBonus < 0 || indexBonus >= kRewardKindCount) {
    Log("RewardPopup: reward kind " + std::to_string(indexBonus) + " is not one of 0 to 6, nothing paid");
    return false;
  }
  const int paid = Pay(static_cast<RewardKind>(indexBonus), valueBonus);
  Line().push_back({.kind = indexBonus, .title = title, .amount = paid, .bonusCard = bonusCard});
  // The first in line shows; so does the front again when the panel was hidden under it (the
  // start of a run hides every popup).
  const SceneObject* panel = Modules.panelBonus.get();
  if (Line().size() == 1 || (panel && !panel->activeSelf())) ShowFront();
  return true;
}

void RewardPopupClosed() {
  if (Line().empty()) return;
  Line().pop_front();
  if (!Line().empty()) return ShowFront();
  if (SceneObject* panel = Modules.panelBonus.get()) panel->SetActive(false);
}

const RewardShown* CurrentRewardPopup() { return Line().empty() ? nullptr : &Line().front(); }

std::size_t QueuedRewardPopups() { return Line().empty() ? 0 : Line().size() - 1; }

void ResetRewardPopups() { Line().clear(); }

}  // namespace vt
