#include "core/state_dump.h"

#include "core/modules.h"
#include "core/saved_keys.h"
#include "engine/base/strings.h"
#include "engine/time/time.h"
#include "progression/reward_popup.h"
#include "progression/task_data.h"
#include "progression/task_messages.h"
#include "ui/page_main_game.h"
#include "ui/task_list_box.h"

namespace vt {

namespace {
// The game's states under their own names, in the order of StatusGame.
constexpr const char* kStatusNames[] = {"menu", "start", "play", "pause", "flyScene", "over", "bonusEffect", "stop"};

const char* StatusName(StatusGame status) {
  const auto i = static_cast<std::size_t>(status);
  return i < std::size(kStatusNames) ? kStatusNames[i] : "?";
}
}  // namespace

nlohmann::json DumpPlayerState() {
  const ModulesClass& m = Modules;
  nlohmann::json j;
  for (const SavedKey& row : SavedKeys()) {
    std::visit(
        [&](const auto& member) {
          using Member = std::decay_t<decltype(member)>;
          if constexpr (std::is_same_v<Member, IntRecord>) {
            const std::vector<std::string> names = Split(row.field, ';');
            for (std::size_t i = 0; i < names.size() && i < std::size(member.parts); ++i)
              j[names[i]] = m.*(member.parts[i]);
          } else if constexpr (!std::is_same_v<Member, std::monostate>) {
            j[row.field] = m.*member;
          }
        },
        row.member);
  }
  // State the start-up load sets without a key of its own, and the unsaved scratch cards.
  j["totalScratchCard"] = m.totalScratchCard;
  j["fbName"] = m.fbName;
  j["newMissions"] = m.newMissions;
  j["newChallenge"] = m.newChallenge;
  // How the last run ended: the crash kind, "policeCatch" or "fell", and what it ran into.
  j["endedRun"] = m.endedRun;
  j["endedBy"] = m.endedBy;
  // The collectibles taken since start-up, by kind, for the kinds taken at least once.
  nlohmann::json picked = nlohmann::json::object();
  for (std::size_t i = 0; i < m.itemsPicked.size(); ++i)
    if (m.itemsPicked[i] > 0) picked[ItemKindName(static_cast<TypeItems>(i))] = m.itemsPicked[i];
  j["itemsPicked"] = picked;
  // The task book: its page, the done flags of the page's tasks and every task's count.
  j["pageTask"] = TaskData::pageTask;
  j["listTask"] = TaskData::listTask;
  j["countVar"] = TaskData::countVar;
  j["newTaskPage"] = TaskData::newTaskPage;
  // The task popups of the run: the one open now and the last "task complete" shown.
  j["messageTask"] = TaskMessages::messageTask;
  j["messageRemid"] = TaskMessages::messageRemid;
  j["lastMessageTask"] = TaskMessages::lastTask;
  // The task book dialog of the menu, the page it shows, and the reward popup's kind (-1 none).
  j["listTaskBox"] = TaskListBox::IsOpen();
  j["pageTaskShow"] = TaskData::pageTaskShow;
  const RewardShown* reward = CurrentRewardPopup();
  j["rewardPopup"] = reward ? reward->kind : -1;
  // What the web service returned: the rivals of the run, the week's leader, the mission and
  // challenge on offer and in play (typeWeekReward is a saved key, above).
  j["fbNameEnemy"] = m.fbNameEnemy;
  j["fbHighScore"] = m.fbHighScore;
  j["fbAvatarEnemy"] = m.fbAvatarEnemy;
  // The run counts the rivals down from the lists' ends: the score it chases now, and the
  // milestone it reached (1 own best, 2 friends, 3 country, 4 world leader).
  j["totalScoreNow"] = m.totalScoreNow;
  j["winRunning"] = m.winRunning;
  j["scoreTop"] = m.scoreTop;
  j["linkIconTop"] = m.linkIconTop;
  j["codeCountryTop"] = m.codeCountryTop;
  j["dataMissionsNew"] = m.dataMissionsNew;
  j["dataChallengeNew"] = m.dataChallengeNew;
  j["listTextRequire"] = m.listTextRequire;
  j["totalItemMissions"] = m.totalItemMissions;
  // How far this run has come with them, and the challenge's amount drawn for it.
  j["indexItemMissions"] = m.indexItemMissions;
  j["runItemMissions"] = m.runItemMissions;
  j["listTextColect"] = m.listTextColect;
  j["totalBonusChallenge"] = m.totalBonusChallenge;
  j["linkStoreNow"] = m.linkStoreNow;
  // Where the game is: the page container shown, the main page's dialogs shown, the game's
  // state and the time scale (0 while a dialog holds the game).
  const PageMainGame* page = PageMainGame::Find();
  j["page"] = page ? page->OpenPageName() : "";
  j["dialogs"] = page ? page->ShownDialogs() : std::vector<std::string>{};
  j["statusGame"] = StatusName(m.statusGame);
  j["timeScale"] = Time::timeScale;
  return j;
}

}  // namespace vt
