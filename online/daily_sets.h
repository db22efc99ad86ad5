#pragma once
// The daily mission and challenge records the service hands out, checked field by field, and
// their parse into the mission state of Modules. A record the game cannot play (an item kind
// or a letter the scene's lists have no model for, a reward kind it cannot pay, a count or range
// out of bounds) reads as a failed load, so a set in play can always be finished.

#include "core/modules.h"

#include <optional>
#include <string>
#include <string_view>

namespace vt {

/// Bounds of what a record may ask and pay.
inline constexpr int kMaxMissionCount = 10000;
inline constexpr int kMaxRewardAmount = 1'000'000;
inline constexpr std::size_t kMaxChallengeWord = 16;

/// A mission record: "a;b;item;count;reward;amount" (a and b are the service's own).
struct MissionRecord {
  int item = 0;
  int count = 0;
  int rewardKind = 0;
  int rewardAmount = 0;
};
/// A challenge record: "a;b;WORD;reward;min,max"; the amount is drawn in [min, max).
struct ChallengeRecord {
  std::string word;
  int rewardKind = 0;
  int minAmount = 0;
  int maxAmount = 0;
};

std::optional<MissionRecord> ParseMissionRecord(std::string_view text, const ModulesData& m);
std::optional<ChallengeRecord> ParseChallengeRecord(std::string_view text, const ModulesData& m);

/// Parses the active mission (dataMissionsUse) into its fields and restarts its count (also
/// with no mission active). A stored record the game cannot read leaves no mission active in
/// this process; the stored text is kept.
void ResetMissions(ModulesData& m);
/// The same for the active challenge: no letters collected, the word's letters, the reward kind
/// and an amount drawn anew from its range.
void ResetChallenge(ModulesData& m);

/// A GetMissions reply: false (a failed load) for "null", "", a record the game cannot play,
/// or, on the day it was completed, the mission completed last. Otherwise it becomes
/// dataMissionsNew and, while autoGetMissions holds, the active mission (saved).
bool TakeMissionsReply(std::string_view reply, ModulesData& m);
/// The same for a GetChallenge reply.
bool TakeChallengeReply(std::string_view reply, ModulesData& m);

}  // namespace vt
