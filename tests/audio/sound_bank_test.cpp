// The synthesised bank: every clip the game looks up exists and sounds, without clipping;
// loops join without a click; songs are written without mistakes.

#include "engine/audio/song_player.h"
#include "engine/audio/song_writer.h"
#include "engine/audio/sound_bank.h"
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vt::test {
namespace {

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
    const int a = std::abs(static_cast<int>(s));
    l.peak = std::max(l.peak, a);
    sum += static_cast<double>(s) * s;
    run = a >= 32700 ? run + 1 : 0;
    l.longestFullScaleRun = std::max(l.longestFullScaleRun, run);
  }
  l.rms = pcm.empty() ? 0 : std::sqrt(sum / pcm.size()) / 32768.0;
  return l;
}

class SoundBankTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LogSink previous = SetLogSink([](std::string_view line) { BankLog().emplace_back(line); });
    RegisterSoundBank();
    SetLogSink(previous);
  }
  static std::vector<std::string>& BankLog() {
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
  for (const char* list : {"audioPoStart", "audioPoNear", "audioPoFar", "audioMissCatchMale", "audioMissCatchFemale",
                           "audioDeliveryBag"}) {
    const auto clips = SoundBankList(list, 21);
    ASSERT_FALSE(clips.empty()) << list;
    for (const auto& c : clips) EXPECT_TRUE(c) << list;
  }
  EXPECT_TRUE(BankLog().empty()) << BankLog().front();
}

TEST_F(SoundBankTest, EffectsSoundWithoutClipping) {
  for (const EffectDef& def : SoundBankEffects()) {
    const auto clip = Assets<AudioClip>::Find(def.name);
    ASSERT_TRUE(clip) << def.name;
    const Level l = Measure(clip->samples());
    EXPECT_GT(l.rms, 0.01) << def.name << " is (nearly) silent";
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
    const auto& pcm = Assets<AudioClip>::Find(def.name)->samples();
    int largestStep = 0;
    for (std::size_t i = 1; i < pcm.size(); ++i) largestStep = std::max(largestStep, std::abs(pcm[i] - pcm[i - 1]));
    EXPECT_LE(std::abs(pcm.front() - pcm.back()), largestStep) << def.name;
  }
  EXPECT_GE(loops, 3);
}

TEST_F(SoundBankTest, SongsAreLoopsOfTwentyToFortySecondsThatSoundWithoutClipping) {
  for (const auto& song : SoundBankSongs()) {
    const auto clip = Assets<AudioClip>::Find(song->name);
    ASSERT_TRUE(clip && clip->streamed()) << song->name;
    EXPECT_GE(clip->length(), 20.0f) << song->name;
    EXPECT_LE(clip->length(), 40.0f) << song->name;
    // Past the first bars, where every part has come in.
    const std::vector<std::int16_t> pcm = RenderSongPcm(*song, 12);
    const Level l = Measure(std::vector<std::int16_t>(pcm.begin() + pcm.size() / 2, pcm.end()));
    EXPECT_GT(l.rms, 0.05) << song->name;
    EXPECT_LT(l.longestFullScaleRun, 2) << song->name << " clips";
  }
}

TEST_F(SoundBankTest, SongRenderingIsDeterministic) {
  const auto songs = SoundBankSongs();
  EXPECT_EQ(RenderSongPcm(*songs[0], 2), RenderSongPcm(*songs[0], 2));
  EXPECT_EQ(RenderEffect(SoundBankEffects()[0]), RenderEffect(SoundBankEffects()[0]));
}

TEST(SongWriterTest, ReadsNotesChordsAndBeats) {
  int midi = 0;
  struct Case {
    const char* name;
    int midi;
  } cases[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb5", 82}, {"B#3", 60}, {"Cb4", 59}};
  for (const Case& c : cases) {
    ASSERT_TRUE(ParseNoteName(c.name, midi)) << c.name;
    EXPECT_EQ(midi, c.midi) << c.name;
  }
  for (const char* bad : {"H4", "C", "C9", "c4", "C#"}) EXPECT_FALSE(ParseNoteName(bad, midi)) << bad;

  SongWriter w("t", 120, 2);
  w.SetChords("Am G7");
  const int bass = w.AddTrack("bass", {});
  const int kick = w.AddDrum("kick", DrumKind::kKick, 1);
  w.Degrees(bass, 0, 2, "1 - 5 . 7 . . .", 36);
  w.Notes(bass, 1, "E5 - - .", 4);
  w.Beat(kick, 0, 2, "x...o...");
  const auto song = w.Finish();
  std::vector<float> bassNotes, kicks;
  for (const SongEvent& e : song->events) (e.track == bass ? bassNotes : kicks).push_back(e.velocity);
  // Root, fifth and seventh (octave for a triad) per bar, then the held note; four hits a bar.
  ASSERT_EQ(bassNotes.size(), 7u);
  EXPECT_EQ(kicks, (std::vector<float>{1, 0.55f, 1, 0.55f, 1, 0.55f, 1, 0.55f}));
  const SongEvent& root = song->events.front();
  EXPECT_NEAR(root.frequency, synth::NoteFrequency(45), 0.01f);  // A2
  EXPECT_EQ(root.gateFrames, song->StepFrame(2));                // held for two steps
}

TEST(SongWriterTest, BadTokensAreLoggedOnceAndReadAsRests) {
  std::vector<std::string> lines;
  LogSink previous = SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
  SongWriter w("sloppy", 120, 1);
  w.SetChords("Xm");
  const int lead = w.AddTrack("lead", {});
  w.Notes(lead, 0, "C4 H4 D4 ?");
  const auto song = w.Finish();
  SetLogSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("sloppy"), std::string::npos);
  EXPECT_EQ(song->events.size(), 2u);
}

}  // namespace
}  // namespace vt::test
