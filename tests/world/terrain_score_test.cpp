// The run score: its gain from the world's travel, the counter's text, the speed-cap marks,
// the praise banners, the world leader and the rivals of the run with their bursts and avatars.

#include "engine/base/paths.h"
#include "engine/render/screenshot.h"
#include "engine/net/http.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "localization/language_tables.h"
#include "tests/world/world_fixture.h"
#include "world/destroy_particle.h"
#include "world/score_marks.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace vt::test {
namespace {

class ScoreGainTest : public WorldTest {};

// The expected gain is worked out from how far a chunk really moved in the frame, not from the
// speed settings, so the test holds whatever the scroll formula is. The guide and the backward run
// must move the world and still score nothing.
TEST_F(ScoreGainTest, EachFrameGainsTheTravelTimesPointsAndMultiplierButNotInTheGuideOrBackward) {
  std::vector<ChunkSpec> chunks;
  for (const char* code : {"A", "B", "C", "D"}) {
    chunks.emplace_back();
    chunks.back().code = code;
    chunks.back().length = 400;
  }
  BuildWorld(chunks, {{"A", "B", "C", "D"}}, {0});
  terrain->ResetTerrain();
  const struct {
    float speedGame;
    int xPoint;
    float pointBySpeed;
    const char* guide;
    int runFront;
    bool scores;
  } cases[] = {
      {1.0f, 1, 1.0f, "NO", 1, true},  {1.3f, 1, 1.0f, "NO", 1, true},  {1.0f, 5, 1.0f, "NO", 1, true},
      {1.2f, 3, 2.5f, "NO", 1, true},  {1.0f, 4, 1.0f, "YES", 1, false}, {1.0f, 4, 1.0f, "NO", -1, false},
  };
  Modules.statusGame = StatusGame::play;
  // Far above the speeds in the table, so the cap does not pull them down.
  Modules.maxSpeedGame = 10;
  for (const auto& c : cases) {
    Modules.speedGame = c.speedGame;
    Modules.xPointPlayer = c.xPoint;
    Modules.gameGuide = c.guide;
    terrain->pointBySpeed = c.pointBySpeed;
    terrain->runFront = c.runFront;
    Modules.scorePlayer = 0;
    // The last chunk stays on the track whichever way the world runs.
    SceneObject* last = terrain->listShowTerrain.back().get();
    const float before = last->transform().localPosition().z;
    Frames(1);
    const float travel = std::fabs(last->transform().localPosition().z - before);
    // Without this a world that stood still would expect a gain of 0 and pass.
    ASSERT_GT(travel, 0);
    // The tolerance below is a share of this value, so where no gain is expected the score must be
    // exactly 0.
    const float expected = c.scores ? travel * c.pointBySpeed * static_cast<float>(c.xPoint) : 0;
    // The chunk's position carries a float's error at its distance.
    EXPECT_NEAR(Modules.scorePlayer, expected, 1e-3f * expected) << c.speedGame << " x" << c.xPoint << " " << c.guide;
  }
}

// The ties show the rounding: 1234.5 goes down to 1234 and 1235.5 up to 1236, both even. -0.3 must
// lose its sign along with its fraction, and 99999999.5 rounds up into a ninth digit that has to
// be kept.
TEST(RunScoreText, IsRoundedHalfToEvenAndPaddedToEightDigitsButNeverCut) {
  const struct {
    double score;
    const char* text;
  } cases[] = {
      {0, "00000000"},          {1234, "00001234"},         {1234.5, "00001234"},   {1235.5, "00001236"},
      {2.5, "00000002"},        {-0.3, "00000000"},         {12345678, "12345678"}, {99999999.5, "100000000"},
      {123456789, "123456789"}, {12345678901.0, "12345678901"},
  };
  ScoreTextBuffer buffer{};
  for (const auto& c : cases) EXPECT_EQ(FormatRunScore(c.score, buffer), c.text) << c.score;
}

// A HUD for the score step: the counter, the leader distance, the rival panel, the banner and
// burst parents and their templates.
class ScoreTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    terrain = engine.CreateObject("MainCamera")->AddComponent<TerrainController>();
    Modules.scoreTop = 0;
    Modules.textScorePlay = AddText("textScorePlay");
    SceneObject* leader = engine.CreateObject("WorldScore");
    Modules.textWorldScore = AddText("textWorldScore", leader);
    Modules.textHighScore = AddText("textHighScore");
    panel = engine.CreateObject("panelHighScoreNow");
    // Starts hidden, so a test that finds it active knows the run put it up.
    panel->SetActive(false);
    engine.CreateObject("Avatar", panel)->AddComponent<Image>();
    AddText("TextHighScore", panel);
    Modules.panelHighScoreNow = panel;
    Modules.iconAvatarNull = AssetRef<Sprite>(std::make_shared<Sprite>(), "placeholder");
    bursts = engine.CreateObject("containEffectAvatar");
    terrain->containEffectAvatar = bursts;
    SceneObject* burst = engine.CreateObject("EffectAvatar", templates);
    engine.CreateObject("Avatar", burst)->AddComponent<Image>();
    AddText("TextHighScore", burst);
    terrain->effectAvatar = burst;
    Modules.parentTextEffect = engine.CreateObject("parentTextEffect");
    Modules.parentShowHide = engine.CreateObject("parentShowHide");
    // One banner template fills every language slot of its list, so any language index finds one.
    // Its text is left unset here; the words the tests read come from the language tables.
    for (auto* list : {&Modules.textGood, &Modules.textAwesome, &Modules.textPerfect, &Modules.textExcellent}) {
      SceneObject* banner = engine.CreateObject("Banner" + std::to_string(list->size()), templates);
      banner->AddComponent<DestroyParticle>()->timeMore = 1;
      AddText("Text", banner);
      list->assign(kLanguageSlotCount, banner);
    }
    // The run's first frame of play starts its wait for the rivals; none come, so after the
    // waits it shows the own best. Each test puts up its own panel.
    terrain->AddRunScore(0);
    // At 60 frames a second this is one second more than the longest wait for rivals, so no
    // pending wait can put up the panel in the middle of a test.
    Frames(60 * (2 + TerrainController::kRivalWaits));
    panel->SetActive(false);
  }

  Ref<Text> AddText(const std::string& name, SceneObject* parent = nullptr) {
    return engine.CreateObject(name, parent)->AddComponent<Text>();
  }
  // These readers find the children by the names SetUp gave them, so the names have to change
  // together.
  std::string PanelName() const { return panel->FindChild("TextHighScore")->GetComponent<Text>()->text; }
  const Sprite* PanelAvatar() const { return panel->FindChild("Avatar")->GetComponent<Image>()->sprite.get(); }
  std::vector<std::string> BurstNames() const {
    std::vector<std::string> names;
    for (SceneObject* b : bursts->transform().children()) names.push_back(b->FindChild("TextHighScore")->GetComponent<Text>()->text);
    return names;
  }
  // The three lists run in parallel, one entry per rival, with the highest score first. The run
  // takes rivals from the back: with 900, 500, 200 the first target is 200.
  void Rivals(std::vector<float> scores, std::vector<std::string> names, std::vector<std::string> avatars) {
    Modules.fbHighScore = std::move(scores);
    Modules.fbNameEnemy = std::move(names);
    Modules.fbAvatarEnemy = std::move(avatars);
  }
  /// One frame's score step of `gain` points, then the frame.
  void Step(float gain) {
    terrain->AddRunScore(gain);
    Frames(1);
  }

  SceneObject* panel = nullptr;
  SceneObject* bursts = nullptr;
};

// Each AddRunScore call stands for one frame here and may pass at most one mark, however far the
// score jumps.
TEST_F(ScoreTest, TwoMarksPassedInOneFrameRaiseTheCapOnceThenAgainInTheNextFrame) {
  Modules.maxSpeedGame = 2;
  Modules.scorePlayer = kScoreMarks[0].score - 1;
  // Lands 9 points past the second mark: one below the first, plus the gap between the two, plus
  // 10. The counter text further down shows the same total, 250009.
  terrain->AddRunScore(kScoreMarks[1].score - kScoreMarks[0].score + 10);
  EXPECT_EQ(terrain->indexMarkPoint, 1);
  EXPECT_FLOAT_EQ(Modules.maxSpeedGame, 2 * kScoreMarks[0].raise);
  terrain->AddRunScore(0);
  EXPECT_EQ(terrain->indexMarkPoint, 2);
  EXPECT_FLOAT_EQ(Modules.maxSpeedGame, 2 * kScoreMarks[0].raise * kScoreMarks[1].raise);
  terrain->AddRunScore(0);
  EXPECT_EQ(terrain->indexMarkPoint, 2) << "the third mark is not reached";
  EXPECT_EQ(Modules.textScorePlay->text, "00250009");
  // The first call passes the third mark. The second finds none left, so the index stays at 3 and
  // the cap ends at its starting value times every raise.
  terrain->AddRunScore(kScoreMarks[2].score);
  terrain->AddRunScore(kScoreMarks[2].score);
  EXPECT_EQ(terrain->indexMarkPoint, 3);
  EXPECT_FLOAT_EQ(Modules.maxSpeedGame, 2 * AllScoreMarksRaise());
}

TEST_F(ScoreTest, PraiseBannersShowInTurnAndTheBonusRoadCountsOnlyItsOwnScore) {
  std::string error;
  // The expected words come from the project's own tables, found through VT_SOURCE_DIR, so the
  // test needs that variable set.
  ASSERT_TRUE(LoadLanguageTables(std::filesystem::path(std::getenv("VT_SOURCE_DIR")) / "localization" / "tables", error))
      << error;
  Modules.indexLanguage = 2;
  SceneObject* parent = Modules.parentTextEffect.get();
  // The newest banner is the last child; with no banner up the text is empty.
  const auto shown = [&] {
    const auto& children = parent->transform().children();
    return children.empty() ? std::string() : children.back()->FindChild("Text")->GetComponent<Text>()->text;
  };
  // Far past every threshold at once: one banner a frame, in order.
  Step(ModulesClass::scoreNormalTextExellent + 1);
  EXPECT_EQ(shown(), AllLanguages::playGood[2]);
  EXPECT_EQ(parent->transform().children().back()->GetComponent<DestroyParticle>()->hideObjects.get(),
            Modules.parentShowHide.get());
  // A gain of 0 is enough: the score is already past the threshold, and the next banner was only
  // waiting for its frame.
  Step(0);
  EXPECT_EQ(shown(), AllLanguages::playAwesome[2]);
  // Two steps, because the banner between awesome and excellent takes the first of them.
  Step(0);
  Step(0);
  EXPECT_EQ(shown(), AllLanguages::playExcellent[2]);
  EXPECT_EQ(parent->transform().children().size(), 1u) << "each banner replaces the one before";
  EXPECT_TRUE(Modules.mesNormalTextExellent);

  // A fresh run on the bonus road: the normal banners stay away however high the score.
  Modules.mesNormalTextGood = Modules.mesNormalTextAwesome = false;
  // The run's score is still far above the normal thresholds and two of their flags are cleared
  // again, so only the bonus road can be holding those banners back.
  Modules.useBonus = true;
  Modules.scoreBonusRoadRun = 0;
  Step(ModulesClass::scoreBonusTextAwesome - 1);
  EXPECT_EQ(shown(), AllLanguages::playExcellent[2]) << "nothing new below the bonus threshold";
  EXPECT_FALSE(Modules.mesNormalTextGood);
  // From one point below the bonus threshold to one point above it.
  Step(2);
  EXPECT_TRUE(Modules.mesBonusTextAwesome);
  EXPECT_EQ(shown(), AllLanguages::playAwesome[2]);
  EXPECT_FALSE(Modules.mesBonusTextPerfect);
  EXPECT_FALSE(Modules.mesNormalTextGood);
}

TEST_F(ScoreTest, TheWorldLeaderIsPassedOnce) {
  Modules.scoreTop = 500;
  // 500 - 120.4 leaves 379.6, shown rounded as 380.
  Step(120.4f);
  EXPECT_EQ(Modules.textWorldScore->text, "380");
  Step(400);
  EXPECT_EQ(Modules.winRunning, 4);
  EXPECT_TRUE(terrain->changeScoreTop);
  EXPECT_FALSE(Modules.textWorldScore->gameObject()->parent()->activeSelf());
  // Cleared so that a second report would show: the score stays above the leader's 500 on the next
  // step.
  Modules.winRunning = 0;
  Step(100);
  EXPECT_EQ(Modules.winRunning, 0) << "once per run";
  terrain->ResetTerrain();
  EXPECT_FALSE(terrain->changeScoreTop);
  EXPECT_TRUE(Modules.textWorldScore->gameObject()->parent()->activeSelf());
}

// The totals of each pass are 150, 250, 550 and 1550 against rivals at 200, 500 and 900. Only
// overtaking the last one sets winRunning, and countryEnemy decides whether it becomes 3 or 2.
TEST_F(ScoreTest, RivalsAreOvertakenInOrderAndTheLastSetsTheMilestone) {
  const struct {
    int countryEnemy;
    int winRunning;
  } cases[] = {{1, 3}, {0, 2}, {2, 2}};
  for (const auto& c : cases) {
    Modules.scorePlayer = 0;
    Modules.winRunning = 0;
    Modules.countryEnemy = c.countryEnemy;
    // The panel shows names in capitals, and the ë checks that this reaches past ASCII. The avatar
    // "Null" stands for no picture and leaves the placeholder up.
    Rivals({900, 500, 200}, {"zoë", "bo", "ana"}, {"Null", "Null", "Null"});
    // Called directly, which skips the wait at the start of a run.
    terrain->ShowRivalPanel();
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_EQ(PanelName(), "ANA");
    EXPECT_EQ(Modules.totalScoreNow, 200);
    Step(150);
    EXPECT_EQ(Modules.textHighScore->text, "50");
    Step(100);
    EXPECT_EQ(PanelName(), "BO");
    EXPECT_EQ(PanelAvatar(), Modules.iconAvatarNull.get());
    EXPECT_EQ(Modules.fbNameEnemy.size(), 2u);
    // 70 frames are more than a second, so this rival's burst is gone before the next is passed
    // and the list of bursts at the end holds the last name alone.
    Frames(70);
    Step(300);
    EXPECT_EQ(PanelName(), "ZOË");
    Frames(70);
    EXPECT_EQ(Modules.winRunning, 0);
    Step(1000);
    EXPECT_EQ(Modules.winRunning, c.winRunning) << c.countryEnemy;
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(Modules.fbHighScore.empty() && Modules.fbNameEnemy.empty() && Modules.fbAvatarEnemy.empty());
    EXPECT_EQ(BurstNames(), (std::vector<std::string>{"ZOË"})) << "each burst lives a second";
    Frames(70);
    EXPECT_TRUE(bursts->transform().children().empty());
  }
}

TEST_F(ScoreTest, ThePanelWaitsForTheServicesRivalsAtMostFiveSecondsFromTheRunsStart) {
  // Rivals that arrive 3 s into the run are shown at the next wait's end.
  Rivals({}, {}, {});
  terrain->ResetTerrain();
  Step(0);
  Frames(60 * 3);
  EXPECT_FALSE(panel->activeSelf());
  Rivals({500}, {"ana"}, {"Null"});
  Frames(60);
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_EQ(PanelName(), "ANA");
  EXPECT_EQ(Modules.totalScoreNow, 500);

  // None at all: the own best, once the waits are over.
  panel->SetActive(false);
  Rivals({}, {}, {});
  terrain->ResetTerrain();
  // Ten seconds without a score step: the wait is counted from the first AddRunScore after the
  // reset, not from the reset itself.
  Frames(60 * 10);
  EXPECT_FALSE(panel->activeSelf()) << "no wait before the run's first frame of play";
  Step(0);
  // Together with the frame inside Step this stops 9 frames short of the last wait's end. The 20
  // frames after it go 11 past, so the two checks close in on the moment from both sides.
  Frames(60 * (1 + TerrainController::kRivalWaits) - 10);
  EXPECT_FALSE(panel->activeSelf());
  Frames(20);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(Modules.totalScoreNow, Modules.totalScore);
}

TEST_F(ScoreTest, WithoutRivalsTheOwnBestIsTheTarget) {
  Modules.totalScore = 300;
  Rivals({}, {}, {});
  terrain->ShowRivalPanel();
  Step(299);
  EXPECT_EQ(Modules.textHighScore->text, "1");
  EXPECT_EQ(Modules.winRunning, 0);
  // Reaches exactly 300, which already counts as beating the own best.
  Step(1);
  EXPECT_EQ(Modules.winRunning, 1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(bursts->transform().children().size(), 1u);
}

// The shortest list sets how many rivals there are: three scores, one name and two avatars make
// one rival. With no avatars at all there are none, so the own best becomes the target and no name
// is checked.
TEST_F(ScoreTest, RivalListsOfUnequalLengthAreReadOnlyAsFarAsTheShortest) {
  const struct {
    std::vector<float> scores;
    std::vector<std::string> names, avatars;
    std::string shown;
  } cases[] = {
      {{900, 500, 200}, {"ana"}, {"Null", "Null"}, "ANA"},
      {{900}, {"ana", "bo", "cy"}, {"Null", "Null", "Null"}, "ANA"},
      {{900, 500}, {"ana", "bo"}, {}, ""},
  };
  for (const auto& c : cases) {
    Modules.scorePlayer = 0;
    Modules.winRunning = 0;
    Rivals(c.scores, c.names, c.avatars);
    terrain->ShowRivalPanel();
    if (!c.shown.empty()) {
      EXPECT_EQ(PanelName(), c.shown);
    }
    EXPECT_EQ(Modules.fbHighScore.size(), Modules.fbNameEnemy.size());
    EXPECT_EQ(Modules.fbHighScore.size(), Modules.fbAvatarEnemy.size());
    Frames(30);
    Step(10000);
    EXPECT_NE(Modules.winRunning, 0);
    panel->SetActive(false);
  }
  // The lists change length while the run shows a rival.
  Modules.scorePlayer = 0;
  Rivals({900, 500}, {"ana", "bo"}, {"Null", "Null"});
  terrain->ShowRivalPanel();
  // The panel already shows the rival at 500 when the names vanish. Passing that score must drop
  // the other two lists as well instead of reading a name that is no longer there.
  Modules.fbNameEnemy.clear();
  Step(600);
  EXPECT_TRUE(Modules.fbHighScore.empty());
  EXPECT_FALSE(panel->activeSelf());
}

// A slow picture for the first rival, a quick one for every other.
class RivalAvatarTest : public ScoreTest {
 protected:
  // Serves the avatars from a local HTTP server, so the downloads take the real path through Http
  // with a delay the test controls.
  void SetUp() override {
    ScoreTest::SetUp();
    // The pictures' cache, fresh for each test.
    SetDataDir(dir);
    std::string error;
    const std::filesystem::path file = dir / "avatar.png";
    // The 12 pixel width is what the test later recognises the downloaded picture by.
    ASSERT_TRUE(WritePng(file.string(), 12, 12, std::vector<std::uint8_t>(12 * 12 * 4, 180), error)) << error;
    std::ifstream in(file, std::ios::binary);
    picture.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    server.Get("/Orbitpine/Quillrun/Avatars/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      // The delay holds up only this request's worker thread; the server goes on answering others.
      if (req.matches[1] == "slow.png") std::this_thread::sleep_for(std::chrono::milliseconds(500));
      res.set_content(picture, "image/png");
      ++served;
    });
    // One request per connection, so no idle connection holds up the server when it stops.
    server.set_keep_alive_max_count(1);
    // Binding comes before the thread starts because the host set below needs the port. Listening
    // blocks until the server is stopped, hence the thread.
    const int port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    Modules.SetServerHost("http://127.0.0.1:" + std::to_string(port));
    engine.AddSystem(&Http::Instance());
  }
  // Http is a shared instance and has to leave this engine before the engine is destroyed. The
  // server must stop before the join, since its thread does not return until then.
  void TearDown() override {
    engine.RemoveSystem(&Http::Instance());
    server.stop();
    thread.join();
    ScoreTest::TearDown();
  }
  /// Frames of game time, at most `seconds` of wall time, until `done`.
  template <class Done>
  bool FramesUntil(Done done, double seconds = 10) {
    // Downloads take wall time while frames advance game time, so the limit is on the wall clock.
    // With about 2 ms per loop, game time runs up to eight times faster than real time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  httplib::Server server;
  std::thread thread;
  std::string picture;
  // Atomic because the server's threads count it up while the test thread reads it.
  std::atomic<int> served{0};
};

TEST_F(RivalAvatarTest, ALatePictureOfAPassedRivalNeverLandsOnTheNextOne) {
  const std::string folder = Modules.linkAvatarNull;
  Rivals({900, 500, 200}, {"cy", "bo", "ana"}, {folder + "c.png", folder + "b.png", folder + "slow.png"});
  // A new run: its rivals are there when it starts.
  terrain->ResetTerrain();
  // Starts the wait for rivals; the second of frames after it brings up the panel and requests the
  // slow picture.
  Step(0);
  Frames(60);
  ASSERT_EQ(PanelName(), "ANA");
  // Passed at once: the next rival's download is inside the spacing and dropped.
  Step(300);
  ASSERT_EQ(PanelName(), "BO");
  // Exactly one request was served, the slow one, which shows that the download for "bo" was
  // dropped.
  ASSERT_TRUE(FramesUntil([&] { return served == 1; }));
  // The count goes up before the response is sent, so these frames give the late picture time to
  // arrive and be handled. The condition is always false, which makes this a plain wait of half a
  // second.
  FramesUntil([] { return false; }, 0.5);
  EXPECT_EQ(PanelAvatar(), Modules.iconAvatarNull.get()) << "the slow picture was the passed rival's";

  // Later, the next rival's picture lands.
  Frames(30);
  // 600 points in all, past the rival at 500, so "cy" is next and its quick picture is requested.
  Step(300);
  ASSERT_EQ(PanelName(), "CY");
  ASSERT_TRUE(FramesUntil([&] { return PanelAvatar() != Modules.iconAvatarNull.get(); }));
  EXPECT_EQ(PanelAvatar()->rect.width, 12);
}

}  // namespace
}  // namespace vt::test
