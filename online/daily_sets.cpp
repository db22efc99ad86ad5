/*
 * Turns the service's one-line, semicolon-separated records into the active mission and challenge
 * held in ModulesData. A reply goes through OneRecord and the matching parser, is compared with
 * the set completed last, and is then kept as the new set; while the auto-get flag holds, it also
 * becomes the active one, is saved and is reset. The reset functions parse the active text again,
 * so they also cope with text that no longer fits the scene's lists.
 */
#include "online/daily_sets.h"

#include "core/saved_keys.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "online/reply_text.h"
#include "progression/reward_popup.h"

#include <algorithm>
#include <vector>

namespace vt {

namespace {
// The bounds are ints, so the cast of a value within them loses nothing.
std::optional<int> Field(const std::string& text, int min, int max) {
  const auto v = ParseDecimal(text, min, max);
  return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

// A letter the track cannot show would leave the word unfinishable.
bool HasLetterModel(char letter, const ModulesData& m) {
  return std::any_of(m.listChallenge.begin(), m.listChallenge.end(), [letter](const ListChallengeClass& c) {
    return c.value.size() == 1 && c.value[0] == letter && c.model;
  });
}

// The same for a mission item kind: its index into the scene's list, with a model.
bool HasItemModel(int item, const ModulesData& m) {
  return item >= 0 && static_cast<std::size_t>(item) < m.listMissions.size() &&
         m.listMissions[static_cast<std::size_t>(item)].model;
}

// The record of a reply: its single line.
std::optional<std::string> OneRecord(std::string_view reply) {
  const std::vector<std::string_view> lines = ReplyLines(reply);
  // No line or several lines make no record.
  if (lines.size() != 1) return std::nullopt;
  return std::string(lines[0]);
}
}  // namespace

std::optional<MissionRecord> ParseMissionRecord(std::string_view text, const ModulesData& m) {
  const std::vector<std::string> f = Split(text, ';');
  if (f.size() != 6) return std::nullopt;
  // This bound is a coarse one; HasItemModel makes the check against the scene's list.
  const auto item = Field(f[2], 0, kMaxMissionCount);
  const auto count = Field(f[3], 1, kMaxMissionCount);
  const auto reward = Field(f[4], 0, kRewardKindCount - 1);
  const auto amount = Field(f[5], 1, kMaxRewardAmount);
  if (!item || !HasItemModel(*item, m) || !count || !reward || !amount) return std::nullopt;
  return MissionRecord{*item, *count, *reward, *amount};
}

std::optional<ChallengeRecord> ParseChallengeRecord(std::string_view text, const ModulesData& m) {
  const std::vector<std::string> f = Split(text, ';');
  if (f.size() != 5) return std::nullopt;
  const std::string& word = f[2];
  if (word.empty() || word.size() > kMaxChallengeWord) return std::nullopt;
  for (const char c : word)
    if (!HasLetterModel(c, m)) return std::nullopt;
  const auto reward = Field(f[3], 0, kRewardKindCount - 1);
  const std::vector<std::string> range = Split(f[4], ',');
  if (!reward || range.size() != 2) return std::nullopt;
  const auto min = Field(range[0], 0, kMaxRewardAmount);
  const auto max = Field(range[1], 1, kMaxRewardAmount);
  // The amount is drawn below the maximum, so equal ends would leave nothing to draw: "10,20" pays
  // 10 to 19.
  if (!min || !max || *min >= *max) return std::nullopt;
  return ChallengeRecord{word, *reward, *min, *max};
}

void ResetMissions(ModulesData& m) {
  m.runItemMissions = 0;
  if (m.dataMissionsUse.empty()) return;
  const auto record = ParseMissionRecord(m.dataMissionsUse, m);
  if (!record) {
    Log("Missions: the active mission \"" + m.dataMissionsUse + "\" cannot be played, none is active this time");
    // Clearing the text in memory marks that no mission is active; nothing is saved here.
    m.dataMissionsUse.clear();
    return;
  }
  m.indexItemMissions = record->item;
  m.totalItemMissions = record->count;
  m.indexBonusMissions = record->rewardKind;
  m.totalBonusMissions = record->rewardAmount;
}

void ResetChallenge(ModulesData& m) {
  m.listTextRequire.clear();
  m.listTextColect.clear();
  if (m.dataChallengeUse.empty()) return;
  const auto record = ParseChallengeRecord(m.dataChallengeUse, m);
  if (!record) {
    Log("Challenge: the active challenge \"" + m.dataChallengeUse + "\" cannot be played, none is active this time");
    m.dataChallengeUse.clear();
    return;
  }
  // Repeated letters get an entry each, so "BALL" requires B, A, L and L.
  for (const char c : record->word) m.listTextRequire.emplace_back(1, c);
  m.indexBonusChallenge = record->rewardKind;
  m.totalBonusChallenge = Random::Global().Range(record->minAmount, record->maxAmount);
}

bool TakeMissionsReply(std::string_view reply, ModulesData& m) {
  const auto text = OneRecord(reply);
  // A refusal leaves the state untouched. The completed mission is refused only while newMissions
  // is false.
  if (!text || !ParseMissionRecord(*text, m) || (!m.newMissions && *text == m.dataMissionsOld)) return false;
  m.dataMissionsNew = *text;
  if (m.autoGetMissions) {
    // Must come before ResetMissions, which parses dataMissionsUse.
    m.dataMissionsUse = m.dataMissionsNew;
    SaveKeyNamed("SaveDataMissions", m);
    ResetMissions(m);
    // With the flag down, a later reply replaces dataMissionsNew but not the mission in play.
    m.autoGetMissions = false;
  }
  return true;
}

bool TakeChallengeReply(std::string_view reply, ModulesData& m) {
  const auto text = OneRecord(reply);
  if (!text || !ParseChallengeRecord(*text, m) || (!m.newChallenge && *text == m.dataChallengeOld)) return false;
  m.dataChallengeNew = *text;
  if (m.autoGetChallenge) {
    m.dataChallengeUse = m.dataChallengeNew;
    SaveKeyNamed("SaveDataChallenge", m);
    // Also draws the bonus amount, so resetting the same challenge again may change it.
    ResetChallenge(m);
    m.autoGetChallenge = false;
  }
  return true;
}

}  // namespace vt
