/*
 * Advances the daily challenge by one letter per accepted pickup and redraws its panel.
 * CollectChallengeLetter compares the letter's place with the number already collected, then
 * either refreshes the panel or hands the finished word to CompleteDailySet. Both functions work
 * on the word and letters held in Modules.
 */
#include "progression/challenge_progress.h"

#include "core/modules.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "progression/missions_progress.h"
#include "progression/task_data.h"
#include "ui/interface_look.h"
#include "ui/language_text.h"

namespace vt {

bool CollectChallengeLetter(int position) {
  ModulesClass& m = Modules;
  // Reported before the checks, so a letter that does not fit the word still counts as a pickup
  // for the tasks.
  TaskData::Report(TaskEvent::powerUpPicked);
  if (m.dataChallengeUse.empty()) return false;
  // The number collected is also the next place needed: with two letters held only position 2 is
  // accepted, while 1 and 3 return false.
  const std::size_t collected = m.listTextColect.size();
  if (position < 0 || static_cast<std::size_t>(position) != collected || collected >= m.listTextRequire.size())
    return false;
  m.listTextColect.push_back(m.listTextRequire[collected]);
  if (m.listTextColect.size() == m.listTextRequire.size()) {
    TaskData::Report(TaskEvent::challengeCompleted);
    m.newChallenge = false;
    // This clears the active record, so later letters stop at the empty check above.
    CompleteDailySet(kChallengeFields, m.panelChallenge.get(), m.indexBonusChallenge, m.totalBonusChallenge,
                     InLanguage(AllLanguages::playChallengeComplete));
    return true;
  }
  UpdateValueChallenge();
  if (SceneObject* panel = m.panelChallenge.get()) panel->SetActive(true);
  return true;
}

void UpdateValueChallenge() {
  const ModulesClass& m = Modules;
  SceneObject* panel = m.panelChallenge.get();
  SceneObject* content = panel ? panel->FindDescendant("Content") : nullptr;
  SceneObject* first = content ? content->FindChild("Text") : nullptr;
  if (!first) return;
  // The template is the first letter; the copies after it are kept from word to word.
  std::vector<SceneObject*> letters{first};
  for (SceneObject* child : content->transform().children())
    if (child != first) letters.push_back(child);
  const std::size_t word = m.listTextRequire.size();
  // Only the shortfall is created. If six texts exist and the word has four letters, none is added
  // and the last two are hidden below.
  for (std::size_t i = letters.size(); i < std::max<std::size_t>(word, 1); ++i)
    letters.push_back(Instantiate(*first, content));
  for (std::size_t i = 0; i < letters.size(); ++i) {
    SceneObject* o = letters[i];
    o->SetActive(i < word);
    if (i >= word) continue;
    if (auto* text = o->GetComponent<Text>()) {
      text->SetText(m.listTextRequire[i]);
      text->color = i < m.listTextColect.size() ? look::kGold : look::kWarning;
    }
  }
}

}  // namespace vt
