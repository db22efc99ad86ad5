// The run reset's conversation with the web service, against a local stand-in: failed score
// posts are posted again with backoff by one chain, the reads land in Modules once the post is
// through, a stalled service counts as failed, and a slow avatar never replaces a later one.

#include "core/saved_keys.h"
#include "engine/base/paths.h"
#include "engine/net/http.h"
#include "engine/render/screenshot.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "online/button_like.h"
#include "online/load_list_enemy.h"
#include "online/read_board.h"
#include "tests/core/core_fixture.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

namespace vt::test {
namespace {

const std::string kScripts = "/Orbitpine/Quillrun/";

// Gives the bytes of a square PNG by writing it into dir, which must exist, and reading it back.
// The side is in the file name, so two sizes do not overwrite each other, and it later tells the
// tests which picture arrived.
std::string Png(const std::filesystem::path& dir, int side) {
  const std::filesystem::path file = dir / ("avatar-" + std::to_string(side) + ".png");
  std::string error;
  EXPECT_TRUE(WritePng(file.string(), side, side, std::vector<std::uint8_t>(side * side * 4, 200), error)) << error;
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LoadListEnemyTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetDataDir(dir);
    Modules.LoadDataSave();
    // This country comes back as country=US in the body of the country board request.
    SaveLoadData::SaveData("CodeCountry", "US", true);
    std::filesystem::create_directories(dir);
    smallPicture = Png(dir, 10);
    largePicture = Png(dir, 20);
    // Registers one POST route that records the request body and then answers with the text of
    // make. The handler outlives this call, so it holds its own copies of script and make.
    const auto reply = [this](const std::string& script, std::function<std::string(const httplib::Request&)> make) {
      server.Post(kScripts + script, [this, script, make](const httplib::Request& req, httplib::Response& res) {
        {
          std::lock_guard lock(mutex);
          // The body is stored before the reply is made, so a test that has seen the effect of a
          // reply also finds its request in bodies. The lock ends with the inner block and is not
          // held while make runs.
          bodies[script].push_back(req.body);
        }
        res.set_content(make(req), "text/plain");
      });
    };
    // The first failPosts posts get Error and later ones Done. With failPosts = 3 the fourth post
    // is the first to go through, as 4 > 3.
    reply("PostScoreFW.php", [this](const httplib::Request&) { return ++posts > failPosts ? "Done" : "Error"; });
    reply("GetScoreFW.php", [](const httplib::Request&) {
      return "Top;Null;9000;8000;10;500;idTop;3;DE\nSecond;Null;9000;7000;10;500;idTwo;0;US\n";
    });
    reply("GetScoreCountryFW.php", [](const httplib::Request&) {
      return "Far;Null;9000;7000;10;500;idTwo;0;US\nshort;row\nNear;Null;300;150;10;500;idMe;0;US\n"
             "Behind;Null;90;90;10;500;idX;0;US";
    });
    reply("GetToperFW.php", [](const httplib::Request&) { return "9;idMe,idTwo,-1;0,1,1;idMe"; });
    reply("PostToperFW.php", [](const httplib::Request&) { return "Done"; });
    reply("GetMissions.php", [](const httplib::Request&) { return "20261223;m01;2;10;3;1000"; });
    reply("GetChallenge.php", [](const httplib::Request&) { return "20261223;c01;<b>;0;5,9"; });
    reply("PostLikeFW.php", [](const httplib::Request&) { return "Done"; });
    reply("PostDCScoreFW.php", [](const httplib::Request&) { return "Done"; });
    reply("GetScoreRankFW.php", [](const httplib::Request&) { return "Gold;Null;600000;10;10;500;idG;2;FR\n"; });
    reply("ChangeLink.php", [](const httplib::Request&) { return "https://store.example/velvetrack"; });
    server.Get(kScripts + "Avatars/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      ++avatarGets;
      // The delay blocks only the server thread handling this request, so fast.png can overtake
      // slow.png. The two also differ in size, 10 against 20 pixels a side.
      if (req.matches[1] == "slow.png") std::this_thread::sleep_for(std::chrono::milliseconds(400));
      res.set_content(req.matches[1] == "slow.png" ? smallPicture : largePicture, "image/png");
    });
    // One request per connection, so no server thread stays tied to an idle connection that the
    // client keeps open.
    server.set_keep_alive_max_count(1);
    // The routes are all registered by now. Binding comes before the thread starts because the
    // system picks the port, and the game's host address needs its number; listen_after_bind then
    // blocks its thread until stop is called.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    Modules.SetServerHost("http://127.0.0.1:" + std::to_string(port));
    engine.AddSystem(&Http::Instance());
    loader = engine.CreateObject("ListResources")->AddComponent<LoadListEnemy>();
  }
  // The Http instance outlives this fixture's engine, so it is taken out of it first. Stopping the
  // server makes its listening call return, which lets join finish; destroying a thread that is
  // still joinable would end the program.
  void TearDown() override {
    engine.RemoveSystem(&Http::Instance());
    server.stop();
    thread.join();
    CoreTest::TearDown();
  }
  /// Ticks 60 frames a second of game time until `done` or `seconds` of wall time pass.
  template <class Done>
  bool TickUntil(Done done, double seconds = 20) {
    // The limit is wall time, while each pass adds 1/60 s of game time and sleeps at least 1 ms.
    // Game time can therefore run up to about 16 times faster, and 20 s of it takes 1200 ticks.
    // With a condition that stays false this is a plain wait that keeps the engine running.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
      engine.Tick(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  std::vector<std::string> Bodies(const std::string& script) {
    // The list is returned as a copy made under the lock, because server threads may still be
    // adding to it. A script that has had no request yet gives an empty list.
    std::lock_guard lock(mutex);
    return bodies[script];
  }

  Engine engine;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::atomic<int> posts{0};
  int failPosts = 0;
  std::atomic<int> avatarGets{0};
  std::string smallPicture, largePicture;
  std::mutex mutex;
  std::map<std::string, std::vector<std::string>> bodies;
  LoadListEnemy* loader = nullptr;
};

TEST_F(LoadListEnemyTest, AFailedPostIsPostedAgainWithBackoffThenTheReadsLand) {
  failPosts = 3;
  // The best score decides who is a rival: the rows with 7000 and 150 reach it, and the one with
  // 90 does not.
  Modules.totalScore = 150;
  // The scene's mission item kinds, each with its model: a mission needs one to be played.
  Modules.listMissions.assign(3, ListMissionsClass{.model = engine.CreateObject("ItemModel")});
  engine.Tick(1.0 / 60);
  const double started = Time::time;
  loader->CallStart();
  ASSERT_TRUE(TickUntil([&] { return loader->readsDone(); }));
  EXPECT_GE(Time::time - started, 1 + 2 + 4) << "waits of 1, 2 and 4 s between the posts";
  EXPECT_EQ(posts, 4);
  EXPECT_EQ(loader->postsSent(), 4);
  EXPECT_TRUE(loader->statusPost);

  EXPECT_EQ(Modules.fbNameEnemy, (std::vector<std::string>{"Far", "Near"})) << "the short row is left out";
  // The scores come from the fourth column of a row, not the third: Far has 9000 and then 7000,
  // and 7000 is kept.
  EXPECT_EQ(Modules.fbHighScore, (std::vector<float>{7000, 150}));
  EXPECT_EQ(Modules.scoreTop, 8000);
  EXPECT_EQ(Modules.codeCountryTop, "DE");
  // Place 1 of week 9 is the player's: claimed, saved and reported with the leaders record.
  EXPECT_EQ(Modules.typeWeekReward, 1);
  EXPECT_EQ(SaveLoadData::LoadData("SaveTypeWeekReward", true), "1");
  ASSERT_TRUE(TickUntil([&] { return Bodies("PostToperFW.php").size() == 2; }));
  const auto toper = Bodies("PostToperFW.php");
  // The top board has two rows, so -1 fills the third place. The commas are sent escaped as %2C.
  EXPECT_EQ(toper[0], "table=WeeklyReward&idtoper=idTop%2CidTwo%2C-1");
  // The service's flags were 0,1,1 and place 1 has just been claimed, which makes 1,1,1.
  EXPECT_EQ(toper[1], "table=WeeklyReward&week=9&sttoper=1%2C1%2C1");
  EXPECT_EQ(Bodies("GetScoreCountryFW.php")[0], "table=useFerrowisp&limit=15&country=US&order=ScoreWeek");
  // A player without a picture posts the service's picture of their character.
  EXPECT_NE(Bodies("PostScoreFW.php")[0].find("&avatar=" + HttpRequest::Escape(Modules.linkAvatarNull + "001.jpg") + "&"),
            std::string::npos)
      << Bodies("PostScoreFW.php")[0];

  // The mission is taken; a challenge word without letters is not.
  EXPECT_EQ(Modules.dataMissionsUse, "20261223;m01;2;10;3;1000");
  EXPECT_TRUE(Modules.dataChallengeUse.empty());
  EXPECT_TRUE(Modules.dataChallengeNew.empty());
  EXPECT_EQ(Modules.linkStoreNow, "https://store.example/velvetrack");

  // Nothing more is posted once the post went through.
  TickUntil([] { return false; }, 0.5);
  EXPECT_EQ(posts, 4);
}

TEST_F(LoadListEnemyTest, ABoardReadGivesItsRowsOrSaysItFailed) {
  // The routines write into these two while the engine ticks, so they have to stay in place until
  // both reads have ended.
  BoardRead gold, dogecoin;
  loader->StartRoutine(ReadBoard(Board::gold, gold));
  loader->StartRoutine(ReadBoard(Board::dogecoin, dogecoin));
  ASSERT_TRUE(TickUntil([&] { return gold.ok && !Bodies("GetScoreRankFW.php").empty(); }));
  ASSERT_EQ(gold.rows.size(), 1u);
  EXPECT_EQ(gold.rows[0].best, 600000);
  EXPECT_EQ(Bodies("GetScoreRankFW.php")[0], "table=useFerrowisp&limit=15&order=Score&minScore=500000&maxScore=1000000");
  // The stand-in has no dogecoin board: a 404 is a failed read with no rows.
  TickUntil([] { return false; }, 0.3);
  EXPECT_FALSE(dogecoin.ok);
  EXPECT_TRUE(dogecoin.rows.empty());
}

TEST_F(LoadListEnemyTest, TheEndOfARunPostsOnlyANewBestSinceStart) {
  // The normal and the dogecoin best are kept apart. 300 is new, 300 again and 200 are not; 250
  // counts as new in dogecoin mode although it is below 300; 301 then beats the normal best.
  const struct {
    bool dogecoin;
    float score;
    const char* script;  // nullptr: nothing posted
  } runs[] = {{false, 300, "PostScoreFW.php"}, {false, 300, nullptr}, {false, 200, nullptr},
              {true, 250, "PostDCScoreFW.php"}, {true, 250, nullptr},  {false, 301, "PostScoreFW.php"}};
  std::size_t expected = 0;
  for (const auto& run : runs) {
    Modules.playDogecoinMode = run.dogecoin;
    Modules.scorePlayer = run.score;
    loader->UpdateScoreNow();
    if (run.script) ++expected;
    ASSERT_TRUE(TickUntil([&] { return Bodies("PostScoreFW.php").size() + Bodies("PostDCScoreFW.php").size() == expected; }));
    // For a run that posts nothing the wait above ends at once, so this extra 0.1 s gives an
    // unwanted post the time to show up.
    TickUntil([] { return false; }, 0.1);
    EXPECT_EQ(Bodies("PostScoreFW.php").size() + Bodies("PostDCScoreFW.php").size(), expected) << run.score;
  }
  EXPECT_EQ(Modules.totalScoreWeek, 301);
  EXPECT_EQ(Modules.totalScoreDoge, 250);
  EXPECT_NE(Bodies("PostDCScoreFW.php")[0].find("&scoreDoge=250&"), std::string::npos) << Bodies("PostDCScoreFW.php")[0];
  EXPECT_NE(Bodies("PostScoreFW.php")[1].find("&scoreWeek=301&"), std::string::npos) << Bodies("PostScoreFW.php")[1];
}

TEST_F(LoadListEnemyTest, ALikeTogglesAndTheHundredAndFirstPushesTheOldestOut) {
  auto* count = engine.CreateObject("Count")->AddComponent<Text>();
  auto* like = engine.CreateObject("Like")->AddComponent<ButtonLike>();
  like->textLike = count;
  like->SetValue("4");
  like->ButtonLikeClick();
  EXPECT_EQ(count->text, "4") << "a row without a record";
  EXPECT_TRUE(Modules.listIDLike.empty());

  // With old0 to old99 the list is full, so adding rowA drops old0 and leaves old1 in front.
  for (int i = 0; i < 100; ++i) Modules.listIDLike.push_back("old" + std::to_string(i));
  like->idLike = "rowA";
  like->ButtonLikeClick();
  EXPECT_EQ(count->text, "5");
  EXPECT_EQ(Modules.listIDLike.size(), ButtonLike::kMaxLikes);
  EXPECT_EQ(Modules.listIDLike.front(), "old1");
  EXPECT_EQ(Modules.listIDLike.back(), "rowA");
  like->ButtonLikeClick();
  EXPECT_EQ(count->text, "4");
  EXPECT_EQ(like->status, "rem");
  Restart();
  EXPECT_EQ(Modules.listIDLike.size(), ButtonLike::kMaxLikes - 1) << "saved at each click";
  ASSERT_TRUE(TickUntil([&] { return Bodies("PostLikeFW.php").size() == 2; }));
  EXPECT_EQ(Bodies("PostLikeFW.php")[0], "table=useFerrowisp&id=rowA&like=add");
  EXPECT_EQ(Bodies("PostLikeFW.php")[1], "table=useFerrowisp&id=rowA&like=rem");

  // A liked row whose shown count is already 0 keeps its like.
  Modules.listIDLike = {"rowA"};
  // The next click would be an unlike and take the count to -1, so neither the list nor the text
  // changes.
  like->SetValue("0");
  like->ButtonLikeClick();
  EXPECT_EQ(Modules.listIDLike, (std::vector<std::string>{"rowA"}));
  EXPECT_EQ(count->text, "0");
}

TEST_F(LoadListEnemyTest, RunStartsKeepOneChainOfPosts) {
  failPosts = 1000;
  // Each start posts at once and is replaced one tick later, long before its first wait of 1 s is
  // over. The first four chains therefore send one post each.
  for (int i = 0; i < 5; ++i) {
    loader->CallStart();
    engine.Tick(1.0 / 60);
  }
  const double started = Time::time;
  // 20 s of game time: the last chain posts at 0, 1, 3, 7 and 15 s.
  ASSERT_TRUE(TickUntil([&] { return Time::time - started >= 20; }, 30));
  // The last request may still be on its way, so the server's count gets 0.2 s to catch up. That
  // is at most about 200 ticks, or 3.3 s of game time.
  TickUntil([] { return false; }, 0.2);
  EXPECT_EQ(loader->postsSent(), 4 + 5) << "four posts of the replaced chains, five of the last";
  EXPECT_EQ(posts, 4 + 5);
  EXPECT_FALSE(loader->statusPost);
  EXPECT_TRUE(Modules.fbNameEnemy.empty());
}

TEST_F(LoadListEnemyTest, AServiceThatNeverAnswersCountsAsAFailureAtTheTimeLimit) {
  // A socket that takes connections and never reads or answers.
  const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port was left at 0, so the system picks a free one and getsockname reads it back. After
  // listen the kernel completes connections by itself, so the client connects although nothing
  // here calls accept.
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
  ASSERT_EQ(::listen(silent, 16), 0);
  Modules.SetServerHost("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
  loader->timeLimit = 1;
  loader->CallStart();
  EXPECT_TRUE(TickUntil([&] { return loader->postsSent() >= 2; }, 10)) << "the stalled post ended and was sent again";
  EXPECT_FALSE(loader->statusPost);
  ::close(silent);
}

TEST_F(LoadListEnemyTest, ASlowEarlierAvatarNeverReplacesALaterOne) {
  auto* image = engine.CreateObject("Avatar")->AddComponent<Image>();
  AvatarTarget target{.image = image};
  const std::string folder = Modules.linkAvatarNull;
  loader->StartRoutine(LoadAvatar(folder + "slow.png", target));
  loader->StartRoutine(LoadAvatar(folder + "fast.png", target));
  loader->StartRoutine(LoadAvatar("http://example.org/Orbitpine/Quillrun/Avatars/fast.png", target));
  loader->StartRoutine(LoadAvatar(folder + "fast.png", target));
  // Three of the four loads reach the server. The example.org address is not the service's own, so
  // it is not fetched.
  ASSERT_TRUE(TickUntil([&] { return avatarGets == 3 && image->sprite; }));
  // 0.8 s is twice the delay of slow.png, so its reply has arrived before the size is checked.
  TickUntil([] { return false; }, 0.8);
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->rect.width, 20) << "the slow picture arrived last and was dropped";
  // The cached picture is read from disk the next time.
  auto* again = engine.CreateObject("Again")->AddComponent<Image>();
  AvatarTarget second{.image = again};
  loader->StartRoutine(LoadAvatar(folder + "fast.png", second));
  ASSERT_TRUE(TickUntil([&] { return static_cast<bool>(again->sprite); }));
  EXPECT_EQ(avatarGets, 3);
}

}  // namespace
}  // namespace vt::test
