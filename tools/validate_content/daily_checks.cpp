/*
 * Holds the daily content prefab against the service's pool document. CheckDailyFiles reads both
 * JSON files, builds the prefab under an inactive object, takes the lists from its MissionsContent
 * and passes them to CheckDailyContent. That function looks first at the game's own entries, then
 * at whether the two sides agree on the number of item kinds and the order of letters. A tree
 * without the pool file yields no problems.
 */
#include "tools/validate_content/daily_checks.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "progression/missions_content.h"
#include "progression/reward_popup.h"

#include <set>

namespace vt {

namespace fs = std::filesystem;

namespace {
// Relative to the content root; the same text serves as the path to open and as the file name in
// problem lines.
constexpr const char* kContentPrefab = "assets/prefabs/items/daily_content.json";
constexpr const char* kPoolFile = "server/data/daily_pool.json";

// A template the track can show: a mesh somewhere in it.
bool HasMesh(const Ref<SceneObject>& model) {
  // An empty reference counts as having no mesh, and so does a model whose renderers all lack one.
  // A single renderer with a mesh is enough.
  const SceneObject* o = model.get();
  if (!o) return false;
  std::vector<MeshRenderer*> renderers;
  o->GetComponentsInChildren(renderers, true);
  for (const MeshRenderer* r : renderers)
    if (r->mesh) return true;
  return false;
}
}  // namespace

std::vector<std::string> CheckDailyContent(const DailyLists& content, const Json& pool) {
  std::vector<std::string> problems;
  const auto problem = [&](const std::string& what) { problems.push_back(std::string(kContentPrefab) + ": " + what); };
  for (std::size_t i = 0; i < content.missions.size(); ++i) {
    const ListMissionsClass& kind = content.missions[i];
    if (!kind.icon) problem("mission item kind " + std::to_string(i) + " has no icon");
    if (!HasMesh(kind.model)) problem("mission item kind " + std::to_string(i) + " has no model");
  }
  std::string letters;
  for (const ListChallengeClass& letter : content.letters) {
    if (letter.value.size() != 1) problem("the letter \"" + letter.value + "\" is not one character");
    else if (!HasMesh(letter.model)) problem("the letter \"" + letter.value + "\" has no model");
    // A faulty entry is still added, so the comparison with the pool sees the whole list as the
    // prefab has it.
    letters += letter.value;
  }
  if (static_cast<int>(content.rewardIcons.size()) != kRewardKindCount)
    problem("listIconBonus needs one icon for each of the " + std::to_string(kRewardKindCount) + " reward kinds");
  // Runs over the icons that are there, not over the expected count, so a list of the wrong length
  // is still checked without reading past its end.
  for (std::size_t i = 0; i < content.rewardIcons.size(); ++i)
    if (!content.rewardIcons[i]) problem("reward kind " + std::to_string(i) + " has no icon");

  const auto kinds = pool.find("missionItemKinds");
  const auto poolLetters = pool.find("challengeLetters");
  // Nothing can be compared when either field is absent or of the wrong type, so this returns
  // early with the problems already found in the game's lists.
  if (kinds == pool.end() || !kinds->is_number_integer() || poolLetters == pool.end() || !poolLetters->is_string()) {
    problems.push_back(std::string(kPoolFile) + ": needs \"missionItemKinds\" and \"challengeLetters\"");
    return problems;
  }
  if (kinds->get<int>() != static_cast<int>(content.missions.size()))
    problem(std::to_string(content.missions.size()) + " mission item kinds, the pool's missionItemKinds is " +
            std::to_string(kinds->get<int>()));
  // Order counts as well as content: letters A, B, C give "ABC", which matches neither "ACB" nor
  // "AB" in the pool.
  if (poolLetters->get<std::string>() != letters)
    problem("the letters \"" + letters + "\" are not the pool's challengeLetters \"" + poolLetters->get<std::string>() + "\"");
  // Each repeat after the first gives a line, so "ABA" reports A once and "AAA" reports it twice.
  std::set<char> seen;
  for (const char c : letters)
    if (!seen.insert(c).second) problem(std::string("the letter \"") + c + "\" is listed twice");
  return problems;
}

std::vector<std::string> CheckDailyFiles(const fs::path& root) {
  if (!fs::exists(root / kPoolFile)) return {};
  std::vector<std::string> problems;
  Json prefab, pool;
  std::string error;
  if (!ReadJsonFile((root / kContentPrefab).string(), prefab, error)) return {error};
  if (!ReadJsonFile((root / kPoolFile).string(), pool, error)) return {error};
  if (!pool.is_object()) return {std::string(kPoolFile) + ": not a JSON object"};
  SceneObject* staging = Engine::Current().CreateObject("DailyStaging");
  staging->SetActive(false);
  LoadReport report;
  SceneObject* built = BuildObject(prefab, staging, report, kContentPrefab, true);
  problems = report.errors;
  // A failed build and a prefab without the component both end in the same problem line, after any
  // load errors.
  if (const MissionsContent* content = built ? built->GetComponent<MissionsContent>() : nullptr) {
    const std::vector<std::string> found =
        CheckDailyContent({content->listMissions, content->listChallenge, content->listIconBonus}, pool);
    problems.insert(problems.end(), found.begin(), found.end());
  } else {
    problems.push_back(std::string(kContentPrefab) + ": needs a MissionsContent");
  }
  // Has to come after the check, because the content pointer belongs to an object under this
  // holder. The lines found are plain strings and outlive it.
  Engine::Current().DestroyNow(staging);
  return problems;
}

}  // namespace vt
