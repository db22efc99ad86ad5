/*
 * Runs the player's exchanges with the web service as coroutines that work on the shared Modules
 * state. CallStart begins a run: it clears the rivals, then a single chain posts the scores until
 * they are acknowledged and only afterwards reads the boards and the weekly reward. Missing
 * missions and challenge load beside that chain. Score updates during the run and topper posts go
 * out once, without a retry.
 */
#include "online/load_list_enemy.h"

#include "core/modules.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "online/daily_sets.h"
#include "online/read_board.h"
#include "online/reply_text.h"
#include "online/service_call.h"
#include "online/week_leaders.h"
#include "online/week_reward.h"

#include <algorithm>

namespace vt {

namespace {
// What a failed exchange is called in the log: the transfer's error or the service's text.
std::string Why(const ServiceReply& reply) {
  if (!reply.ok()) return reply.error;
  return reply.text.empty() ? "empty reply" : "reply \"" + PlainName(reply.text) + "\"";
}
}  // namespace

void LoadListEnemy::DeclareMethods(MethodTable<LoadListEnemy>& m) {
  m.Add<&LoadListEnemy::CallStart>("CallStart");
  m.Add<&LoadListEnemy::UpdateScoreNow>("UpdateScoreNow");
}

void LoadListEnemy::Reflect(FieldVisitor& v) { v.Field("timeLimit", timeLimit); }

void LoadListEnemy::Awake() {
  Modules.listResources = gameObject();
  // A player without a picture of their own shows the service's picture of their character.
  if (Modules.fbLinkAvatar == "Null" && !Modules.ServiceOff()) Modules.fbLinkAvatar = Modules.linkAvatarNull + Modules.codeHeroUse + ".jpg";
}

void LoadListEnemy::Start() {
  if (!Modules.ServiceOff()) StartRoutine(GetLinkStore());
}

LoadListEnemy* LoadListEnemy::Find() {
  SceneObject* holder = Modules.listResources.get();
  return holder ? holder->GetComponent<LoadListEnemy>() : nullptr;
}

void LoadListEnemy::CallStart() {
  // The old chain must end before the flags are reset; still retrying or reading, it would post
  // beside the new one and set the new run's flags too early.
  StopRoutine(chain_);
  statusPost = false;
  readsDone_ = false;
  ClearRivals(Modules);
  // Without the web service the run starts with no rivals and nothing is posted or retried.
  if (Modules.ServiceOff()) return;
  chain_ = StartRoutine(PostAndLoad());
  // These fetches are not part of the chain and survive the stop above, so the loading flags keep
  // a quick second start from fetching twice.
  if (Modules.dataMissionsUse.empty() && !missionsLoading_) StartRoutine(FetchMissing(true));
  if (Modules.dataChallengeUse.empty() && !challengeLoading_) StartRoutine(FetchMissing(false));
}

void LoadListEnemy::UpdateScoreNow() {
  ModulesClass& m = Modules;
  // A reference, so the assignment below raises the total of the current mode in Modules itself.
  // With a total of 500, a score of 500 returns early, while 501 is stored and posted.
  float& best = m.playDogecoinMode ? m.totalScoreDoge : m.totalScoreWeek;
  if (m.scorePlayer <= best) return;
  best = m.scorePlayer;
  // Without an identifier the service cannot file the score.
  if (PlayerId() != "Null") StartRoutine(Send(ScorePostForm(m.playDogecoinMode)));
}

void LoadListEnemy::LoadImageTop(const std::string& url) {
  top_.image = Modules.avatarTop;
  StartRoutine(LoadAvatar(url, top_));
}

void LoadListEnemy::PostUpdateTopper(const std::string& week, const std::string& idToper, const std::string& stToper) {
  StartRoutine(Send(TopperForm(week, idToper, stToper)));
}

Routine LoadListEnemy::Ask(ServiceForm form, ServiceReply& reply, std::string what) {
  co_await PostService(form.url, form.fields, reply, timeLimit);
  if (!reply.ok()) Log("LoadListEnemy: " + what + " not read (" + Why(reply) + ")");
}

// The form is taken by value because callers start this routine and return at once; a reference to
// their temporary would dangle after the first suspension.
Routine LoadListEnemy::Send(ServiceForm form) {
  ServiceReply reply;
  co_await PostService(form.url, form.fields, reply, timeLimit);
  if (!IsAcknowledged(reply.text)) Log("LoadListEnemy: " + form.url + " was not recorded (" + Why(reply) + ")");
}

Routine LoadListEnemy::PostAndLoad() {
  // Without an identifier the service cannot file the scores: the post counts as done.
  const bool anonymous = PlayerId() == "Null";
  float wait = kFirstRepost;
  while (!anonymous) {
    // Built at each attempt, so that a score beaten meanwhile goes with it.
    const ServiceForm form = ScorePostForm(false);
    ServiceReply reply;
    ++postsSent_;
    co_await PostService(form.url, form.fields, reply, timeLimit);
    if (IsAcknowledged(reply.text)) break;
    Log("LoadListEnemy: the score post failed (" + Why(reply) + "), posting again in " + FormatFloat(wait) + " s");
    co_await WaitSeconds(wait);
    // The pause doubles up to the limit: a first wait of 2 and a limit of 10 would give 2, 4, 8,
    // 10, 10.
    wait = std::min(wait * 2, kLongestRepost);
  }
  // Tells only that posting is over. readsDone_ follows once the reads have ended, whether or not
  // they succeeded.
  statusPost = true;
  co_await GetScoreTop();
  if (Modules.countryEnemy == 1) co_await GetScoreCountry();
  co_await GetWeekReward();
  readsDone_ = true;
}

Routine LoadListEnemy::GetScoreTop() {
  BoardRead read;
  co_await ReadBoard(Board::top3, read, timeLimit);
  // An empty board changes nothing. The topper post runs as its own routine, so the chain does not
  // wait for it.
  if (!read.rows.empty()) PostUpdateTopper("", ApplyLeaders(read.rows, Modules), "");
}

Routine LoadListEnemy::GetScoreCountry() {
  BoardRead read;
  co_await ReadBoard(Board::country, read, timeLimit);
  // Tests ok rather than the rows: a successful read without rows still reaches FillRivals, while
  // a failed one leaves the rivals as they are.
  if (read.ok) FillRivals(read.rows, Modules);
}

Routine LoadListEnemy::GetWeekReward() {
  if (PlayerId() == "Null") co_return;
  ServiceReply reply;
  co_await Ask(WeekRewardForm(), reply, "the weekly reward record was");
  if (!reply.ok()) co_return;
  if (const auto flags = ApplyWeekReward(reply.text, Modules)) PostUpdateTopper(Modules.lastWeek, "", *flags);
}

Routine LoadListEnemy::FetchMissing(bool missions) {
  // Bound to the flag of the requested kind. It is cleared after a failed load too, so the next
  // CallStart can try again while the data is still empty.
  bool& loading = missions ? missionsLoading_ : challengeLoading_;
  loading = true;
  // The run reset shows nothing of the result: the dialogs read the state.
  bool loaded = false;
  if (missions) co_await GetValueMissions(loaded);
  else co_await GetValueChallenge(loaded);
  loading = false;
}

Routine LoadListEnemy::GetValueMissions(bool& loaded) {
  ServiceReply reply;
  co_await Ask(MissionsForm(), reply, "the mission was");
  // A failed exchange never reaches the parser and was already logged by Ask; the line below
  // covers only replies that arrived but were refused.
  loaded = reply.ok() && TakeMissionsReply(reply.text, Modules);
  if (reply.ok() && !loaded) Log("Missions: " + Why(reply) + " is no mission to offer");
}

Routine LoadListEnemy::GetValueChallenge(bool& loaded) {
  ServiceReply reply;
  co_await Ask(ChallengeForm(), reply, "the challenge was");
  loaded = reply.ok() && TakeChallengeReply(reply.text, Modules);
  if (reply.ok() && !loaded) Log("Challenge: " + Why(reply) + " is no challenge to offer");
}

Routine LoadListEnemy::GetLinkStore() {
  ServiceReply reply;
  co_await Ask(StoreLinkForm(), reply, "the store link was");
  // Trimmed first, so a reply of blanks alone counts as empty and the current link stays.
  const std::string link = Trim(reply.text);
  if (link.empty()) co_return;
  if (!IsWebAddress(link)) {
    Log("LoadListEnemy: the store link is not a web address, the old one stays");
    co_return;
  }
  Modules.linkStoreNow = link;
}

}  // namespace vt
