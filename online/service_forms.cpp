/*
 * Builds each request as an address and an ordered field list, reading addresses and scores from
 * Modules at the moment of the call. Board requests are driven by the kBoards table, while the
 * other forms are spelled out in their functions. A missing player identifier, country or picture
 * goes out as the word "Null", but empty leader arguments and absent score bounds are left out of
 * the form.
 */
#include "online/service_forms.h"

#include "core/modules.h"
#include "core/save_load_data.h"
#include "engine/base/math.h"
#include "engine/device/device.h"

#include <iterator>

namespace vt {

namespace {
const char* kScoreTable = "useFerrowisp";
const char* kRewardTable = "WeeklyReward";

std::string Rounded(float value) { return std::to_string(RoundToInt(value)); }

// The bounds are text because they go into the form as they stand; a null bound means the field is
// not sent.
struct BoardQuery {
  Board board;
  const char* order;
  const char* minScore;
  const char* maxScore;
};
// The rank bands are [minScore, maxScore) of the all-time best.
const BoardQuery kBoards[] = {
    {Board::top3, "ScoreWeek", nullptr, nullptr},
    {Board::world, "ScoreWeek", nullptr, nullptr},
    {Board::country, "ScoreWeek", nullptr, nullptr},
    {Board::dogecoin, "ScoreDoge", nullptr, nullptr},
    {Board::legendary, "Score", "10000000", nullptr},
    {Board::diamond, "Score", "1000000", "10000000"},
    {Board::gold, "Score", "500000", "1000000"},
    {Board::silver, "Score", "100000", "500000"},
};
// BoardForm indexes kBoards by the enum value, so the rows must keep the enum's order; this checks
// only their number.
static_assert(std::size(kBoards) == static_cast<std::size_t>(Board::silver) + 1);
// The top three of the week: the leaders the weekly reward goes to.
constexpr int kLeaders = 3;
}  // namespace

std::string PlayerId() {
  const std::string id = device::UniqueIdentifier();
  return id.empty() ? "Null" : id;
}

std::string PlayerCountry() {
  const std::string code = SaveLoadData::LoadData("CodeCountry", true);
  return code.empty() ? "Null" : code;
}

// Both kinds carry the all-time score; the flag picks the address and whether scoreDoge or
// scoreWeek follows.
ServiceForm ScorePostForm(bool dogecoin) {
  const ModulesClass& m = Modules;
  ServiceForm f{dogecoin ? m.linkPostDCScore : m.linkPost, {}};
  f.fields = {{"table", kScoreTable},
              {"idUser", PlayerId()},
              {"name", m.fbName},
              {"avatar", m.fbLinkAvatar.empty() ? "Null" : m.fbLinkAvatar},
              {"score", Rounded(m.totalScore)}};
  if (dogecoin) f.fields.emplace_back("scoreDoge", Rounded(m.totalScoreDoge));
  else f.fields.emplace_back("scoreWeek", Rounded(m.totalScoreWeek));
  f.fields.insert(f.fields.end(), {{"country", PlayerCountry()}, {"win", "0"}, {"lose", "0"}, {"fail", "0"}});
  return f;
}

ServiceForm BoardForm(Board board) {
  const ModulesClass& m = Modules;
  // Board::gold is 6, for example, and picks the row that orders by "Score" from 500000 up to, but
  // not including, 1000000.
  const BoardQuery& q = kBoards[static_cast<int>(board)];
  const std::string limit = std::to_string(board == Board::top3 ? kLeaders : ModulesClass::maxListRank);
  ServiceForm f;
  f.url = board == Board::top3 || board == Board::world ? m.linkGet
          : board == Board::country                     ? m.linkGetCountry
          : board == Board::dogecoin                    ? m.linkGetDCScore
                                                        : m.linkGetRank;
  f.fields = {{"table", kScoreTable}, {"limit", limit}};
  if (board == Board::country) f.fields.emplace_back("country", PlayerCountry());
  f.fields.emplace_back("order", q.order);
  if (q.minScore) f.fields.emplace_back("minScore", q.minScore);
  if (q.maxScore) f.fields.emplace_back("maxScore", q.maxScore);
  return f;
}

ServiceForm LikeForm(const std::string& recordId, bool add) {
  return {Modules.linkLike, {{"table", kScoreTable}, {"id", recordId}, {"like", add ? "add" : "rem"}}};
}

// The table field goes out in any case, so three empty arguments still give a form with one field.
ServiceForm TopperForm(const std::string& week, const std::string& idToper, const std::string& stToper) {
  ServiceForm f{Modules.linkPostTop, {{"table", kRewardTable}}};
  if (!week.empty()) f.fields.emplace_back("week", week);
  if (!idToper.empty()) f.fields.emplace_back("idtoper", idToper);
  if (!stToper.empty()) f.fields.emplace_back("sttoper", stToper);
  return f;
}

ServiceForm WeekRewardForm() { return {Modules.linkGetTop, {{"table", kRewardTable}, {"myID", PlayerId()}}}; }
ServiceForm MissionsForm() { return {Modules.linkGetMissions, {{"table", "MissionsTamsel"}}}; }
ServiceForm ChallengeForm() { return {Modules.linkGetChallenge, {{"table", "ChallengeTamsel"}}}; }
ServiceForm StoreLinkForm() { return {Modules.linkChange, {{"index", Modules.linkStoreGame}}}; }

}  // namespace vt
