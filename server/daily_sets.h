#pragma once
// The daily mission and challenge: one of each per day, chosen from an operator-edited pool.
// The choice depends only on the day and the pool file, so every server behind a load balancer
// hands out the same sets.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vt::server {

class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct MissionEntry {
  std::string id;
  int item = 0;    ///< mission item kind
  int count = 0;   ///< items to collect
  int reward = 0;  ///< reward kind 0..6
  int amount = 0;
};

struct ChallengeEntry {
  std::string id;
  std::string word;
  int reward = 0;
  int minAmount = 0;  ///< the amount is drawn from [minAmount, maxAmount)
  int maxAmount = 0;
};

class DailySets {
 public:
  /// Reads and checks a pool file; every problem is reported with the entry it is in.
  static DailySets Load(const std::filesystem::path& file);
  static DailySets Parse(const std::string& json);

  /// The records of a day: "stamp;id;item;count;reward;amount" and
  /// "stamp;id;WORD;reward;min,max". Empty when the pool holds none.
  std::string MissionRecord(int64_t day, const std::string& stamp) const;
  std::string ChallengeRecord(int64_t day, const std::string& stamp) const;

  size_t MissionCount() const { return missions_.size(); }
  size_t ChallengeCount() const { return challenges_.size(); }

  /// Index into a pool of `size` entries for `day`: every entry once per round of `size` days in
  /// a shuffled order, never the same entry on two days in a row (with two or more entries).
  static size_t Pick(size_t size, int64_t day, uint64_t seed);

 private:
  uint64_t seed_ = 0;
  std::vector<MissionEntry> missions_;
  std::vector<ChallengeEntry> challenges_;
};

}  // namespace vt::server
