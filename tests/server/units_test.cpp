// The pure parts of the server: calendar, form readers, the daily pool, the rate limiter and
// where a request ends.

#include <gtest/gtest.h>

#include "server/calendar.h"
#include "server/client_address.h"
#include "server/daily_sets.h"
#include "server/form.h"
#include "server/rate_limiter.h"
#include "server/request_framing.h"
#include "server/settings.h"
#include "tests/server/test_support.h"

namespace vt::server {
namespace {

using testing::kMonday;

// WeekIndex runs on without a break while WeekLabel falls from 53 back to 1 at the turn of the
// year, so weeks are told apart by index. In the Tuesday case, 604800 - 93784 leaves 511016
// seconds.
TEST(server_calendar, WeeksBeginOnMondayAndCarryTheIsoWeekNumber) {
  const Calendar calendar;
  struct Case {
    int64_t at;
    int label;
    int64_t secondsLeft;
  };
  const Case cases[] = {
      {kMonday, 10, 604800},           // the first second of a week: a full week left
      {kMonday - 1, 9, 1},             // the last second of the week before
      {kMonday + 93784, 10, 511016},   // Tuesday 02:03:04
      {1798416000, 53, 604800},        // Monday 2026-12-28: 2026 has 53 ISO weeks
      {1799020800, 1, 604800},         // Monday 2027-01-04
      {1798934399, 53, 86401},         // Saturday 2027-01-02 23:59:59 still belongs to week 53
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    const int64_t week = calendar.WeekIndex(c.at);
    EXPECT_EQ(calendar.WeekLabel(week), c.label);
    EXPECT_EQ(calendar.SecondsLeft(c.at), c.secondsLeft);
    EXPECT_LE(calendar.WeekBegin(week), c.at);
    EXPECT_GT(calendar.WeekBegin(week + 1), c.at);
  }
  EXPECT_EQ(calendar.DayStamp(calendar.DayIndex(kMonday + 86399)), "20260302");
  EXPECT_EQ(calendar.DayStamp(calendar.DayIndex(kMonday + 86400)), "20260303");
}

TEST(server_calendar, WeekStartIsASetting) {
  const auto start = ParseWeekStart("sun 18:30");
  ASSERT_TRUE(start);
  const Calendar calendar(*start);
  // Sunday 2026-03-01 18:30 UTC opens the week; its days turn at 18:30 too.
  const int64_t opening = kMonday - 5 * 3600 - 30 * 60;
  EXPECT_EQ(calendar.WeekIndex(opening), calendar.WeekIndex(opening - 1) + 1);
  EXPECT_EQ(calendar.SecondsLeft(opening), 604800);
  // ISO puts this Sunday evening in week 9. The label is 10 all the same, the number of the Monday
  // that follows 5.5 hours later, whereas the day stamp keeps the date on which the day opened.
  EXPECT_EQ(calendar.WeekLabel(calendar.WeekIndex(opening)), 10);
  EXPECT_EQ(calendar.DayIndex(opening), calendar.DayIndex(opening - 1) + 1);
  EXPECT_EQ(calendar.DayStamp(calendar.DayIndex(opening)), "20260301");

  // The weekday is three letters, in either case as sun above shows, and the hour takes two digits
  // up to 23.
  for (const char* bad : {"", "Mon", "Mon 24:00", "Mon 12:60", "Xyz 00:00", "Mon 0:00", "Monday 00:00"}) {
    EXPECT_FALSE(ParseWeekStart(bad)) << bad;
  }
}

TEST(server_form, DecodesBodiesStrictly) {
  // A field without an equals sign gets an empty value, and the empty piece between two ampersands
  // is passed over. Get returns a pointer, so an absent field (null) differs from an empty one.
  const auto form = Form::Parse("table=useFerrowisp&name=Ann+Lee%21&empty=&flag&&country=US");
  ASSERT_TRUE(form);
  EXPECT_EQ(*form->Get("table"), "useFerrowisp");
  EXPECT_EQ(*form->Get("name"), "Ann Lee!");
  EXPECT_EQ(*form->Get("empty"), "");
  EXPECT_EQ(*form->Get("flag"), "");
  EXPECT_EQ(form->Get("missing"), nullptr);

  // A broken escape, a repeated name or an empty name refuses the whole body, so no caller has to
  // choose between two values of one field.
  for (const char* bad : {"a=%4", "a=%zz", "a=1&a=2", "%zz=1", "=value", "a=%"}) {
    EXPECT_FALSE(Form::Parse(bad)) << bad;
  }
  std::string many;
  // The names f0 to f39 all differ, so it is their number that is refused and not a repeat.
  for (int i = 0; i < 40; ++i) many += "f" + std::to_string(i) + "=1&";
  EXPECT_FALSE(Form::Parse(many));
}

TEST(server_form, IntegersAreDecimalOnly) {
  EXPECT_EQ(ParseInteger("0"), 0);
  EXPECT_EQ(ParseInteger("007"), 7);
  EXPECT_EQ(ParseInteger("-15"), -15);
  // Overflow saturates instead of failing: twenty nines become INT64_MAX, which ClampScore lowers
  // to 2147483647, the top of a 32-bit int.
  EXPECT_EQ(ParseInteger("99999999999999999999"), INT64_MAX);
  for (const char* bad : {"", "-", "+5", " 5", "5 ", "1e3", "12.5", "0x10", "5;", "١"}) {
    EXPECT_FALSE(ParseInteger(bad)) << bad;
  }
  EXPECT_EQ(ClampScore(-3), 0);
  EXPECT_EQ(ClampScore(INT64_MAX), 2147483647);
}

TEST(server_form, NamesLoseWhatRowsAndRichTextWouldRead) {
  struct Case {
    std::string in, out;
  };
  // Trimming and the length limit apply to what is left after unwanted characters are gone. So
  // space, U+200B, space, Ann ends as Ann without a leading space, and two U+200B before the final
  // y use up none of kMaxNameLength. The limit counts code points: the Japanese name is cut after
  // 24 of them, which are 72 bytes. A name with nothing left becomes Null.
  const Case cases[] = {
      {"Ann", "Ann"},
      {"  Ann Lee  ", "Ann Lee"},
      {"<color=red>Ann</color>", "color=redAnn/color"},
      {"a;b,c\nd\re\tf", "abcdef"},
      {std::string("nul\0l", 5), "null"},
      {"line\xE2\x80\xA8sep", "linesep"},            // U+2028
      {"Trần Thị Ngọc", "Trần Thị Ngọc"},             // kept, counted in code points
      {"bad\xC3\x28utf8\xFF", "bad(utf8"},            // invalid sequences dropped
      {"", "Null"},
      {";;;", "Null"},
      // Bidi controls and invisible characters: a reversed row, a blank name, a copy of another name.
      {"Ann\u202Eeel", "Anneel"},
      {"\u2067Ann\u2069\u200E\u200F\u061C", "Ann"},
      {"A\u200Bn\u200Cn\u200D\u2060\uFEFF\u00AD", "Ann"},
      {"\u200B \uFEFF\u3164\U000E0041", "Null"},
      {" \u200B Ann", "Ann"},
      {std::string(kMaxNameLength - 1, 'x') + "\u200B\u200By", std::string(kMaxNameLength - 1, 'x') + "y"},
      {std::string(40, 'x'), std::string(kMaxNameLength, 'x')},
      {"日本語の名前がとても長い場合はここで切られますよね本当に", "日本語の名前がとても長い場合はここで切られますよ"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanName(c.in), c.out) << c.in;
}

TEST(server_client_address, OnlyTheProxysOwnEntryCountsAndOnlyWhenItIsAnAddress) {
  const std::string peer = "10.0.0.9";
  struct Case {
    std::string forwarded, client;
  };
  // Only the text after the last comma is used, stripped of spaces and tabs, and it must be a bare
  // IPv4 or IPv6 address: a port, brackets or a zone leads back to the peer. An empty last entry
  // also yields the peer and not the entry before it.
  const Case cases[] = {
      {"203.0.113.7", "203.0.113.7"},
      {"1.1.1.1, 203.0.113.7", "203.0.113.7"},   // the client's own entries prove nothing
      {"203.0.113.7 ,\t2001:db8::1 ", "2001:db8::1"},
      {"::ffff:192.0.2.1", "::ffff:192.0.2.1"},
      {"", peer},
      {"203.0.113.7, ", peer},
      {"203.0.113.7:443", peer},
      {"[2001:db8::1]", peer},
      {"fe80::1%eth0", peer},
      {"999.1.1.1", peer},
      {"unknown", peer},
      {"1.2.3.4\x1b[2J\x1b[31m", peer},            // escape sequences for whoever reads the log
      {"1.2.3.4\n2026-01-01 forged line", peer},
      {std::string(300, '1'), peer},
  };
  for (const Case& c : cases) EXPECT_EQ(ClientAddress(c.forwarded, peer, true), c.client) << c.forwarded;
  // With the last argument false even a valid header is ignored: where no proxy writes it, a
  // client could choose its own address.
  EXPECT_EQ(ClientAddress("203.0.113.7", peer, false), peer);
}

TEST(server_form, AvatarAddressesMustPointAtOurPictures) {
  const std::set<std::string, std::less<>> files = {"001.jpg", "002.jpg"};
  const std::string path = "/Orbitpine/Quillrun/Avatars/";
  EXPECT_EQ(AvatarFile("http://play.example.org/Orbitpine/Quillrun/Avatars/001.jpg", path, files), "001.jpg");
  EXPECT_EQ(AvatarFile("https://10.0.0.5:8080/Orbitpine/Quillrun/Avatars/002.jpg", path, files), "002.jpg");
  // The host is not compared, as the two matches above show; what must fit is the scheme, the
  // exact folder and a name from files. Nothing is decoded or normalised: %30%30%31.jpg spells
  // 001.jpg and is still refused.
  for (const char* bad : {"Null", "", "http://evil.example/tracker.gif", "http://h/Orbitpine/Quillrun/Avatars/003.jpg",
                          "http://h/Orbitpine/Quillrun/Avatars/../Avatars/001.jpg",
                          "http://h/Orbitpine/Quillrun/Avatars/001.jpg?x=1", "ftp://h/Orbitpine/Quillrun/Avatars/001.jpg",
                          "http://h;x/Orbitpine/Quillrun/Avatars/001.jpg", "/Orbitpine/Quillrun/Avatars/001.jpg",
                          "http://h/Orbitpine/Quillrun/Avatars/%30%30%31.jpg"}) {
    EXPECT_FALSE(AvatarFile(bad, path, files)) << bad;
  }
}

TEST(server_form, IdentifiersAndCountries) {
  EXPECT_TRUE(IsCountryCode("VN"));
  EXPECT_TRUE(IsCountryCode("Null"));
  for (const char* bad : {"", "vn", "V", "VNM", "null", "V1", "U'"}) EXPECT_FALSE(IsCountryCode(bad)) << bad;
  EXPECT_TRUE(IsDeviceId("a1B2-c3_d4.e5:f6"));
  EXPECT_FALSE(IsDeviceId(""));
  EXPECT_FALSE(IsDeviceId("x' OR '1'='1"));
  EXPECT_FALSE(IsDeviceId(std::string(129, 'a')));
  EXPECT_TRUE(IsRecordId(NewRecordId()));
  EXPECT_FALSE(IsRecordId("-1"));
}

TEST(server_daily, ShippedPoolIsValidForTheGame) {
  const DailySets sets = DailySets::Load(testing::ServerFilesDir() / "daily_pool.json");
  // With a single entry, two days running would have to repeat and the comparisons at the end of
  // the loop would fail.
  ASSERT_GT(sets.MissionCount(), 1u);
  ASSERT_GT(sets.ChallengeCount(), 1u);
  const Calendar calendar;
  std::string lastMission, lastChallenge;
  for (int64_t day = 0; day < 60; ++day) {
    const std::string stamp = calendar.DayStamp(day);
    const std::string mission = sets.MissionRecord(day, stamp);
    const std::string challenge = sets.ChallengeRecord(day, stamp);
    // The game splits on ";" and keeps the records in a store that holds only letters, digits and
    // ";", "-", ".", ",", "/".
    for (const std::string& record : {mission, challenge}) {
      for (char c : record) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || std::strchr(";-.,/", c)) << record;
    }
    EXPECT_EQ(std::count(mission.begin(), mission.end(), ';'), 5) << mission;
    EXPECT_EQ(std::count(challenge.begin(), challenge.end(), ';'), 4) << challenge;
    // The eight-digit stamp and its semicolon fill the first 9 characters. The comparisons below
    // start at 9, since the date alone would make two records differ.
    EXPECT_EQ(mission.substr(0, 9), stamp + ";");
    // Another entry every day, so yesterday's finished set is never the only thing on offer.
    EXPECT_NE(mission.substr(9), lastMission);
    EXPECT_NE(challenge.substr(9), lastChallenge);
    lastMission = mission.substr(9);
    lastChallenge = challenge.substr(9);
  }
}

TEST(server_daily, PickServesEveryEntryOncePerRoundWithoutRepeats) {
  for (size_t size : {1u, 2u, 3u, 7u, 10u}) {
    size_t previous = SIZE_MAX;
    // Starts at negative days because % keeps the sign of its left side in C++, so a plain
    // remainder would fall out of range. Size 3 covers days -9 to 14.
    for (int64_t day = -3 * static_cast<int64_t>(size); day < 5 * static_cast<int64_t>(size); ++day) {
      const size_t pick = DailySets::Pick(size, day, 42);
      ASSERT_LT(pick, size);
      if (size > 1) {
        EXPECT_NE(pick, previous) << "size " << size << " day " << day;
      }
      previous = pick;
    }
    std::vector<int> seen(size, 0);
    // Covers one whole round that starts at a multiple of size: for size 7, days 35 to 41.
    for (int64_t day = 0; day < static_cast<int64_t>(size); ++day) ++seen[DailySets::Pick(size, day + 5 * size, 42)];
    for (int count : seen) EXPECT_EQ(count, 1) << "size " << size;
  }
}

TEST(server_daily, PoolMistakesNameTheEntry) {
  const std::string head = R"({"missionItemKinds": 5, "challengeLetters": "ABC", )";
  struct Case {
    std::string json, expected;
  };
  // The expected text shows which rule refused the pool. With 5 item kinds, item 5 is out of range
  // because counting starts at 0, while messages number entries from 1; max must exceed min, and
  // ids are unique across missions and challenges together. head leaves its brace open for the
  // case to close.
  const Case cases[] = {
      {"[]", "not a JSON object"},
      {R"({"challengeLetters": "A"})", "missionItemKinds"},
      {head + R"("missions": [{"id": "m1", "item": 5, "count": 1, "reward": 0, "amount": 1}]})", "mission 1: \"item\""},
      {head + R"("missions": [{"id": "m1", "item": 0, "count": 0, "reward": 0, "amount": 1}]})", "\"count\""},
      {head + R"("missions": [{"id": "m1", "item": 0, "count": 1, "reward": 7, "amount": 1}]})", "\"reward\""},
      {head + R"("missions": [{"id": "m;1", "item": 0, "count": 1, "reward": 0, "amount": 1}]})", "\"id\""},
      {head + R"("challenges": [{"id": "c1", "word": "ABD", "reward": 0, "min": 1, "max": 2}]})", "\"D\""},
      {head + R"("challenges": [{"id": "c1", "word": "AB", "reward": 0, "min": 5, "max": 5}]})", "\"max\""},
      {head + R"("challenges": [{"id": "c1", "word": "", "reward": 0, "min": 1, "max": 2}]})", "\"word\""},
      {head + R"("missions": [{"id": "x", "item": 0, "count": 1, "reward": 0, "amount": 1}],
                 "challenges": [{"id": "x", "word": "A", "reward": 0, "min": 1, "max": 2}]})", "used twice"},
  };
  for (const Case& c : cases) {
    try {
      DailySets::Parse(c.json);
      // Without this line, a faulty pool that parses would pass the test in silence.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const ConfigError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(server_rate_limiter, BurstThenRefill) {
  ManualClock clock(kMonday);
  // Two tokens a second with room for three. Time stands still until the test moves the clock, so
  // no refill slips in between calls: 500 ms give 2 x 0.5 = 1 token, and 60 s would give 120 but
  // are capped at 3. Keys have separate buckets, so b passes while a is empty.
  RateLimiter limiter({2, 3}, clock);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a"));
  EXPECT_FALSE(limiter.Allow("a"));
  EXPECT_TRUE(limiter.Allow("b"));
  clock.AdvanceMillis(500);  // one token back at 2 per second
  EXPECT_TRUE(limiter.Allow("a"));
  EXPECT_FALSE(limiter.Allow("a"));
  clock.AdvanceMillis(60000);  // never more than the burst
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a"));
  EXPECT_FALSE(limiter.Allow("a"));

  // An empty limit means no limit, not a limit of zero.
  RateLimiter off({}, clock);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(off.Allow("a"));
}

}  // namespace
}  // namespace vt::server

namespace vt::server {
namespace {

TEST(server_settings, ReadsOptionsAndReportsEveryMistake) {
  Settings s;
  // Options come as two arguments or joined by an equals sign. Brackets tell the colons of an IPv6
  // host from the one before the port and are dropped from listenHost. The database path follows
  // from --data-dir and the avatar folder from /opt/vt.
  const auto ok = ParseSettings({"--listen", "[::1]:9000", "--data-dir=/srv/vt", "--rate-device", "0",
                                 "--week-start", "Sun 18:00", "--public-url", "http://play.example.org/",
                                 "--request-deadline", "3", "--address-connections", "0"},
                                "/opt/vt", s);
  EXPECT_TRUE(ok.empty());
  EXPECT_EQ(s.listenHost, "::1");
  EXPECT_EQ(s.listenPort, 9000);
  EXPECT_EQ(s.database, "sqlite:/srv/vt/velvetrack.db");
  EXPECT_EQ(s.avatarDir, "/opt/vt/avatars");
  EXPECT_FALSE(s.perDevice.Enabled());
  EXPECT_EQ(s.weekStart.weekday, 6);
  EXPECT_EQ(s.publicUrl, "http://play.example.org");
  EXPECT_EQ(s.requestDeadline, std::chrono::seconds(3));
  // Zero is accepted here but is a mistake for --request-deadline and --threads below.
  EXPECT_EQ(s.connectionsPerAddress, 0);

  Settings bad;
  const auto problems = ParseSettings({"--listen", "8080", "--threads", "0", "--rate-address", "5", "--public-url",
                                       "play.example.org/x", "--request-deadline", "0", "--frobnicate", "--db-pool"},
                                      "/opt/vt", bad);
  // Parsing goes on after a mistake, so all seven are reported: the five refused values, the
  // unknown --frobnicate, and --db-pool with no value after it.
  EXPECT_EQ(problems.size(), 7u);
}

TEST(server_request_framing, ARequestEndsWithItsHeadersAndItsBody) {
  using State = RequestFrame::State;
  const std::string get = "GET /healthz HTTP/1.1\r\nHost: a\r\n\r\n";
  const std::string post = "POST /s HTTP/1.1\r\ncontent-length:  5 \r\n\r\n";
  const std::string chunked = "POST /s HTTP/1.1\r\nTransfer-Encoding: gzip, Chunked\r\n\r\n";
  struct Case {
    std::string bytes;
    State state;
    // Bytes from the start of the input that belong to this request, so a caller can cut them off
    // and keep the rest; 0 unless the state is Complete.
    size_t length;
    // True when the body exceeds the limit of 10 passed below; length then covers the head alone.
    // Content-Length 11 gives 40, the size of that head, and chunks of 6 + 6 = 12 are over at the
    // second size line, before its data arrives.
    bool bodyLeftUnread;
  };
  const Case cases[] = {
      {"GET /healthz HTTP/1.1\r\nHost: a\r\n", State::Incomplete, 0, false},
      {get, State::Complete, get.size(), false},
      {get + get, State::Complete, get.size(), false},  // the next request stays for later
      {post + "a=1", State::Incomplete, 0, false},
      {post + "a=1&b" + get, State::Complete, post.size() + 5, false},
      {"POST /s HTTP/1.1\r\nContent-Length: 11\r\n\r\n", State::Complete, 40, true},
      {chunked + "3;x=y\r\na=1\r\n0\r\n\r\n" + get, State::Complete, chunked.size() + 17, false},
      {chunked + "3\r\na=1\r\n0\r\nTrailer: t\r\n\r\n", State::Complete, chunked.size() + 25, false},
      {chunked + "3\r\na=1\r\n", State::Incomplete, 0, false},
      {chunked + "6\r\nabcdef\r\n6\r\n", State::Complete, chunked.size(), true},
      {chunked + "3\r\nabcd\r\n", State::Bad, 0, false},
      {chunked + "zz\r\n", State::Bad, 0, false},
      {"POST /s HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", State::Bad, 0, false},
      {"POST /s HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", State::Bad, 0, false},
      {"POST /s HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", State::Bad, 0, false},
      {"POST /s HTTP/1.1\r\nContent-Length: -1\r\n\r\n", State::Bad, 0, false},
      {"POST /s HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", State::Bad, 0, false},
      {"GET / HTTP/1.1\r\nX: " + std::string(kMaxRequestHead, 'a'), State::Bad, 0, false},
      {"GET / HTTP/1.1\r\nX: " + std::string(kMaxRequestHead, 'a') + "\r\n\r\n", State::Bad, 0, false},
  };
  for (const Case& c : cases) {
    // Cut to 120 characters because the last cases hold more than kMaxRequestHead bytes.
    SCOPED_TRACE(c.bytes.substr(0, 120));
    const RequestFrame frame = FrameRequest(c.bytes, 10);
    EXPECT_EQ(frame.state, c.state);
    EXPECT_EQ(frame.length, c.length);
    EXPECT_EQ(frame.bodyLeftUnread, c.bodyLeftUnread);
  }
}

}  // namespace
}  // namespace vt::server
