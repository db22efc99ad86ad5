#pragma once
// The daily sets' content against the web service's daily pool: the game must be able to show
// and spawn everything the pool may send, and the pool must send nothing the game lacks. The
// pool's "missionItemKinds" is the number of the scene's mission item kinds and its
// "challengeLetters" are the scene's letters, in order: one agreed list on both sides.

#include "core/modules_records.h"
#include "engine/scene/data_loader.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vt {

/// The lists of the game's daily content (the prefab items/daily_content).
struct DailyLists {
  std::vector<ListMissionsClass> missions;
  std::vector<ListChallengeClass> letters;
  std::vector<AssetRef<Sprite>> rewardIcons;
};

/// The daily content checked against a pool document. One line per problem, naming the entry.
std::vector<std::string> CheckDailyContent(const DailyLists& content, const Json& pool);
/// The same for the files under `root` (assets/ and server/data/daily_pool.json); a tree
/// without the service's folder has nothing to check against.
std::vector<std::string> CheckDailyFiles(const std::filesystem::path& root);

}  // namespace vt
