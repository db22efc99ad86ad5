#pragma once
// The reward popup every reward of the game pays through: tasks, the daily mission and
// challenge, boxes, chests and finds. A reward is paid and saved once, when it is granted;
// rewards granted while the popup shows wait in line and show one after another.

#include "engine/base/math.h"

#include <cstddef>
#include <string>

namespace vt {

enum class RewardKind { coins = 0, keys, hoverboards, headStarts, scoreBoosters, wheelSpins, scratchCards };
inline constexpr int kRewardKindCount = 7;
/// Diamond rewards are at least this and paid in whole steps of it (halves to even).
inline constexpr int kCoinRewardStep = 100;

/// The diamonds a coin reward of `amount` pays.
int RoundCoinReward(int amount);

struct RewardShown {
  int kind = 0;
  std::string title;
  /// What was paid (the rounded amount for diamonds).
  int amount = 0;
  /// Closing the popup continues to the scratch-card page.
  bool bonusCard = false;
};

/// Pays `valueBonus` of reward kind `indexBonus` (0 diamonds, 1 keys, 2 hoverboards, 3 head
/// starts, 4 score boosters, 5 wheel spins, 6 scratch cards) and shows it, or queues it behind
/// the one showing. A kind outside 0..6 is logged and refused: nothing is paid or shown.
/// `pointShow` is not used. False when refused.
bool BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, const Vec3& pointShow,
                            bool bonusCard);
/// The popup was closed: the next reward in line shows, or the popup hides. The popup's button
/// calls it (ui/reward_popup_box).
void RewardPopupClosed();
/// The reward showing, or null.
const RewardShown* CurrentRewardPopup();
/// Rewards waiting behind the one showing.
std::size_t QueuedRewardPopups();
/// Forgets the popup's line (tests, the state reset).
void ResetRewardPopups();

}  // namespace vt
