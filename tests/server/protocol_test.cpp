// The game's requests against a real server on 127.0.0.1, once per storage back end, and once
// as deployed: two servers on one PostgreSQL database behind nginx.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "server/form.h"
#include "tests/server/test_support.h"

namespace vt::server {
namespace {

using testing::Backend;
using testing::Encode;
using testing::HttpReply;
using testing::kMonday;
using testing::ScoreBody;
using testing::TestDatabase;
using testing::TestServer;

constexpr const char* kDone = "Done";
constexpr const char* kWorld = "table=useFerrowisp&limit=15&order=ScoreWeek";
constexpr const char* kDoge = "table=useFerrowisp&limit=15&order=ScoreDoge";

std::string Country(const std::string& code) { return "table=useFerrowisp&limit=15&country=" + code + "&order=ScoreWeek"; }

// With no max the maxScore field is left out altogether, and the server reads that as a band
// without an upper end: Band(10000000, std::nullopt) finds both 10000000 and 2147483647.
std::string Band(int64_t min, std::optional<int64_t> max) {
  return "table=useFerrowisp&limit=15&order=Score&minScore=" + std::to_string(min) +
         (max ? "&maxScore=" + std::to_string(*max) : "");
}

std::string DogeBody(const std::string& device, const std::string& name, int64_t score, int64_t doge) {
  return "table=useFerrowisp&idUser=" + device + "&name=" + name + "&avatar=Null&score=" + std::to_string(score) +
         "&scoreDoge=" + std::to_string(doge) + "&country=US&win=0&lose=0&fail=0";
}

// Splits a reply into rows. The word null means no rows, but an empty body gives one empty row,
// and a newline at the end would give an extra empty row, so a stray separator shows up in the row
// count.
std::vector<std::string> Lines(const std::string& body) {
  std::vector<std::string> lines;
  if (body == "null") return lines;
  size_t start = 0;
  while (start <= body.size()) {
    // find gives npos on the last row, and the min turns that into the body's length. For "a\nb"
    // the rows end at 1 and 3, then start becomes 4, past the size of 3, and the loop stops.
    const size_t end = std::min(body.find('\n', start), body.size());
    lines.push_back(body.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Splits a row at semicolons and keeps empty columns, so "10;;x" gives three. That lets tests
// check the column count as well as the values.
std::vector<std::string> Columns(const std::string& line) {
  std::vector<std::string> columns;
  size_t start = 0;
  while (true) {
    const size_t end = line.find(';', start);
    // On the last column end is npos, and end - start is still larger than what remains, so substr
    // takes the rest of the line.
    columns.push_back(line.substr(start, end - start));
    if (end == std::string::npos) return columns;
    start = end + 1;
  }
}

/// Column `column` of every row.
std::vector<std::string> Column(const HttpReply& reply, size_t column) {
  // at() throws when a row has too few columns, so a malformed row fails the test instead of
  // reading out of bounds.
  std::vector<std::string> values;
  for (const std::string& line : Lines(reply.body)) values.push_back(Columns(line).at(column));
  return values;
}

// Runs its tests against one server at a time on the fixture's database. The database is kept
// apart from the server, so a test can call Start twice and find the first server's data in the
// second.
class ServerProtocol : public testing::BackendTest {
 protected:
  TestServer& Start(const std::function<void(Settings&)>& adjust = {}) {
    // The old server has to be gone before the new one opens the same database. Assigning alone
    // would build the new one while the old still ran. References from an earlier Start are dead
    // from here on.
    server_.reset();
    server_ = std::make_unique<TestServer>(*database_, adjust);
    return *server_;
  }

  // Looks the identifier up in the store itself, not over HTTP, so expected rows don't depend on
  // the replies under test. Needs a started server. An unknown device gives "?", which makes the
  // comparison fail with a readable value.
  std::string Record(const std::string& device) { return server_->store().FindRecord(device).value_or("?"); }

  // For posts that must succeed. A failed ASSERT leaves only this helper, not the calling test, so
  // the test runs on and may report follow-up failures; the first one is the one to read.
  void Post(TestServer& s, const std::string& body) {
    const HttpReply reply = s.Post("PostScoreFW.php", body);
    ASSERT_EQ(reply.body, kDone) << body;
    ASSERT_EQ(reply.status, 200);
  }

  std::unique_ptr<TestServer> server_;
};

TEST_P(ServerProtocol, BoardRowsAreExact) {
  TestServer& s = Start();
  // One hour into the week, so the seconds left in the expected rows are 604800 - 3600 = 601200.
  s.clock().SetSeconds(kMonday + 3600);
  Post(s, ScoreBody("dev-a", "Alice", 1200, 900, "VN", "http://game.example.org/Orbitpine/Quillrun/Avatars/003.jpg"));
  Post(s, ScoreBody("dev-b", "Bob", 5000, 5000, "US"));

  const std::string left = std::to_string(604800 - 3600);
  // The columns are name, avatar, all-time best, weekly best, week number, seconds left in the
  // week, record identifier, likes and country. Other tests pick them by index, so a new column
  // must not shift these.
  const std::string bob = "Bob;Null;5000;5000;10;" + left + ";" + Record("dev-b") + ";0;US";
  // The avatar was posted with the host game.example.org but comes back with this server's host:
  // only the picture's path is kept from the post.
  const std::string alice = "Alice;http://" + s.host() + "/Orbitpine/Quillrun/Avatars/003.jpg;1200;900;10;" + left +
                            ";" + Record("dev-a") + ";0;VN";
  // Bob leads with a weekly 5000 against 900. The exact comparison also fixes that rows are joined
  // by a newline with none after the last.
  EXPECT_EQ(s.Post("GetScoreFW.php", kWorld).body, bob + "\n" + alice);
  EXPECT_EQ(s.Post("GetScoreCountryFW.php", Country("VN")).body, alice);
  // Rank rows are ordered by, and show, the all-time best.
  EXPECT_EQ(s.Post("GetScoreRankFW.php", Band(1000, 2000)).body,
            "Alice;http://" + s.host() + "/Orbitpine/Quillrun/Avatars/003.jpg;1200;1200;10;" + left + ";" +
                Record("dev-a") + ";0;VN");

  // Record identifiers are opaque: letters and digits, nothing of the device.
  const std::regex opaque("[A-Za-z0-9]{12}");
  EXPECT_TRUE(std::regex_match(Record("dev-a"), opaque));
  EXPECT_NE(Record("dev-a"), Record("dev-b"));
}

TEST_P(ServerProtocol, EmptyBoardsAndRecordsReadNull) {
  TestServer& s = Start();
  // None of these is a malformed request, so the status is 200. Refused reads also answer null but
  // with status 400, which is why both status and body are checked.
  for (const auto& [script, body] : std::vector<std::pair<std::string, std::string>>{
           {"GetScoreFW.php", kWorld},
           {"GetScoreFW.php", "table=useFerrowisp&limit=3&order=ScoreWeek"},
           {"GetScoreCountryFW.php", Country("Null")},
           {"GetDCScoreFW.php", kDoge},
           {"GetScoreRankFW.php", Band(10000000, std::nullopt)},
           {"GetToperFW.php", "table=WeeklyReward&myID=dev-a"},
       }) {
    const HttpReply reply = s.Post(script, body);
    EXPECT_EQ(reply.status, 200) << script;
    EXPECT_EQ(reply.body, "null") << script;
  }
}

TEST_P(ServerProtocol, ScoresOnlyRise) {
  TestServer& s = Start();
  Post(s, ScoreBody("dev-a", "Alice", 1000, 800));
  // After a restart the game posts a weekly score of 0; a lower best changes nothing either.
  Post(s, ScoreBody("dev-a", "Alice", 900, 0));
  // Column 2 is the all-time best and column 3 the weekly best. The second post was acknowledged
  // although it changed neither.
  EXPECT_EQ(Column(s.Post("GetScoreFW.php", kWorld), 2), std::vector<std::string>{"1000"});
  EXPECT_EQ(Column(s.Post("GetScoreFW.php", kWorld), 3), std::vector<std::string>{"800"});
  Post(s, ScoreBody("dev-a", "Alice", 1500, 1200));
  EXPECT_EQ(Column(s.Post("GetScoreFW.php", kWorld), 3), std::vector<std::string>{"1200"});
  // A weekly best above the posted all-time best is still a score the player reached.
  Post(s, ScoreBody("dev-b", "Bob", 100, 700));
  // The band from 700 up to but not including 701 matches a best of exactly 700. Bob posted a best
  // of 100 and a weekly 700, so the server must have raised his best to 700.
  EXPECT_EQ(Column(s.Post("GetScoreRankFW.php", Band(700, 701)), 0), std::vector<std::string>{"Bob"});

  // The dogecoin mode keeps its own weekly board and leaves the normal one alone.
  ASSERT_EQ(s.Post("PostDCScoreFW.php", DogeBody("dev-a", "Alice", 1500, 300)).body, kDone);
  // The lower score is still answered with Done, and the board below keeps 300. A refusal here
  // would look like an error to a game that only repeats an older result.
  ASSERT_EQ(s.Post("PostDCScoreFW.php", DogeBody("dev-a", "Alice", 1500, 200)).body, kDone);
  EXPECT_EQ(Column(s.Post("GetDCScoreFW.php", kDoge), 3), std::vector<std::string>{"300"});
  EXPECT_EQ(Column(s.Post("GetScoreFW.php", kWorld), 3), (std::vector<std::string>{"1200", "700"}));
}

TEST_P(ServerProtocol, BoardsKeepOrderLimitAndCountry) {
  TestServer& s = Start();
  for (int i = 0; i < 20; ++i) {
    // Posts lie a second apart, so ties have a definite order. Weekly scores repeat every ten
    // players: P9 and P19 both have 1090, P8 and P18 both 1080.
    s.clock().AdvanceMillis(1000);
    Post(s, ScoreBody("dev-" + std::to_string(i), "P" + std::to_string(i), 50000, 1000 + 10 * (i % 10),
                      i % 2 ? "VN" : "Null"));
  }
  const auto names = [&](const std::string& body) { return Column(s.Post("GetScoreFW.php", body), 0); };
  // Equal scores go to whoever reached them first.
  EXPECT_EQ(names("table=useFerrowisp&limit=3&order=ScoreWeek"), (std::vector<std::string>{"P9", "P19", "P8"}));
  // Limits out of range are pulled in, not refused: 0 and -4 become 1, and 999 becomes 15 although
  // 20 players have scores.
  EXPECT_EQ(names("table=useFerrowisp&limit=0&order=ScoreWeek").size(), 1u);
  EXPECT_EQ(names("table=useFerrowisp&limit=-4&order=ScoreWeek").size(), 1u);
  EXPECT_EQ(names("table=useFerrowisp&limit=999&order=ScoreWeek").size(), 15u);

  // The odd-numbered players are the VN ones, ten in all and fewer than the limit of 15, so the
  // limit can't hide a missing or foreign row.
  const auto vn = Column(s.Post("GetScoreCountryFW.php", Country("VN")), 8);
  EXPECT_EQ(vn.size(), 10u);
  EXPECT_EQ(std::count(vn.begin(), vn.end(), "VN"), 10);
  // Null is a country like the others here and has its own board. P9 and P19 are in VN, so the
  // best even-numbered score is 1080, which P8 reached before P18.
  EXPECT_EQ(Column(s.Post("GetScoreCountryFW.php", Country("Null")), 0).front(), "P8");
  EXPECT_EQ(s.Post("GetScoreCountryFW.php", Country("FR")).body, "null");
}

TEST_P(ServerProtocol, WeekRolloverFreezesTheLeaders) {
  TestServer& s = Start();
  const int64_t nextMonday = kMonday + 604800;
  // 100 seconds before the week ends, which is the value expected in the seconds-left column
  // below.
  s.clock().SetSeconds(nextMonday - 100);
  Post(s, ScoreBody("dev-a", "A", 9000, 3000));
  Post(s, ScoreBody("dev-b", "B", 9000, 5000));
  Post(s, ScoreBody("dev-c", "C", 9000, 4000));
  // D comes fourth in the week, so it must be absent from the three frozen leaders although its
  // all-time best equals the others'.
  Post(s, ScoreBody("dev-d", "D", 9000, 1000));
  EXPECT_EQ(Column(s.Post("GetScoreFW.php", kWorld), 5).front(), "100");
  // Last week's record does not exist yet either: week 9 had no scores.
  EXPECT_EQ(s.Post("GetToperFW.php", "table=WeeklyReward&myID=dev-b").body, "null");

  s.clock().SetSeconds(nextMonday + 10);
  // The weekly board is empty as soon as the week number changes, without waiting for the freeze.
  // The all-time scores stay, so the rank board still lists all four players.
  EXPECT_EQ(s.Post("GetScoreFW.php", kWorld).body, "null");
  EXPECT_EQ(Column(s.Post("GetScoreRankFW.php", Band(0, std::nullopt)), 0).size(), 4u);
  // D's weekly score starts again from 10, although it was 1000 last week, while its best stays
  // 9000. Ten seconds into week 11, 604790 are left.
  Post(s, ScoreBody("dev-d", "D", 9000, 10));
  EXPECT_EQ(s.Post("GetScoreFW.php", kWorld).body,
            "D;Null;9000;10;11;604790;" + Record("dev-d") + ";0;US");
  // Leaders are frozen a little after the turn, so that posts in flight at the turn still count.
  EXPECT_EQ(s.Post("GetToperFW.php", "table=WeeklyReward&myID=dev-b").body, "null");

  // The first second at which the record may be read, so the delay's end is included. Leaders come
  // in order of weekly score: B with 5000, C with 4000, A with 3000.
  s.clock().SetSeconds(nextMonday + kFreezeDelaySeconds);
  const std::string leaders = Record("dev-b") + "," + Record("dev-c") + "," + Record("dev-a");
  EXPECT_EQ(s.Post("GetToperFW.php", "table=WeeklyReward&myID=dev-b").body,
            "10;" + leaders + ";0,0,0;" + Record("dev-b"));
  // The last field is the asking device's own record identifier, whether or not it is among the
  // leaders. The game can compare it with the list to find its place.
  EXPECT_EQ(s.Post("GetToperFW.php", "table=WeeklyReward&myID=dev-d").body,
            "10;" + leaders + ";0,0,0;" + Record("dev-d"));
  // A device the server has never seen has no record to compare with.
  EXPECT_EQ(s.Post("GetToperFW.php", "table=WeeklyReward&myID=dev-new").body, "null");
  // The game's own report of the leaders is acknowledged, but the record is ours.
  EXPECT_EQ(s.Post("PostToperFW.php", "table=WeeklyReward&idtoper=" + Record("dev-d") + ",-1,-1").body, kDone);
  EXPECT_EQ(s.Post("GetToperFW.php", "table=WeeklyReward&myID=dev-b").body,
            "10;" + leaders + ";0,0,0;" + Record("dev-b"));

  // A week later the record moves on to week 11, where only D played.
  s.clock().SetSeconds(nextMonday + 604800 + kFreezeDelaySeconds);
  // Places nobody reached hold -1 and count as paid from the start, hence 0,1,1: only D's prize is
  // open. D qualified with the weekly 10 posted just after the turn.
  EXPECT_EQ(s.Post("GetToperFW.php", "table=WeeklyReward&myID=dev-d").body,
            "11;" + Record("dev-d") + ",-1,-1;0,1,1;" + Record("dev-d"));
}

TEST_P(ServerProtocol, PaidFlagsOnlyGoFromZeroToOne) {
  TestServer& s = Start();
  s.clock().SetSeconds(kMonday + 1000);
  Post(s, ScoreBody("dev-a", "A", 100, 100));
  Post(s, ScoreBody("dev-b", "B", 200, 200));
  s.clock().SetSeconds(kMonday + 604800 + kFreezeDelaySeconds);
  // Two players leave third place empty, so it reads -1 and its flag is 1 before anyone collects.
  const std::string head = "10;" + Record("dev-b") + "," + Record("dev-a") + ",-1;";
  const auto record = [&] { return s.Post("GetToperFW.php", "table=WeeklyReward&myID=dev-a").body; };
  ASSERT_EQ(record(), head + "0,0,1;" + Record("dev-a"));

  // Second place collects, as the game reports it.
  EXPECT_EQ(s.Post("PostToperFW.php", "table=WeeklyReward&week=10&sttoper=0,1,1").body, kDone);
  EXPECT_EQ(record(), head + "0,1,1;" + Record("dev-a"));
  // Taken once second place is paid. The comparison after the refused reports covers the whole
  // store, and so also shows that the stale 0,0,1 report changed nothing.
  const std::string stored = s.store().Dump();
  struct Case {
    std::string body;
    int status;
  };
  // A report sent before second place was paid leaves it paid, so its player is not paid twice.
  EXPECT_EQ(s.Post("PostToperFW.php", "table=WeeklyReward&week=10&sttoper=0,0,1").body, kDone);
  EXPECT_EQ(record(), head + "0,1,1;" + Record("dev-a"));
  // Most of these ask to mark first place paid, which is still open, so one that slipped through
  // would change the dump. The clock stands in week 11, which makes 10 the only week that can be
  // reported.
  const Case refused[] = {
      {"table=WeeklyReward&week=9&sttoper=1,1,1", 400},   // not the server's last week
      {"table=WeeklyReward&week=11&sttoper=1,1,1", 400},
      {"table=WeeklyReward&sttoper=1,1,1", 400},
      {"table=WeeklyReward&week=10&sttoper=1,1", 400},
      {"table=WeeklyReward&week=10&sttoper=1,2,1", 400},
      {"table=WeeklyReward&week=10", 400},
      {"table=useFerrowisp&week=10&sttoper=1,1,1", 400},
  };
  for (const Case& c : refused) {
    const HttpReply reply = s.Post("PostToperFW.php", c.body);
    EXPECT_EQ(reply.status, c.status) << c.body;
    EXPECT_EQ(reply.body, "Error") << c.body;
  }
  EXPECT_EQ(s.store().Dump(), stored);
  // First place collects from a client that still shows second place unpaid: both stay paid.
  EXPECT_EQ(s.Post("PostToperFW.php", "table=WeeklyReward&week=10&sttoper=1,0,0").body, kDone);
  // Flags are merged place by place, and a 1 on either side wins: stored 0,1,1 with reported 1,0,0
  // gives 1,1,1.
  EXPECT_EQ(record(), head + "1,1,1;" + Record("dev-a"));
}

TEST_P(ServerProtocol, RankBandsAreHalfOpen) {
  TestServer& s = Start();
  // The scores sit on the band edges or one below them, so a comparison that is off by one moves a
  // player into the wrong list.
  const std::pair<const char*, int64_t> players[] = {
      {"below", 99999},  {"silverLow", 100000}, {"silverHigh", 499999}, {"gold", 500000},
      {"diamond", 1000000}, {"legend", 10000000}, {"top", 2147483647},
  };
  // The weekly score is 0 for all of them, and they must appear anyway: rank bands look at the
  // all-time best alone.
  for (const auto& [name, best] : players) Post(s, ScoreBody(std::string("dev-") + name, name, best, 0));
  const auto band = [&](int64_t min, std::optional<int64_t> max) {
    return Column(s.Post("GetScoreRankFW.php", Band(min, max)), 0);
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(band(10000000, std::nullopt), (Names{"top", "legend"}));
  // 1000000 is the lower end and belongs to the band; 10000000 is the upper end and does not, so
  // legend shows only in the open band above.
  EXPECT_EQ(band(1000000, 10000000), (Names{"diamond"}));
  EXPECT_EQ(band(500000, 1000000), (Names{"gold"}));
  EXPECT_EQ(band(100000, 500000), (Names{"silverHigh", "silverLow"}));
  // Equal or reversed ends describe an empty band. The answer is null as for an empty board.
  EXPECT_EQ(s.Post("GetScoreRankFW.php", Band(500000, 500000)).body, "null");
  EXPECT_EQ(s.Post("GetScoreRankFW.php", Band(500000, 100)).body, "null");
  // Thresholds beyond what a score can be are clamped, not refused.
  EXPECT_EQ(Column(s.Post("GetScoreRankFW.php", "table=useFerrowisp&limit=15&order=Score&minScore=99999999999999999999"), 0),
            (Names{"top"}));
  // A negative lower end is accepted and works like 0. The player at 99999 is in, and the one at
  // 100000 is out.
  EXPECT_EQ(band(-50, 100000), (Names{"below"}));
}

TEST_P(ServerProtocol, LikesNeverGoBelowZero) {
  TestServer& s = Start();
  Post(s, ScoreBody("dev-a", "A", 100, 100));
  const std::string like = "table=useFerrowisp&id=" + Record("dev-a") + "&like=";
  // Reads the count from the world board. Only one player exists, so row 0 is the liked one.
  const auto likes = [&] { return Column(s.Post("GetScoreFW.php", kWorld), 7).at(0); };
  EXPECT_EQ(s.Post("PostLikeFW.php", like + "add").body, kDone);
  EXPECT_EQ(s.Post("PostLikeFW.php", like + "add").body, kDone);
  EXPECT_EQ(likes(), "2");
  // Three removals meet two likes. The third is acknowledged too but has nothing to take away.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.Post("PostLikeFW.php", like + "rem").body, kDone);
  EXPECT_EQ(likes(), "0");
  // Shows that the count itself stopped at 0. Had it gone to -1 and only been displayed as 0, this
  // like would bring it to 0 instead of 1.
  EXPECT_EQ(s.Post("PostLikeFW.php", like + "add").body, kDone);
  EXPECT_EQ(likes(), "1");

  const HttpReply unknown = s.Post("PostLikeFW.php", "table=useFerrowisp&id=NoSuchRecord1&like=add");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.body, "Error");
  // A well-formed identifier without a player is 404, while a direction other than add or rem is
  // 400.
  EXPECT_EQ(s.Post("PostLikeFW.php", like + "up").status, 400);
  EXPECT_EQ(likes(), "1");
}

TEST_P(ServerProtocol, DailySetsChangeWithTheDay) {
  TestServer& s = Start();
  // Loaded from the same pool the server uses, so the expected records follow the file's content
  // and need no change when the sets are edited.
  const DailySets pool = DailySets::Load(s.settings().dailyPool);
  const Calendar calendar;
  s.clock().SetSeconds(kMonday + 100);
  const int64_t day = calendar.DayIndex(kMonday);
  const HttpReply mission = s.Post("GetMissions.php", "table=MissionsTamsel");
  const HttpReply challenge = s.Post("GetChallenge.php", "table=ChallengeTamsel");
  // The day number picks the set and the date text becomes part of the record, so both have to
  // move on together at midnight.
  EXPECT_EQ(mission.body, pool.MissionRecord(day, "20260302"));
  EXPECT_EQ(challenge.body, pool.ChallengeRecord(day, "20260302"));
  EXPECT_EQ(Columns(mission.body).size(), 6u);
  EXPECT_EQ(Columns(challenge.body).size(), 5u);

  // The same set all day, so a finished one is not offered again until tomorrow.
  s.clock().SetSeconds(kMonday + 86399);
  EXPECT_EQ(s.Post("GetMissions.php", "table=MissionsTamsel").body, mission.body);
  s.clock().SetSeconds(kMonday + 86400);
  const HttpReply tomorrow = s.Post("GetMissions.php", "table=MissionsTamsel");
  // One second after the previous read the day number is one higher and the date is the 3rd. The
  // inequality below also needs neighbouring days in the pool to differ.
  EXPECT_EQ(tomorrow.body, pool.MissionRecord(day + 1, "20260303"));
  EXPECT_NE(tomorrow.body, mission.body);
}

TEST_P(ServerProtocol, StoreLinkPackageAndPictures) {
  TestServer& s = Start();
  EXPECT_EQ(s.Post("ChangeLink.php", "index=0").body, "https://velvetrack.example.org/store");
  // This script refuses with an empty body, unlike the others' null or Error, so a game can't take
  // the answer for a link.
  const HttpReply unknown = s.Post("ChangeLink.php", "index=7");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.body, "");

  // Must equal the package bytes the test server hands out: the version below is their digest and
  // the download is compared with them directly.
  const std::string package = "track package bytes";
  EXPECT_EQ(s.Get("/Orbitpine/Quillrun/AssetBundles/GetVersion.php").body,
            "version: " + std::to_string(PackageVersionOf(package)));
  EXPECT_EQ(s.Get("/Orbitpine/Quillrun/AssetBundles/Android/terrainsdata").body, package);

  for (const char* code : {"001", "004", "007"}) {
    const HttpReply picture = s.Get(std::string("/Orbitpine/Quillrun/Avatars/") + code + ".jpg");
    EXPECT_EQ(picture.status, 200);
    // JPEG files begin with these three bytes, so this tells a real picture from an error page
    // sent with status 200.
    EXPECT_EQ(picture.body.substr(0, 3), "\xFF\xD8\xFF") << code;
  }
  EXPECT_EQ(s.Get("/Orbitpine/Quillrun/Avatars/008.jpg").status, 404);
  // A path that climbs out of the avatar folder is answered like a missing picture and does not
  // reach the store links.
  EXPECT_EQ(s.Get("/Orbitpine/Quillrun/Avatars/../store_links.json").status, 404);
  EXPECT_EQ(s.Get("/healthz").body, "ok");
}

TEST_P(ServerProtocol, ProfileFieldsFallBackToSafeValues) {
  // With a public address set, avatar links use it instead of the host the request came to, as the
  // first case's row shows.
  TestServer& s = Start([](Settings& settings) { settings.publicUrl = "https://play.example.org"; });
  struct Case {
    std::string name, avatar, country;
    int64_t score;
    std::string row;  // the row's name, avatar, best and country
  };
  // Names lose <, >, semicolons, commas and newlines, since some of these separate columns and
  // rows. Unknown avatars and countries become Null, as does an empty name. The weekly score
  // posted is 1 in all cases, so a best of -20 ends up as 1, and 99999999999 is cut to 2147483647.
  const Case cases[] = {
      {"<b>Eve</b>;\n,x", "https://elsewhere.example/Orbitpine/Quillrun/Avatars/002.jpg", "DE", 5,
       "bEve/bx;https://play.example.org/Orbitpine/Quillrun/Avatars/002.jpg;5;DE"},
      // Stored as text like any name; cut at 24 characters.
      {"Robert'); DROP TABLE players;--", "http://evil.example/pixel.gif", "usa", -20,
       "Robert') DROP TABLE play;Null;1;Null"},
      {"", "http://h/Orbitpine/Quillrun/Avatars/999.jpg", "Null", 99999999999, "Null;Null;2147483647;Null"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string device = "dev-" + std::to_string(i);
    Post(s, ScoreBody(device, c.name, c.score, 1, c.country, c.avatar));
    const auto rows = Lines(s.Post("GetScoreRankFW.php", Band(0, std::nullopt)).body);
    // Rows are sorted by best score and earlier cases stay on the board, so the row is found by
    // its record identifier, not by position.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.find(Record(device)) != std::string::npos; });
    ASSERT_NE(row, rows.end());
    const auto columns = Columns(*row);
    // Nine columns show that the semicolon in a posted name did not add one. It also guards the
    // indexes used on the next line.
    ASSERT_EQ(columns.size(), 9u) << *row;
    EXPECT_EQ(columns[0] + ";" + columns[1] + ";" + columns[2] + ";" + columns[8], c.row);
  }
}

TEST_P(ServerProtocol, HostileRequestsChangeNothing) {
  TestServer& s = Start();
  s.clock().SetSeconds(kMonday + 100);
  Post(s, ScoreBody("dev-a", "A", 100, 100));
  Post(s, ScoreBody("dev-b", "B", 200, 200, "VN"));
  ASSERT_EQ(s.Post("PostLikeFW.php", "table=useFerrowisp&id=" + Record("dev-a") + "&like=add").body, kDone);
  s.clock().SetSeconds(kMonday + 604800 + kFreezeDelaySeconds);
  // A record other than null means week 10's leaders are already frozen, so the snapshot holds
  // players, a like and a weekly record for the requests below to damage.
  ASSERT_NE(s.Post("GetToperFW.php", "table=WeeklyReward&myID=dev-a").body, "null");
  const std::string before = s.store().Dump();

  const std::string sql = Encode("'; DROP TABLE players; --");
  const std::string good = ScoreBody("dev-x", "X", 5, 5);
  // Cuts one field and the & after it out of a copy of the body. The = keeps score from matching
  // scoreWeek. The field must be present, since erase throws when find returned npos.
  const auto without = [](std::string body, const std::string& field) {
    const size_t at = body.find(field + "=");
    const size_t end = body.find('&', at);
    return body.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
  };
  struct Case {
    std::string script, body;
    int status;
    std::string reply;
  };
  // Most altered posts first drop the good field and then put the bad one in front, so the field
  // occurs once and its value is the only fault. Posts are refused with Error, reads with null,
  // and ChangeLink.php or an unknown script with an empty body.
  const Case cases[] = {
      // Score posts: table, identity and numbers are checked before anything is stored.
      {"PostScoreFW.php", "table=players&" + without(good, "table"), 400, "Error"},
      {"PostScoreFW.php", "table=useFerrowisp" + sql + "&" + without(good, "table"), 400, "Error"},
      {"PostScoreFW.php", without(good, "table"), 400, "Error"},
      {"PostScoreFW.php", "idUser=" + sql + "&" + without(good, "idUser"), 400, "Error"},
      {"PostScoreFW.php", "idUser=Null&" + without(good, "idUser"), 400, "Error"},
      {"PostScoreFW.php", without(good, "idUser"), 400, "Error"},
      {"PostScoreFW.php", "score=" + sql + "&" + without(good, "score"), 400, "Error"},
      {"PostScoreFW.php", "score=1e9&" + without(good, "score"), 400, "Error"},
      {"PostScoreFW.php", "score=12.5&" + without(good, "score"), 400, "Error"},
      {"PostScoreFW.php", "score=&" + without(good, "score"), 400, "Error"},
      {"PostScoreFW.php", "scoreWeek=0x10&" + without(good, "scoreWeek"), 400, "Error"},
      {"PostScoreFW.php", without(good, "scoreWeek"), 400, "Error"},
      {"PostScoreFW.php", without(good, "name"), 400, "Error"},
      {"PostScoreFW.php", without(good, "avatar"), 400, "Error"},
      {"PostScoreFW.php", without(good, "country"), 400, "Error"},
      {"PostScoreFW.php", good + "&score=9999", 400, "Error"},
      {"PostScoreFW.php", good + "&name=%zz", 400, "Error"},
      {"PostScoreFW.php", good + "&name=" + std::string(6000, 'a'), 413, "Error"},
      {"PostDCScoreFW.php", good, 400, "Error"},  // scoreWeek instead of scoreDoge
      // Board reads: "table" and "order" are fixed per script, numbers are strict.
      {"GetScoreFW.php", "table=players&limit=15&order=ScoreWeek", 400, "null"},
      {"GetScoreFW.php", "table=useFerrowisp&limit=15&order=ScoreWeek" + sql, 400, "null"},
      {"GetScoreFW.php", "table=useFerrowisp&limit=15&order=Score", 400, "null"},
      {"GetScoreFW.php", "table=useFerrowisp&limit=15&order=ScoreWeek&x=" + std::string(6000, 'a'), 413, "null"},
      {"GetScoreFW.php", "table=useFerrowisp&limit=15&order=name", 400, "null"},
      {"GetScoreFW.php", "table=useFerrowisp&limit=15" + sql + "&order=ScoreWeek", 400, "null"},
      {"GetScoreFW.php", "table=useFerrowisp&order=ScoreWeek", 400, "null"},
      {"GetScoreCountryFW.php", "table=useFerrowisp&limit=15&country=VN" + sql + "&order=ScoreWeek", 400, "null"},
      {"GetScoreCountryFW.php", "table=useFerrowisp&limit=15&country=vn&order=ScoreWeek", 400, "null"},
      {"GetScoreCountryFW.php", "table=useFerrowisp&limit=15&order=ScoreWeek", 400, "null"},
      {"GetDCScoreFW.php", "table=useFerrowisp&limit=15&order=ScoreWeek", 400, "null"},
      {"GetScoreRankFW.php", "table=useFerrowisp&limit=15&order=Score&minScore=" + sql, 400, "null"},
      {"GetScoreRankFW.php", "table=useFerrowisp&limit=15&order=Score&minScore=1&maxScore=x", 400, "null"},
      {"GetScoreRankFW.php", "table=useFerrowisp&limit=15&order=Score", 400, "null"},
      // Likes and the weekly record.
      {"PostLikeFW.php", "table=useFerrowisp&id=" + sql + "&like=add", 400, "Error"},
      {"PostLikeFW.php", "table=useFerrowisp&id=AAAAAAAAAAAA&like=add", 404, "Error"},
      {"PostLikeFW.php", "table=players&id=" + Record("dev-a") + "&like=add", 400, "Error"},
      {"PostLikeFW.php", "table=useFerrowisp&id=" + Record("dev-a"), 400, "Error"},
      {"PostToperFW.php", "table=WeeklyReward&week=10&sttoper=1,1,1" + sql, 400, "Error"},
      {"PostToperFW.php", "table=WeeklyReward&idtoper=" + sql, 400, "Error"},
      {"PostToperFW.php", "table=WeeklyReward&idtoper=a,b", 400, "Error"},
      {"PostToperFW.php", "table=" + sql + "&idtoper=-1,-1,-1", 400, "Error"},
      {"GetToperFW.php", "table=WeeklyReward&myID=" + sql, 400, "null"},
      {"GetToperFW.php", "table=WeeklyReward", 400, "null"},
      {"GetToperFW.php", "table=Players&myID=dev-a", 400, "null"},
      // Daily sets and the store link.
      {"GetMissions.php", "table=ChallengeTamsel", 400, "null"},
      {"GetMissions.php", "", 400, "null"},
      {"GetChallenge.php", "table=" + sql, 400, "null"},
      {"ChangeLink.php", "index=0" + sql, 400, ""},
      {"ChangeLink.php", "", 400, ""},
      {"DropTables.php", "table=useFerrowisp", 404, ""},
  };
  for (const Case& c : cases) {
    const HttpReply reply = s.Post(c.script, c.body);
    // Two of the bodies hold 6000 filler letters, so failure messages show only the first 200
    // characters.
    EXPECT_EQ(reply.status, c.status) << c.script << " " << c.body.substr(0, 200);
    EXPECT_EQ(reply.body, c.reply) << c.script << " " << c.body.substr(0, 200);
  }
  // One comparison after the whole table is enough to show that none of the requests left a trace,
  // though it doesn't tell which one did if it fails.
  EXPECT_EQ(s.store().Dump(), before);
}

TEST_P(ServerProtocol, RateLimitedRequestsChangeNothing) {
  if (database_->behindNginx()) {
    GTEST_SKIP() << "each server counts the requests it serves, and nginx shares them out between two";
  }
  {
    // One request a second with a burst of two, as the steps below show: two posts pass at once,
    // the third is refused, and one more passes a second later. The test's clock stands still in
    // between, so nothing refills early.
    TestServer& s = Start([](Settings& settings) { settings.perDevice = {1, 2}; });
    Post(s, ScoreBody("dev-a", "A", 100, 100));
    Post(s, ScoreBody("dev-a", "A", 200, 200));
    const std::string before = s.store().Dump();
    const HttpReply limited = s.Post("PostScoreFW.php", ScoreBody("dev-a", "A", 300, 300));
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body, "Busy");
    EXPECT_EQ(s.Post("GetToperFW.php", "table=WeeklyReward&myID=dev-a").body, "null");
    // The refused 300 must not be stored, nor may the refusal itself write anything.
    EXPECT_EQ(s.store().Dump(), before);
    Post(s, ScoreBody("dev-b", "B", 100, 100));  // another device is not held back
    s.clock().AdvanceMillis(1000);
    Post(s, ScoreBody("dev-a", "A", 300, 300));
  }
  {
    // Now the limit counts by address, with a burst of three. Start has ended the first server,
    // which is why its reference lives in a block of its own.
    TestServer& s = Start([](Settings& settings) { settings.perAddress = {1, 3}; });
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.Post("GetScoreFW.php", kWorld).status, 200);
    const HttpReply limited = s.Post("GetScoreFW.php", kWorld);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body, "null");
    const std::string before = s.store().Dump();
    // A new device is refused as well, because the address has used up its share. Each script
    // keeps its own form of refusal: Busy for posts, null for boards, nothing for the link.
    EXPECT_EQ(s.Post("PostScoreFW.php", ScoreBody("dev-c", "C", 1, 1)).body, "Busy");
    EXPECT_EQ(s.Post("ChangeLink.php", "index=0").body, "");
    EXPECT_EQ(s.store().Dump(), before);
  }
}

TEST_P(ServerProtocol, EverythingSurvivesARestart) {
  std::string board, record;
  {
    TestServer& s = Start();
    Post(s, ScoreBody("dev-a", "A", 100, 90));
    ASSERT_EQ(s.Post("PostLikeFW.php", "table=useFerrowisp&id=" + Record("dev-a") + "&like=add").body, kDone);
    board = s.Post("GetScoreFW.php", kWorld).body;
    record = Record("dev-a");
  }
  TestServer& s = Start();
  // The whole body is compared, seconds left included, so both servers have to start at the same
  // time on the test's clock.
  EXPECT_EQ(s.Post("GetScoreFW.php", kWorld).body, board);
  // Posting again must find the stored player. If the restart had lost the link between device and
  // record, a new identifier would be handed out here.
  Post(s, ScoreBody("dev-a", "A", 100, 95));
  EXPECT_EQ(Record("dev-a"), record);
}

TEST_P(ServerProtocol, AccessLogShowsNoDeviceIdentifiers) {
  const std::string log = (database_->folder() / "access.log").string();
  {
    TestServer& s = Start([&](Settings& settings) { settings.accessLog = log; });
    Post(s, ScoreBody("device-7f3a9c", "A", 100, 100));
    EXPECT_EQ(s.Post("GetToperFW.php", "table=WeeklyReward&myID=device-7f3a9c").body, "null");
    // A malformed limit, so that the log also gets a refused request with its reason.
    EXPECT_EQ(s.Post("GetScoreFW.php", "table=useFerrowisp&limit=x&order=ScoreWeek").status, 400);
    server_.reset();  // flushes the log
  }
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Three requests, three lines: a refused request is logged like the others.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
  EXPECT_EQ(text.find("device-7f3a9c"), std::string::npos) << text;
  // Both requests that carried the device are tagged with the same digest instead.
  const std::string tag = "dev=" + AccessLog::DeviceTag("device-7f3a9c");
  const size_t first = text.find(tag);
  ASSERT_NE(first, std::string::npos) << text;
  // Searching from first + 1 demands a second occurrence. The ASSERT before it matters: npos + 1
  // wraps to 0, and the search would start over from the beginning.
  EXPECT_NE(text.find(tag, first + 1), std::string::npos) << text;
  // 400 is the status and 4 the length of the body, null.
  EXPECT_NE(text.find("\"/Orbitpine/Quillrun/GetScoreFW.php\" 400 4"), std::string::npos) << text;
  EXPECT_NE(text.find("note=\"bad limit\""), std::string::npos) << text;
}

// The whole suite runs once per back end. The one behind nginx skips the rate limit test, because
// its two servers count separately.
INSTANTIATE_TEST_SUITE_P(server, ServerProtocol,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres, Backend::PostgresBehindNginx),
                         [](const auto& info) { return testing::BackendName(info.param); });

}  // namespace
}  // namespace vt::server
