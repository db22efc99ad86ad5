/*
 * Turns an operator's JSON pool into checked entries and derives each day's mission and challenge
 * from them by arithmetic alone. Load reads the file and hands its text to Parse, which validates
 * every field through a Checker and throws ConfigError at the first problem. The record methods
 * then ask Pick for an index and join that entry's fields with semicolons. No state changes after
 * parsing, so the same day, stamp and pool give the same record again.
 */
#include "server/daily_sets.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <sstream>

namespace vt::server {
namespace {

using nlohmann::json;

// Reward kinds of the game: coins, keys, hoverboards, head starts, score boosters, wheel spins,
// scratch cards.
constexpr int kRewardKinds = 7;
constexpr int kMaxCount = 100000;
constexpr int kMaxAmount = 1000000;
constexpr size_t kMaxWordLength = 16;

// Mixes 64 bits with unsigned arithmetic, where overflow wraps by definition. Changing a constant
// or shift here reorders the sets of nearly every pool.
uint64_t SplitMix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Fisher-Yates shuffle from the back: each step swaps place i - 1 with one of the places 0 to i -
// 1. Seed and round alone fix the order, and no library shuffle is used, since its result may
// differ between standard libraries. A negative round is fine, as its cast to unsigned wraps.
std::vector<size_t> Shuffled(size_t size, uint64_t seed, int64_t round) {
  std::vector<size_t> order(size);
  std::iota(order.begin(), order.end(), size_t{0});
  uint64_t state = SplitMix(seed ^ SplitMix(static_cast<uint64_t>(round)));
  for (size_t i = size; i > 1; --i) {
    state = SplitMix(state);
    std::swap(order[i - 1], order[state % i]);
  }
  return order;
}

// Rounds down where C++ division truncates toward zero: -1 / 3 is 0, but this returns -1. Days
// before day 0 thereby fall into proper rounds. `b` must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Identifiers and words travel inside records that the game keeps in its guarded store, which
// holds letters, digits and a few separators only.
bool IsEntryId(const std::string& id) {
  if (id.empty() || id.size() > 16) return false;
  for (char c : id) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Reads typed fields of one pool entry; `where_` names that entry in every error.
class Checker {
 public:
  explicit Checker(std::string where) : where_(std::move(where)) {}

  int Integer(const json& entry, const char* key, int min, int max) {
    const auto found = entry.find(key);
    // Fail never returns, so `found` is valid below. A number written as 3.0 is refused too,
    // because JSON parsing makes it a float.
    if (found == entry.end() || !found->is_number_integer()) Fail(std::string("\"") + key + "\" must be a whole number");
    // An unsigned value beyond int64_t turns negative here and fails the range test, as long as
    // callers keep `min` at 0 or more.
    const int64_t value = found->get<int64_t>();
    if (value < min || value > max) {
      Fail(std::string("\"") + key + "\" must lie in " + std::to_string(min) + ".." + std::to_string(max));
    }
    return static_cast<int>(value);
  }

  std::string Text(const json& entry, const char* key) {
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_string()) Fail(std::string("\"") + key + "\" must be a text");
    return found->get<std::string>();
  }

  [[noreturn]] void Fail(const std::string& problem) const { throw ConfigError(where_ + ": " + problem); }

 private:
  std::string where_;
};

}  // namespace

DailySets DailySets::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ConfigError("cannot read the daily pool " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  try {
    return Parse(text.str());
  } catch (const ConfigError& e) {
    throw ConfigError(file.string() + ": " + e.what());
  }
}

DailySets DailySets::Parse(const std::string& text) {
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) throw ConfigError("not a JSON object");
  Checker top("pool");
  DailySets sets;
  sets.seed_ = root.contains("seed") ? static_cast<uint64_t>(top.Integer(root, "seed", 0, 2147483647)) : 0;
  const int itemKinds = top.Integer(root, "missionItemKinds", 1, 1000);
  // Letters only, so a challenge word built from them can't contain the ";" that separates record
  // fields. Case counts: "a" doesn't permit "A".
  const std::string letters = top.Text(root, "challengeLetters");
  for (char c : letters) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) top.Fail("\"challengeLetters\" may hold Latin letters only");
  }

  // One set for both lists, so a mission and a challenge can't share an id either.
  std::set<std::string> ids;
  const auto checkId = [&](Checker& check, const std::string& id) {
    if (!IsEntryId(id)) check.Fail("\"id\" must be 1 to 16 letters, digits or \"-\"");
    if (!ids.insert(id).second) check.Fail("the id \"" + id + "\" is used twice");
  };

  // A missing list counts as empty; its record is then an empty string.
  const json missions = root.value("missions", json::array());
  const json challenges = root.value("challenges", json::array());
  if (!missions.is_array() || !challenges.is_array()) top.Fail("\"missions\" and \"challenges\" must be lists");
  for (size_t i = 0; i < missions.size(); ++i) {
    Checker check("mission " + std::to_string(i + 1));
    if (!missions[i].is_object()) check.Fail("must be an object");
    MissionEntry m;
    m.id = check.Text(missions[i], "id");
    checkId(check, m.id);
    m.item = check.Integer(missions[i], "item", 0, itemKinds - 1);
    m.count = check.Integer(missions[i], "count", 1, kMaxCount);
    m.reward = check.Integer(missions[i], "reward", 0, kRewardKinds - 1);
    m.amount = check.Integer(missions[i], "amount", 1, kMaxAmount);
    sets.missions_.push_back(std::move(m));
  }
  for (size_t i = 0; i < challenges.size(); ++i) {
    Checker check("challenge " + std::to_string(i + 1));
    if (!challenges[i].is_object()) check.Fail("must be an object");
    ChallengeEntry c;
    c.id = check.Text(challenges[i], "id");
    checkId(check, c.id);
    c.word = check.Text(challenges[i], "word");
    if (c.word.empty() || c.word.size() > kMaxWordLength) check.Fail("\"word\" must have 1 to 16 letters");
    for (char letter : c.word) {
      if (letters.find(letter) == std::string::npos) {
        check.Fail(std::string("the letter \"") + letter + "\" is not in \"challengeLetters\"");
      }
    }
    c.reward = check.Integer(challenges[i], "reward", 0, kRewardKinds - 1);
    // The bounds leave room for one another: `min` stops one short of the limit and `max` starts
    // at 2. With min 5 and max 6 the only possible amount is 5.
    c.minAmount = check.Integer(challenges[i], "min", 1, kMaxAmount - 1);
    c.maxAmount = check.Integer(challenges[i], "max", 2, kMaxAmount);
    if (c.maxAmount <= c.minAmount) check.Fail("\"max\" must be greater than \"min\" (the amount is drawn below max)");
    sets.challenges_.push_back(std::move(c));
  }
  return sets;
}

// Gives 0 for an empty pool too, which is no valid index, so callers test for emptiness first.
// Adding or removing an entry changes the round length and can change the pick of any day.
size_t DailySets::Pick(size_t size, int64_t day, uint64_t seed) {
  if (size <= 1) return 0;
  // Two entries simply alternate, the seed's parity choosing which comes first. The added 2 keeps
  // the index positive: day -1 with an even seed gives -1, then 1. The swap below would not work
  // here, since it would also move the round's last entry.
  if (size == 2) return static_cast<size_t>(((day + static_cast<int64_t>(seed % 2)) % 2 + 2) % 2);
  const int64_t n = static_cast<int64_t>(size);
  const int64_t round = FloorDiv(day, n);
  // With 3 entries, day 7 is round 2, position 1, and day -1 is round -1, position 2.
  const size_t position = static_cast<size_t>(day - round * n);
  std::vector<size_t> order = Shuffled(size, seed, round);
  // A round must not open with the entry that closed the round before. Only the first two
  // places are ever swapped, so the previous round's last entry is that of its plain shuffle.
  if (order[0] == Shuffled(size, seed, round - 1)[size - 1]) std::swap(order[0], order[1]);
  return order[position];
}

std::string DailySets::MissionRecord(int64_t day, const std::string& stamp) const {
  if (missions_.empty()) return "";
  const MissionEntry& m = missions_[Pick(missions_.size(), day, seed_)];
  return stamp + ";" + m.id + ";" + std::to_string(m.item) + ";" + std::to_string(m.count) + ";" +
         std::to_string(m.reward) + ";" + std::to_string(m.amount);
}

std::string DailySets::ChallengeRecord(int64_t day, const std::string& stamp) const {
  if (challenges_.empty()) return "";
  // The seed differs from the missions' by one, so two pools of equal size don't run in step. With
  // two entries each, their indexes are always opposite.
  const ChallengeEntry& c = challenges_[Pick(challenges_.size(), day, seed_ + 1)];
  return stamp + ";" + c.id + ";" + c.word + ";" + std::to_string(c.reward) + ";" + std::to_string(c.minAmount) + "," +
         std::to_string(c.maxAmount);
}

}  // namespace vt::server
