// The web service's replies as the game reads them: board rows, names and addresses, the
// week's leaders and the rivals, the weekly reward record, and the forms the game sends (the
// daily mission and challenge records: tests/progression/daily_records_test.cpp).

#include "core/saved_keys.h"
#include "engine/device/device.h"
#include "online/avatar_loader.h"
#include "online/board_rows.h"
#include "online/reply_text.h"
#include "online/service_forms.h"
#include "online/week_leaders.h"
#include "online/week_reward.h"
#include "tests/core/core_fixture.h"

namespace vt::test {
namespace {

// The nine columns are name, avatar, best, score, week, seconds left, record, likes and country.
// Other tests reuse this row as the sound one.
const char* kRow = "Ann;http://h/Orbitpine/Quillrun/Avatars/002.jpg;900;700;10;3600;rec1;4;FR";

TEST(BoardRowsTest, ARowIsReadColumnByColumn) {
  const auto rows = ParseBoardRows(std::string(kRow) + "\n\n");
  ASSERT_EQ(rows.size(), 1u);
  const BoardRow& r = rows[0];
  EXPECT_EQ(r.name, "Ann");
  EXPECT_EQ(r.avatar, "http://h/Orbitpine/Quillrun/Avatars/002.jpg");
  EXPECT_EQ(r.best, 900);
  EXPECT_EQ(r.score, 700);
  EXPECT_EQ(r.week, 10);
  EXPECT_EQ(r.secondsLeft, 3600);
  EXPECT_EQ(r.record, "rec1");
  EXPECT_EQ(r.likes, 4);
  EXPECT_EQ(r.country, "FR");
}

TEST(BoardRowsTest, RowsThatAreNotNineValidColumnsAreSkipped) {
  const struct {
    const char* name;
    const char* line;
  } bad[] = {
      {"eight columns", "Ann;Null;900;700;10;3600;rec1;4"},
      {"one column", "garbage"},
      {"score not a number", "Ann;Null;900;7x0;10;3600;rec1;4;FR"},
      {"negative score", "Ann;Null;900;-5;10;3600;rec1;4;FR"},
      {"empty best", "Ann;Null;;700;10;3600;rec1;4;FR"},
      {"week out of range", "Ann;Null;900;700;99;3600;rec1;4;FR"},
      {"empty record", "Ann;Null;900;700;10;3600;;4;FR"},
      {"record with a separator", "Ann;Null;900;700;10;3600;re,c;4;FR"},
      {"likes not a number", "Ann;Null;900;700;10;3600;rec1;many;FR"},
  };
  for (const auto& c : bad) {
    // The sound row follows the bad one, so a single result shows both that the bad line was
    // dropped and that reading went on after it.
    const auto rows = ParseBoardRows(std::string(c.line) + "\n" + kRow);
    ASSERT_EQ(rows.size(), 1u) << c.name;
    EXPECT_EQ(rows[0].record, "rec1") << c.name;
  }
  EXPECT_TRUE(ParseBoardRows("null").empty());
  EXPECT_TRUE(ParseBoardRows("").empty());
  EXPECT_TRUE(ParseBoardRows("\n\n").empty());
}

TEST(BoardRowsTest, NamesAreDrawnAsPlainTextAndAddressesMustBeWebAddresses) {
  // Bad text does not cost the row its place, unlike a bad number. The angle brackets are removed
  // from the name, so no markup is left to interpret, while the address and the country fall back
  // to Null.
  const auto rows = ParseBoardRows("<color=red>Eve</color>;javascript:x;1;1;1;1;r2;0;zz\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "color=redEve/color");
  EXPECT_EQ(rows[0].avatar, "Null");
  EXPECT_EQ(rows[0].country, "Null");
}

TEST(ReplyTextTest, PlainNames) {
  // Some literals are split in two because a hex escape takes in every hex digit that follows:
  // \x7f written together with del would swallow the d and the e. The cases also cover a cut-off
  // UTF-8 sequence and U+0085, a control character that takes two bytes.
  const struct {
    std::string in, out;
  } cases[] = {
      {"Ann", "Ann"},
      {"<b>Bo</b>", "bBo/b"},
      {"  spaced  ", "spaced"},
      {"tab\tand\x7f" "del", "tabanddel"},
      {"", "Null"},
      {"<>", "Null"},
      {std::string(40, 'x'), std::string(kMaxNameLength, 'x')},
      // Characters, not bytes, are counted; a cut never splits one.
      {"\xc3\xa9" + std::string(30, 'e'), "\xc3\xa9" + std::string(kMaxNameLength - 1, 'e')},
      {"bad\xff\xfe" "byte", "badbyte"},
      {"half\xc3", "half"},
      {"c1\xc2\x85x", "c1x"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainName(c.in), c.out) << c.in;
}

TEST(ReplyTextTest, WebAddressesAndNumbers) {
  for (const char* good : {"http://a", "https://a.b/c?d=1", "http://127.0.0.1:8080/x"}) EXPECT_TRUE(IsWebAddress(good));
  for (const char* bad : {"", "Null", "file:///etc/passwd", "ftp://a", "http://", "http:///x", "https://a b",
                          "http://a\n", "javascript:alert(1)", "HTTP//a"})
    EXPECT_FALSE(IsWebAddress(bad)) << bad;
  EXPECT_EQ(ParseDecimal("-5", -10, 10), -5) << "the sign is read as a sign";
  // The whole text has to be a number within the limits, so a leading space, an exponent or a
  // trailing sign gives nullopt, and 11 fails only because the upper limit is 10.
  for (const char* bad : {"", "-", "5-", "1e3", " 5", "0x10", "11"}) EXPECT_EQ(ParseDecimal(bad, -10, 10), std::nullopt) << bad;
  EXPECT_TRUE(IsAcknowledged("Done"));
  for (const char* no : {"done", "Done\n", "Error", ""}) EXPECT_FALSE(IsAcknowledged(no));
}

class OnlineStateTest : public CoreTest {};

TEST_F(OnlineStateTest, TheLeaderNeedsTwoRowsAndTheRecordListsThreePlaces) {
  Modules.scoreTop = 5;
  // The record is still built from a single row, with -1 for the two empty places, but the
  // leader's fields in Modules are left as they were.
  EXPECT_EQ(ApplyLeaders(ParseBoardRows("A;Null;9;800;1;1;idA;0;US"), Modules), "idA,-1,-1");
  EXPECT_EQ(Modules.scoreTop, 5) << "one row is no leader";
  const auto rows = ParseBoardRows("A;http://h/a.jpg;9;800;1;1;idA;0;US\nB;Null;9;700;1;1;idB;0;DE\n"
                                   "C;Null;9;600;1;1;idC;0;DE\nD;Null;9;500;1;1;idD;0;DE");
  EXPECT_EQ(ApplyLeaders(rows, Modules), "idA,idB,idC");
  EXPECT_EQ(Modules.scoreTop, 800);
  EXPECT_EQ(Modules.linkIconTop, "http://h/a.jpg");
  EXPECT_EQ(Modules.codeCountryTop, "US");
}

TEST_F(OnlineStateTest, RivalsReachTheBestScoreAndUnequalListsCountTheShortest) {
  Modules.totalScore = 700;
  FillRivals(ParseBoardRows("A;Null;9;800;1;1;a;0;US\nB;Null;9;700;1;1;b;0;US\nC;Null;9;699;1;1;c;0;US"), Modules);
  EXPECT_EQ(Modules.fbNameEnemy, (std::vector<std::string>{"A", "B"})) << "a score equal to the best is a rival";
  EXPECT_EQ(Modules.fbHighScore, (std::vector<float>{800, 700}));
  EXPECT_EQ(Modules.fbAvatarEnemy, (std::vector<std::string>{"Null", "Null"}));
  // The lists now have 2, 2 and 1 entries. Counting the shortest keeps an index below RivalCount
  // valid in all of them.
  Modules.fbAvatarEnemy.pop_back();
  EXPECT_EQ(RivalCount(Modules), 1u);
}

// Week 12's leaders: "me" holds places 1 and 3.
const char* kReward = "12;me,other,me;0,0,0;me\n";

TEST_F(OnlineStateTest, TheWeeklyRewardClaimsOnePlaceOnceAndSurvivesARestart) {
  Modules.LoadDataSave();
  // The player holds places 1 and 3 and both are unpaid, but one call claims only the first. The
  // result is the new set of flags to report.
  EXPECT_EQ(ApplyWeekReward(kReward, Modules), "1,0,0");
  EXPECT_EQ(Modules.typeWeekReward, 1);
  EXPECT_EQ(Modules.lastWeek, "12");
  EXPECT_EQ(Modules.idGetReward, "me,other,me");
  EXPECT_EQ(Modules.myIDDB, "me");

  // The report never arrived: the service still says unpaid, and the claim is not paid again.
  Restart();
  EXPECT_EQ(Modules.typeWeekReward, 1);
  // The saved claim is merged into the service's 0,0,0, which gives 1,0,0 again. Place 3 is not
  // claimed yet because typeWeekReward still holds 1, a reward waiting to be shown.
  EXPECT_EQ(ApplyWeekReward(kReward, Modules), "1,0,0") << "the report is sent again";
  EXPECT_EQ(Modules.typeWeekReward, 1);

  // Announced and paid: the next place is claimed, place 1 stays paid.
  Modules.typeWeekReward = 0;
  // Clearing typeWeekReward made room for the next claim. The reply still says 0,0,0, so place 1
  // counts as paid only through the record kept on this side.
  EXPECT_EQ(ApplyWeekReward(kReward, Modules), "1,0,1");
  EXPECT_EQ(Modules.typeWeekReward, 3);
  Modules.typeWeekReward = 0;
  EXPECT_EQ(ApplyWeekReward("12;me,other,me;1,0,1;me", Modules), std::nullopt) << "the service agrees: nothing to send";
  EXPECT_EQ(Modules.typeWeekReward, 0);

  // A new week starts from the service's flags.
  EXPECT_EQ(ApplyWeekReward("13;x,me,y;0,0,0;me", Modules), "0,1,0");
  EXPECT_EQ(Modules.typeWeekReward, 2);
}

TEST_F(OnlineStateTest, AWeeklyRewardReplyThatIsNotOneRecordChangesNothing) {
  Modules.LoadDataSave();
  // In order: two texts without a record, two places instead of three, a flag of 2, a week that is
  // not a number, a missing last field, an identifier with a space, and two records in one reply.
  const std::string bad[] = {"null", "", "12;me,other;0,0;me", "12;me,other,me;0,2,0;me", "x;me,other,me;0,0,0;me",
                             "12;me,other,me;0,0,0", "12;m e,other,me;0,0,0;m e", std::string(kReward) + kReward};
  for (const std::string& reply : bad) {
    EXPECT_EQ(ApplyWeekReward(reply, Modules), std::nullopt) << reply;
    EXPECT_EQ(Modules.typeWeekReward, 0) << reply;
    EXPECT_EQ(Modules.lastWeek, "-1") << reply;
  }
  // This reply is well formed, but -1 marks both an empty place and a player without a record, so
  // the equal texts must not be taken for a win.
  EXPECT_EQ(ApplyWeekReward("12;-1,-1,-1;1,1,1;-1", Modules), std::nullopt) << "no leaders, no record of the player";
  EXPECT_EQ(Modules.typeWeekReward, 0);
}

TEST_F(OnlineStateTest, TheScorePostNamesThePlayerByTheDerivedIdentifier) {
  Modules.SetServerHost("http://svc:1");
  device::SetUniqueIdentifierOverride("");
  Modules.fbName = "Ann";
  Modules.fbLinkAvatar = "";
  // The halves show the rounding in the form: 1234.5 becomes 1234 and 99.5 becomes 100, each going
  // to the even neighbour.
  Modules.totalScore = 1234.5f;
  Modules.totalScoreWeek = 99.5f;
  Modules.totalScoreDoge = 7;
  SaveLoadData::SaveData("CodeCountry", "FR", true);
  const ServiceForm post = ScorePostForm(false);
  EXPECT_EQ(post.url, "http://svc:1/Orbitpine/Quillrun/PostScoreFW.php");
  const std::string id = device::UniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  // Fields are compared as an ordered list, so their order matters as well as their values. The
  // empty avatar link is sent as Null.
  EXPECT_EQ(post.fields, (HttpRequest::Fields{{"table", "useFerrowisp"}, {"idUser", id}, {"name", "Ann"},
                                              {"avatar", "Null"}, {"score", "1234"}, {"scoreWeek", "100"},
                                              {"country", "FR"}, {"win", "0"}, {"lose", "0"}, {"fail", "0"}}));
  // The dogecoin form puts scoreDoge at index 5, where the normal form has scoreWeek.
  EXPECT_EQ(ScorePostForm(true).fields[5], (std::pair<std::string, std::string>{"scoreDoge", "7"}));
  EXPECT_EQ(BoardForm(Board::diamond).fields,
            (HttpRequest::Fields{{"table", "useFerrowisp"}, {"limit", "15"}, {"order", "Score"},
                                 {"minScore", "1000000"}, {"maxScore", "10000000"}}));
  EXPECT_EQ(BoardForm(Board::country).fields[2], (std::pair<std::string, std::string>{"country", "FR"}));
  EXPECT_EQ(BoardForm(Board::top3).fields[1], (std::pair<std::string, std::string>{"limit", "3"}));
  // Empty arguments are left out of the form instead of being sent as empty fields, so reporting
  // the leaders sends no week and no flags.
  EXPECT_EQ(TopperForm("", "a,b,-1", "").fields,
            (HttpRequest::Fields{{"table", "WeeklyReward"}, {"idtoper", "a,b,-1"}}));
}

TEST_F(OnlineStateTest, OnlyTheServicesOwnAvatarPicturesAreFetched) {
  Modules.SetServerHost("http://svc:1");
  EXPECT_TRUE(IsOwnAvatarAddress("http://svc:1/Orbitpine/Quillrun/Avatars/001.jpg"));
  // An address must be the service's folder followed by one plain picture name. Port 10 is listed
  // because its text begins with that of port 1, so comparing only the start of the host would
  // accept it.
  for (const char* other :
       {"http://evil/Orbitpine/Quillrun/Avatars/001.jpg", "http://svc:1/Orbitpine/Quillrun/Avatars/../x.jpg",
        "http://svc:1/Orbitpine/Quillrun/Avatars/", "http://svc:1/Orbitpine/Quillrun/Avatars/a/b.jpg",
        "http://svc:1/Orbitpine/Quillrun/Avatars/001.jpg?x", "http://svc:10/Orbitpine/Quillrun/Avatars/001.jpg",
        "http://svc:1/Orbitpine/Quillrun/Avatars/001.exe", "Null"})
    EXPECT_FALSE(IsOwnAvatarAddress(other)) << other;
}

TEST(AvatarSpriteTest, TheLowerLeftCornerAtMost128ASide) {
  auto big = std::make_shared<Texture>(300, 200);
  const auto sprite = AvatarSprite(big);
  ASSERT_NE(sprite, nullptr);
  // y is counted from the top, so the lowest 128 of 200 rows start at 200 - 128 = 72. A picture
  // smaller than 128 on both sides keeps its full size.
  EXPECT_EQ(sprite->rect, (Rect{0, 72, 128, 128}));
  EXPECT_EQ(AvatarSprite(std::make_shared<Texture>(64, 32))->rect, (Rect{0, 0, 64, 32}));
  EXPECT_EQ(AvatarSprite(nullptr), nullptr);
}

}  // namespace
}  // namespace vt::test
