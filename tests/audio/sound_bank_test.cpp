// The synthesised bank: its data files load without a problem, every clip the game looks up
// exists and sounds as it did, without clipping; loops join without a click; bad data is
// reported with file and path and skipped; songs are written without mistakes.

#include "engine/audio/song_player.h"
#include "engine/audio/song_writer.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_bank_reader.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "engine/base/sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace vt::test {
namespace {

// Checks the synthesised sounds from their data files to the finished samples. The fixture
// registers the bank once for its suite and keeps what was logged meanwhile; its tests then look
// clips up by name, render songs afresh and measure or hash the 16-bit samples. The data tests
// need no registered bank: they feed small JSON texts straight to the readers and compare the
// errors and the entries that survive. The writer tests build songs in code and inspect the
// resulting events. Tests that capture log lines swap the global log sink and must put the
// previous one back.
struct Level {
  int peak = 0;
  double rms = 0;
  int longestFullScaleRun = 0;
};

Level Measure(const std::vector<std::int16_t>& pcm) {
  Level l;
  double sum = 0;
  int run = 0;
  for (std::int16_t s : pcm) {
    // The absolute value is taken as an int, so the lowest sample, -32768, becomes 32768 without
    // overflow. A peak can therefore be one above the highest positive sample.
    const int a = std::abs(static_cast<int>(s));
    l.peak = std::max(l.peak, a);
    // The sum is a double because a single square can reach 2^30, and a few of them would overflow
    // an int.
    sum += static_cast<double>(s) * s;
    // Counts neighbouring samples at or near full scale, of either sign. The samples 32700,
    // -32768, 100, 32750 give runs of 1, 2, 0 and 1, so the longest is 2.
    run = a >= 32700 ? run + 1 : 0;
    l.longestFullScaleRun = std::max(l.longestFullScaleRun, run);
  }
  // The level is scaled to 0..1, while `peak` stays in sample units, so limits for the two are not
  // comparable. No samples give 0 instead of 0 / 0.
  l.rms = pcm.empty() ? 0 : std::sqrt(sum / pcm.size()) / 32768.0;
  return l;
}

// Registration happens once for the whole suite, not per test, so the tests share the registered
// clips and must not change them.
class SoundBankTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The sink catches the lines logged during registration, which is how a problem in the data
    // files becomes visible to a test later. SetLogSink hands back the sink it replaces, so it can
    // be restored below.
    LogSink previous = SetLogSink([](std::string_view line) { BankLog().emplace_back(line); });
    RegisterSoundBank();
    SetLogSink(previous);
  }
  static std::vector<std::string>& BankLog() {
    // A local static is built on first use, so the sink can append to it without depending on the
    // order in which globals are initialised.
    static std::vector<std::string> lines;
    return lines;
  }
};

TEST_F(SoundBankTest, EveryClipTheGameLooksUpExists) {
  const char* names[] = {
      "audioBackgrond", "audioRoadBonus", "audioTempleRun", "audioBGMenu", "audioBGOpenBox", "audioBGWheelSpin",
      "audioDiamondFrenzy", "audioButton", "audioTapPlay", "audioOpenBox", "audioSwipeMove", "audioSwipeUp",
      "audioSwipeDown", "audioUpSkis", "audioBoatSwipeMove", "audioBoatRun", "audioSneakerLeft", "audioSneakerRight",
      "audioSneakerJump", "audioPickSpinWheel", "audioChallMissDone", "audioTaskDone", "audioBuyCoin", "audioCollider",
      "audioColliderDie", "audioSurprise", "audioShowMessage", "audioRocket", "audioCable", "audioJetBall",
      "audioTrapoline", "audioBrokenGlass", "audioParReborn", "audioParColSkis", "audioBonusText", "audioEatBonusBox",
      "audioTrapClose", "audioSkisJumpStart", "audioSkisJumpLanding", "audioJetpackStart", "audioBoatSpeedUp",
      "audioBoatDown", "audioBoatJump", "audioUpgrade", "audioKeyReborn", "audioJumpJumper",
      // The sounds of objects and pages, under the names their data uses.
      "audioCoin", "audioLand", "audioRoll", "audioPowerUp", "audioPowerDown", "audioMagnet", "audioCountdown",
      "audioCountdownGo", "audioReward", "audioWheelTick", "audioScratch", "audioPrize", "audioShowCard",
      "audioOpenChest", "audioBadgeChange", "audioTrainHorn", "audioPlaneComing", "audioFlyCamComeIn",
      "audioFlyCamGoOut", "audioDropTrap"};
  for (const char* name : names) EXPECT_TRUE(Assets<AudioClip>::Find(name)) << name;
  // The members of the lists the game picks from.
  for (const char* name : {"audioPoStart", "audioPoNear", "audioPoFar", "audioMissCatchMale1", "audioMissCatchMale2",
                           "audioMissCatchFemale1", "audioMissCatchFemale2", "audioDeliveryBag1", "audioDeliveryBag2"})
    EXPECT_TRUE(Assets<AudioClip>::Find(name)) << name;
  // The message after << is evaluated only when the check fails, and then the log has at least one
  // line, so front() is never called on an empty list.
  EXPECT_TRUE(BankLog().empty()) << BankLog().front();
}

TEST_F(SoundBankTest, EveryFileUnderSoundsIsReadWithoutAProblem) {
  namespace fs = std::filesystem;
  std::vector<std::string> errors;
  // The files are read a second time, apart from the registered bank, to get at the error list
  // directly. Comparing the counts below shows whether registration dropped or added an entry.
  const SoundBankData data = ReadSoundBank(kSoundBankIndex, errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(data.effects.size(), SoundBankEffects().size());
  EXPECT_EQ(data.songs.size(), SoundBankSongs().size());
  // A file the index does not name would never be heard.
  nlohmann::json indexJson;
  ASSERT_TRUE(sound_data::ReadDataFile(kSoundBankIndex, indexJson, errors)) << errors.front();
  // The index is searched as text, so a file counts as named wherever in the JSON its name stands.
  const std::string index = indexJson.dump();
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(AssetPath("sounds"))) {
    // The index does not have to name itself, and anything without the .json extension is passed
    // over.
    if (e.path().extension() != ".json" || e.path() == AssetPath(kSoundBankIndex)) continue;
    ++files;
    const std::string relative = fs::relative(e.path(), AssetPath("sounds")).generic_string();
    // The quotes around the name force a whole match: without them "coin.json" would be found
    // inside "bigcoin.json". The path is written with forward slashes on every platform, as
    // generic_string gives it.
    EXPECT_NE(index.find("\"" + relative + "\""), std::string::npos) << relative << " is not in the index";
  }
  // Guards against passing with nothing checked, as would happen if the folder held no data files
  // besides the index.
  EXPECT_GE(files, 4);
}

// Hashes of the clips as the bank rendered them when the sounds were written in code: moving
// them to data (or changing the synthesiser) must not change a sample. Songs: their first
// seconds.
TEST_F(SoundBankTest, ClipsSoundAsTheyAlwaysHave) {
  // The song hashes below depend on this length: rendering more or less of a song gives different
  // bytes and so a different hash.
  constexpr double kSongSeconds = 3;
  // Effects and songs share this one table. A clip added to the bank needs an entry here, and one
  // removed must leave it, since the sizes are compared too.
  const std::map<std::string, std::string> expected = {
      {"audioCoin", "2fcfdb40bd036488"}, {"audioSwipeMove", "ffc7036ee1763925"}, {"audioSwipeUp", "0310dd6c0649eea1"},
      {"audioSwipeDown", "46edddf09c24aec4"}, {"audioLand", "80f6b855fb6c8e80"}, {"audioRoll", "35586268df1695e2"},
      {"audioCollider", "893fe67227af1203"}, {"audioColliderDie", "22ace87ac74a2ec4"},
      {"audioSneakerLeft", "cc7cbcbd8086bcfe"}, {"audioSneakerRight", "63598638dbc63361"},
      {"audioSneakerJump", "7d7346e228c2067b"}, {"audioTrapoline", "95d76762e12e7e5b"},
      {"audioJumpJumper", "3964bfa74551ce74"}, {"audioUpSkis", "49b109200d67ab98"},
      {"audioParColSkis", "8c310c303b46a65e"}, {"audioSkisJumpStart", "26d7c6ef8187c0c1"},
      {"audioSkisJumpLanding", "fc11d673594c4667"}, {"audioRocket", "dffe0b6abe6985d7"},
      {"audioJetpackStart", "8697180f647b37ea"}, {"audioMagnet", "c08e479f554c7e98"},
      {"audioBoatRun", "4805f531380d5ba4"}, {"audioBoatSpeedUp", "2adc59d16f360f00"},
      {"audioBoatSwipeMove", "658f980a31b8ef74"}, {"audioBoatDown", "005141ddc46cbe13"},
      {"audioBoatJump", "881a0f35464314d1"}, {"audioCable", "7ba6f42b47f360a4"}, {"audioJetBall", "93f56580d406aa18"},
      {"audioPowerUp", "57064850e44219cc"}, {"audioPowerDown", "71fbec64d3ba188a"},
      {"audioBrokenGlass", "b00de6982fa67d79"}, {"audioTrapClose", "8d53d59d3b1a23d3"},
      {"audioDropTrap", "39665666f40889c1"}, {"audioTrainHorn", "664a1493f2a2f429"},
      {"audioPlaneComing", "fd916ace9f067aba"}, {"audioFlyCamComeIn", "8083085ba527fccc"},
      {"audioFlyCamGoOut", "176a8a840dd33b65"}, {"audioPoStart", "6d528d2ef6235d99"},
      {"audioPoNear", "41216cf16d14a4a4"}, {"audioPoFar", "85e35a4af2f1352e"},
      {"audioMissCatchMale1", "92a3cac7c84a4e13"}, {"audioMissCatchMale2", "51cdfda1a666ad74"},
      {"audioMissCatchFemale1", "5de716b82ce125e7"}, {"audioMissCatchFemale2", "4f2396fb6354b9c7"},
      {"audioButton", "c7bb6d26fddf2ca9"}, {"audioTapPlay", "7da8b78317de1a79"},
      {"audioShowMessage", "ef220ce2a96476b0"}, {"audioShowCard", "e4ed6a04823bcf55"},
      {"audioBadgeChange", "73a8493a9bfc9506"}, {"audioCountdown", "8f16e760864c1c4f"},
      {"audioCountdownGo", "d06e0bb598173fef"}, {"audioWheelTick", "a1c2d0fe2f5ec62f"},
      {"audioPickSpinWheel", "f61b5b3f3a3bd480"}, {"audioScratch", "b747bc3153fd55a7"},
      {"audioOpenBox", "1ff65678412741f7"}, {"audioOpenChest", "170f381fb032e7ea"},
      {"audioChallMissDone", "a5ae715dccb3cc20"}, {"audioTaskDone", "7540bf457a646ee0"},
      {"audioReward", "003546f9590e6312"}, {"audioPrize", "094d9203ed9f01d0"}, {"audioBuyCoin", "79d0fad1235386ea"},
      {"audioSurprise", "409ab213a1d0da61"}, {"audioParReborn", "fb7f4f7e12af751e"},
      {"audioBonusText", "e1f6ad7741fc73c1"}, {"audioEatBonusBox", "e46f888cbdb69581"},
      {"audioUpgrade", "f19b7d6124426fcb"}, {"audioKeyReborn", "92120a3e3e62572a"},
      {"audioBGMenu", "fbd7a3e2ad203ddc"}, {"audioBackgrond", "9ab65b623a6ad149"},
      {"audioRoadBonus", "d34f7c290bc502cf"}, {"audioTempleRun", "3efa60bb0a681a2f"},
      {"audioBGOpenBox", "4e2761af6d52d7f1"}, {"audioBGWheelSpin", "2463f6b6c59a5eb3"},
      {"audioDiamondFrenzy", "e85984047570f4d1"}, {"audioDeliveryBag1", "a22a44e8cbb81efa"},
      {"audioDeliveryBag2", "bc4a0dcdaa1d979d"},
      // The power-ups' starts and ends.
      {"audioSneakerOn", "234220784a18e53e"},
      {"audioSneakerOff", "8a276d27bf63bec0"},
      {"audioMagnetOn", "cc4a435edf7a62e8"},
      {"audioMagnetOff", "ff5c347ace295326"},
      {"audioMultiplierOn", "c1c89374fe328e86"},
      {"audioMultiplierOff", "6adbb96b581eb91e"},
      {"audioDoubleCoinOn", "fc65ccac9aa230cc"},
      {"audioDoubleCoinOff", "0f9c7eb78f3956e7"},
      {"audioJetpackEnd", "96636f474ca15d97"},
      {"audioJumperEnd", "0d8a722e758e2ce7"},
      {"audioCableEnd", "479c210c5be32284"},
      {"audioJetBallEnd", "3d21da9618d0bbd9"},
  };
  const auto hash = [](const std::vector<std::int16_t>& pcm) {
    // The raw bytes are hashed, two per sample, so a single changed bit alters the result; the
    // hashes also assume the byte order of the machine that made them. The first 16 hex digits, 8
    // bytes of the digest, are kept.
    return Sha256Hex(std::string_view(reinterpret_cast<const char*>(pcm.data()), pcm.size() * 2)).substr(0, 16);
  };
  // Keyed by name, so two sounds of the same name would collapse into one entry and the count
  // below would come out short.
  std::map<std::string, std::string> made;
  for (const EffectDef& def : SoundBankEffects()) made[def.name] = hash(Assets<AudioClip>::Find(def.name)->samples());
  for (const auto& song : SoundBankSongs()) made[song->name] = hash(RenderSongPcm(*song, kSongSeconds));
  // Equal sizes, together with finding each expected name below, prove that the two sets of names
  // are the same. Only the size would reveal a clip that has no expected hash.
  EXPECT_EQ(made.size(), expected.size());
  for (const auto& [name, want] : expected) {
    auto it = made.find(name);
    // This has to end the test at once, because the next line dereferences the iterator.
    ASSERT_NE(it, made.end()) << name;
    EXPECT_EQ(it->second, want) << name << " sounds different";
  }
}

TEST_F(SoundBankTest, EffectsSoundWithoutClipping) {
  for (const EffectDef& def : SoundBankEffects()) {
    const auto clip = Assets<AudioClip>::Find(def.name);
    ASSERT_TRUE(clip) << def.name;
    const Level l = Measure(clip->samples());
    EXPECT_GT(l.rms, 0.01) << def.name << " is (nearly) silent";
    // Samples end at 32767, so this limit leaves a little room below full scale. Unlike the songs,
    // an effect may not touch it even for one sample.
    EXPECT_LT(l.peak, 32500) << def.name << " reaches full scale";
    EXPECT_GT(clip->length(), 0.01f) << def.name;
    EXPECT_LT(clip->length(), 4.0f) << def.name;
  }
}

TEST_F(SoundBankTest, LoopingEffectsJoinWithoutAClick) {
  int loops = 0;
  for (const EffectDef& def : SoundBankEffects()) {
    if (!def.loop) continue;
    ++loops;
    // The clip's own steepest step serves as the measure, so a noisy loop is allowed a bigger jump
    // at the seam than a smooth one. If neighbours differ by up to 900, a last sample of -500
    // followed by a first of 100 is a step of 600 and passes.
    const auto& pcm = Assets<AudioClip>::Find(def.name)->samples();
    int largestStep = 0;
    for (std::size_t i = 1; i < pcm.size(); ++i) largestStep = std::max(largestStep, std::abs(pcm[i] - pcm[i - 1]));
    EXPECT_LE(std::abs(pcm.front() - pcm.back()), largestStep) << def.name;
  }
  // Without a minimum the test would pass when no effect is marked as a loop.
  EXPECT_GE(loops, 3);
}

TEST_F(SoundBankTest, SongsAreLoopsOfTwentyToFortySecondsThatSoundWithoutClipping) {
  for (const auto& song : SoundBankSongs()) {
    const auto clip = Assets<AudioClip>::Find(song->name);
    // Both conditions are needed before going on: the clip is used on the next lines, and a song
    // has to be streamed rather than held as finished samples.
    ASSERT_TRUE(clip && clip->streamed()) << song->name;
    EXPECT_GE(clip->length(), 20.0f) << song->name;
    EXPECT_LE(clip->length(), 40.0f) << song->name;
    // Past the first bars, where every part has come in.
    const std::vector<std::int16_t> pcm = RenderSongPcm(*song, 12);
    // Only the second half is measured, roughly seconds 6 to 12, so a quiet opening does not pull
    // the level down.
    const Level l = Measure(std::vector<std::int16_t>(pcm.begin() + pcm.size() / 2, pcm.end()));
    EXPECT_GT(l.rms, 0.05) << song->name;
    // A lone sample near full scale is accepted. Two or more in a row count as a flattened wave.
    EXPECT_LT(l.longestFullScaleRun, 2) << song->name << " clips";
  }
}

TEST_F(SoundBankTest, SongRenderingIsDeterministic) {
  const auto& songs = SoundBankSongs();
  ASSERT_FALSE(songs.empty());
  // Two renderings in the same process must match sample for sample. State carried over from one
  // to the next, such as a noise generator that is not reseeded, would show here and would also
  // make the stored hashes depend on the order of rendering.
  EXPECT_EQ(RenderSongPcm(*songs[0], 2), RenderSongPcm(*songs[0], 2));
  EXPECT_EQ(RenderEffect(SoundBankEffects()[0]), RenderEffect(SoundBankEffects()[0]));
}

// Each case: a bad entry next to a good one. The bad one is reported with file and path and
// skipped (or read with a default); the good one is still read; nothing throws.
TEST(SoundBankDataTest, BadEffectsAreReportedWithFileAndPathAndSkipped) {
  // "spark" is the one shared layer that exists. Cases naming it get past the name check and fail
  // on `notes` or `step`, while "glow" fails on the name itself.
  const std::map<std::string, ToneLayer> bases = {{"spark", ToneLayer{}}};
  // `error` is only a part of the expected line. Some entries leave out the file name or the start
  // of the path, and others stop before the end of a long list of choices.
  const struct {
    const char* effect;
    const char* error;
  } cases[] = {
      {R"({"layers": [{}]})", "fx.json: /effects/0/name: expected the clip's name"},
      {R"({"name": "a", "layers": []})", "fx.json: /effects/0/layers: expected at least one layer"},
      {R"({"name": "a", "layers": {"gain": 1}})", "fx.json: /effects/0/layers: expected a list of layers"},
      {R"({"name": "a", "layers": [{"shape": "gong"}]})", "/effects/0/layers/0/shape: expected one of whoosh, thud"},
      {R"({"name": "a", "layers": [{"shape": "bell", "ring": 1}]})", "/layers/0/note: expected a number (a bell needs it)"},
      {R"({"name": "a", "layers": [{"shape": "bell", "note": 60, "pitch": 2}]})", "/layers/0/pitch: unknown key"},
      {R"({"name": "a", "layers": [{"gain": "loud"}]})", "/effects/0/layers/0/gain: expected a number, not a string"},
      {R"({"name": "a", "layers": [{"freq": 1e300}]})", "/layers/0/freq: expected a number, not 1e+300"},
      {R"({"name": "a", "layers": [{"wave": "hum"}]})", "/layers/0/wave: expected one of sine, triangle"},
      {R"({"name": "a", "layers": [{"env": [0.1, 0.2]}]})", "/layers/0/env: expected [attack, decay, sustain, release]"},
      {R"({"name": "a", "layers": [{"note": 60, "freq": 440}]})", "/layers/0/note: expected either \"note\" or \"freq\""},
      {R"({"name": "a", "layers": [{"arpeggio": "glow", "notes": [60], "step": 0.1}]})",
       "/layers/0/arpeggio: expected the name of a shared layer"},
      {R"({"name": "a", "layers": [{"arpeggio": "spark", "notes": [], "step": 0.1}]})",
       "/layers/0/notes: expected a list of MIDI notes"},
      {R"({"name": "a", "layers": [{"arpeggio": "spark", "notes": [60], "step": 0}]})", "/layers/0/step: expected seconds"},
      {R"({"name": "a", "peak": 3, "layers": [{}]})", "/effects/0/peak: expected a level above 0 and at most 1"},
      {R"({"name": "a", "layers": [{}], "volume": 1})", "/effects/0/volume: unknown key"},
      {R"(7)", "fx.json: /effects/0: expected an object, not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effect);
    std::vector<std::string> errors;
    std::vector<EffectDef> effects;
    // The bad effect goes first, which is why the paths say /effects/0, and the good one follows
    // it, so a reader that gave up at the first fault would be caught.
    const auto file = nlohmann::json::parse(std::string(R"({"effects": [)") + c.effect +
                                            R"(, {"name": "good", "layers": [{"shape": "bell", "note": 72}]}]})");
    ReadEffectsFile(file, "fx.json", bases, effects, errors);
    // The first line names the fault; a skipped effect may add one saying so.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    // back() needs at least one effect, hence the assertion. The good effect is looked for at the
    // end because a bad one read with a default may stand before it.
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back().name, "good");
    EXPECT_EQ(effects.back().layers.size(), 1u);
  }
  std::vector<std::string> errors;
  std::vector<EffectDef> effects;
  // Both calls append to the same list, so the comparison below checks the two messages and their
  // order. An empty path, "/", means the document itself.
  ReadEffectsFile(nlohmann::json::array(), "fx.json", bases, effects, errors);
  ReadEffectsFile(nlohmann::json::object(), "fx.json", bases, effects, errors);
  EXPECT_EQ(errors, (std::vector<std::string>{"fx.json: /: expected an object, not a list",
                                               "fx.json: /effects: expected a list of effects"}));
  // The list still holds the two errors from above and has to be emptied for the count of one to
  // hold.
  errors.clear();
  ReadSoundBank("sounds/no_such_index.json", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "sounds/no_such_index.json: cannot be read");
}

TEST(SoundBankDataTest, BadSongsAreReportedWithFileAndPathAndWhatIsGoodStillPlays) {
  // Only "lead" is defined, so a track that asks for "tuba" has no instrument to use.
  const std::map<std::string, Instrument> instruments = {{"lead", Instrument{}}};
  const char* goodTrack = R"({"name": "lead", "instrument": "lead"})";
  // C5 held for a second token, then E5, then a rest: two notes, which is the number of events
  // expected in the end.
  const char* goodPart = R"({"track": "lead", "bar": 0, "notes": "C5 - E5 ."})";
  // Each case adds one faulty track or one faulty part after the good one, so its path has index
  // 1. The song has two bars, which puts bar 9 and the end bar 99 out of range.
  const struct {
    const char* extraTrack;
    const char* extraPart;
    const char* error;
  } cases[] = {
      {R"({"name": "x", "instrument": "tuba"})", "", "song.json: /tracks/1/instrument: expected the name of an instrument"},
      {R"({"name": "x", "drum": "cowbell"})", "", "song.json: /tracks/1/drum: expected one of kick, snare"},
      {R"({"name": "lead", "drum": "kick"})", "", "song.json: /tracks/1/name: expected a name no other track has"},
      {R"({"name": "x", "instrument": "lead", "cutoff": "high"})", "", "/tracks/1/cutoff: expected a number"},
      {"", R"({"track": "bass", "bar": 0, "notes": "C4"})", "song.json: /parts/1/track: expected the name of one of"},
      {"", R"({"track": "lead", "bar": 9, "notes": "C4"})", "song.json: /parts/1/bar: expected the bar the line starts"},
      {"", R"({"track": "lead", "bar": 0, "phrase": "chorus"})", "/parts/1/phrase: expected the name of one of the song's phrases"},
      {"", R"({"track": "lead", "from": 0, "to": 99, "beat": "x..."})", "/parts/1: expected bars \"from\" and \"to\""},
      {"", R"({"track": "lead", "from": 0, "to": 2, "degrees": "1 5", "low": 300})", "/parts/1/low: expected the lowest MIDI note"},
      {"", R"({"track": "lead", "bar": 0, "notes": "C4", "stepsPerToken": 0})", "/parts/1/stepsPerToken: expected 1 to 64"},
      {"", R"({"track": "lead", "from": 0, "to": 2})", "/parts/1: expected \"notes\", \"phrase\", \"degrees\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // The comma is added only together with an extra entry, as a trailing one would not be valid
    // JSON and parse would throw.
    const std::string tracks = std::string(goodTrack) + (*c.extraTrack ? std::string(", ") + c.extraTrack : "");
    const std::string parts = std::string(goodPart) + (*c.extraPart ? std::string(", ") + c.extraPart : "");
    const auto json = nlohmann::json::parse(R"({"name": "s", "bpm": 120, "bars": 2, "tracks": [)" + tracks +
                                            R"(], "parts": [)" + parts + "]}");
    std::vector<std::string> errors;
    const auto song = ReadSongFile(json, "song.json", instruments, errors);
    // Exactly one error is allowed: a faulty entry must not set off further complaints about the
    // good track or part.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors[0]);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    ASSERT_TRUE(song);
    EXPECT_EQ(song->events.size(), 2u) << "the good line still plays";
  }
  // A song that cannot be made at all is skipped.
  for (const char* bad : {R"({"bpm": 120, "tracks": [{"name": "lead", "instrument": "lead"}]})",
                          R"({"name": "s", "bpm": -5, "tracks": [{"name": "lead", "instrument": "lead"}]})",
                          R"({"name": "s", "bars": 100000, "tracks": [{"name": "lead", "instrument": "lead"}]})",
                          R"({"name": "s", "tracks": []})", R"(["s"])"}) {
    std::vector<std::string> errors;
    // The reader has to return no song and say why. How many errors it gives is left open here,
    // unlike for the faults above.
    EXPECT_FALSE(ReadSongFile(nlohmann::json::parse(bad), "song.json", instruments, errors)) << bad;
    EXPECT_FALSE(errors.empty()) << bad;
  }
}

TEST(SongWriterTest, ReadsNotesChordsAndBeats) {
  int midi = 0;
  struct Case {
    const char* name;
    int midi;
  } cases[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb5", 82}, {"B#3", 60}, {"Cb4", 59}};
  // The number is 12 * (octave + 1) plus the semitone within the octave: F#3 is 48 + 6 = 54. An
  // accidental may cross the octave, so B#3 is 48 + 11 + 1 = 60, the same key as C4, and Cb4 is 60
  // - 1 = 59.
  for (const Case& c : cases) {
    ASSERT_TRUE(ParseNoteName(c.name, midi)) << c.name;
    EXPECT_EQ(midi, c.midi) << c.name;
  }
  // These cover a letter beyond G, a missing octave, an octave that is too high, a small letter,
  // and an accidental without an octave.
  for (const char* bad : {"H4", "C", "C9", "c4", "C#"}) EXPECT_FALSE(ParseNoteName(bad, midi)) << bad;

  SongWriter w("t", 120, 2);
  // One chord per bar: A minor in the first, G seventh in the second. The degrees below are taken
  // from the chord of their bar.
  w.SetChords("Am G7");
  const int bass = w.AddTrack("bass", {});
  const int kick = w.AddDrum("kick", DrumKind::kKick, 1);
  w.Degrees(bass, 0, 2, "1 - 5 . 7 . . .", 36);
  w.Notes(bass, 1, "E5 - - .", 4);
  w.Beat(kick, 0, 2, "x...o...");
  const auto song = w.Finish();
  std::vector<float> bassNotes, kicks;
  // With only two tracks, whatever is not bass is a kick. The velocities keep the order of the
  // events, which the comparison of the kicks relies on.
  for (const SongEvent& e : song->events) (e.track == bass ? bassNotes : kicks).push_back(e.velocity);
  // Root, fifth and seventh (octave for a triad) per bar, then the held note; four hits a bar.
  ASSERT_EQ(bassNotes.size(), 7u);
  // An x is a full hit and an o a soft one at 0.55. The pattern holds one of each, so four hits a
  // bar mean that it is repeated to fill the bar.
  EXPECT_EQ(kicks, (std::vector<float>{1, 0.55f, 1, 0.55f, 1, 0.55f, 1, 0.55f}));
  // The bass root and a kick both fall on the first step, and the bass is expected to come first.
  // With 36 as the lowest note allowed, the A at 33 is too low, so the root is the next one up,
  // 45.
  const SongEvent& root = song->events.front();
  EXPECT_NEAR(root.frequency, synth::NoteFrequency(45), 0.01f);  // A2
  EXPECT_EQ(root.gateFrames, song->StepFrame(2));                // held for two steps
}

TEST(SongWriterTest, BadTokensAreLoggedOnceAndReadAsRests) {
  std::vector<std::string> lines;
  // The lambda writes to a local list by reference, so this sink must not stay installed after the
  // test returns.
  LogSink previous = SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
  SongWriter w("sloppy", 120, 1);
  w.SetChords("Xm");
  const int lead = w.AddTrack("lead", {});
  // Two of the four tokens are unreadable, and so is the chord above. The three mistakes together
  // must give one log line, and the two good notes remain.
  w.Notes(lead, 0, "C4 H4 D4 ?");
  const auto song = w.Finish();
  // Restored before the assertions, because a failing ASSERT leaves the function at once and would
  // skip it.
  SetLogSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("sloppy"), std::string::npos);
  EXPECT_EQ(song->events.size(), 2u);
}

}  // namespace
}  // namespace vt::test
