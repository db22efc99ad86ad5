/*
 * Merges the service's weekly reward record into the player's data and claims at most one reward
 * per call. The line is parsed in full before anything is written, so a malformed one leaves
 * ModulesData as it was. Paid flags are then joined with those held for the same week, an unpaid
 * place of the player may be claimed, and the outcome is saved.
 */
#include "online/week_reward.h"

#include "core/saved_keys.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "online/reply_text.h"

#include <array>
#include <vector>

namespace vt {

namespace {
constexpr int kPlaces = 3;
constexpr long long kMaxWeekNumber = 1'000'000'000;
constexpr std::size_t kMaxIdLength = 64;

// One reply line, "week;id,id,id;flag,flag,flag;myId", such as "12;a1,b2,c3;1,0,0;b2". Flags stay
// the characters '0' and '1'.
struct RewardRecord {
  std::string week;
  std::array<std::string, kPlaces> ids;
  std::array<char, kPlaces> paid{};
  std::string myId;
};

// "-1" marks an empty place or an unknown player and is let through first, as its sign would fail
// the character test.
bool IsId(std::string_view id) {
  if (id == "-1") return true;
  if (id.empty() || id.size() > kMaxIdLength) return false;
  for (const char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

std::optional<std::array<char, kPlaces>> ParseFlags(std::string_view text) {
  const std::vector<std::string> parts = Split(text, ',');
  if (parts.size() != kPlaces) return std::nullopt;
  std::array<char, kPlaces> flags{};
  for (int i = 0; i < kPlaces; ++i) {
    if (parts[i] != "0" && parts[i] != "1") return std::nullopt;
    flags[i] = parts[i][0];
  }
  return flags;
}

std::optional<RewardRecord> ParseRecord(std::string_view line) {
  const std::vector<std::string> f = Split(line, ';');
  if (f.size() != 4 || !ParseDecimal(f[0], 0, kMaxWeekNumber) || !IsId(f[3])) return std::nullopt;
  const std::vector<std::string> ids = Split(f[1], ',');
  const auto flags = ParseFlags(f[2]);
  if (ids.size() != kPlaces || !flags) return std::nullopt;
  RewardRecord r;
  r.week = f[0];
  for (int i = 0; i < kPlaces; ++i) {
    if (!IsId(ids[i])) return std::nullopt;
    r.ids[i] = ids[i];
  }
  r.paid = *flags;
  r.myId = f[3];
  return r;
}

std::string JoinFlags(const std::array<char, kPlaces>& flags) {
  std::string out;
  for (int i = 0; i < kPlaces; ++i) {
    if (i > 0) out += ',';
    out += flags[i];
  }
  return out;
}
}  // namespace

std::optional<std::string> ApplyWeekReward(std::string_view reply, ModulesData& m) {
  const std::vector<std::string_view> lines = ReplyLines(reply);
  if (lines.empty()) return std::nullopt;
  // The service answers with the record of the last week alone.
  if (lines.size() != 1) {
    Log("WeekReward: the reply holds " + std::to_string(lines.size()) + " records instead of one, ignored");
    return std::nullopt;
  }
  const std::optional<RewardRecord> record = ParseRecord(lines[0]);
  if (!record) {
    Log("WeekReward: the reply is not a reward record, ignored");
    return std::nullopt;
  }
  // A copy, so that the service's own flags remain for the comparison at the end.
  std::array<char, kPlaces> paid = record->paid;
  // Places this game already claimed for the same week stay paid, whatever the service says.
  if (record->week == m.lastWeek)
    if (const auto held = ParseFlags(m.statusGetReward))
      for (int i = 0; i < kPlaces; ++i)
        if ((*held)[i] == '1') paid[i] = '1';

  m.lastWeek = record->week;
  m.idGetReward = record->ids[0] + "," + record->ids[1] + "," + record->ids[2];
  m.myIDDB = record->myId;
  // One reward waits at a time; another place of the player stays unpaid until it is announced.
  if (m.typeWeekReward == 0 && record->myId != "-1")
    for (int i = 0; i < kPlaces; ++i)
      if (record->ids[i] == record->myId && paid[i] == '0') {
        // With ids a1,b2,c3, flags 1,0,0 and the player b2, the second place is claimed: the flags
        // become 1,1,0 and typeWeekReward becomes 2, as 0 means that no reward waits.
        paid[i] = '1';
        m.typeWeekReward = i + 1;
        break;
      }
  m.statusGetReward = JoinFlags(paid);
  // In this order: cut short between two saves, a claim is lost rather than paid twice.
  SaveKeyNamed("SaveLastWeek", m);
  SaveKeyNamed("SaveStatusGetReward", m);
  SaveKeyNamed("SaveTypeWeekReward", m);
  // Places held as paid here but not by the service also count as a difference, so their flags are
  // returned again even when nothing new was claimed.
  if (paid == record->paid) return std::nullopt;
  return m.statusGetReward;
}

}  // namespace vt
