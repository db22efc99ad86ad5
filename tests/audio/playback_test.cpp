// Playback through OpenAL's loopback device (no sound card needed) and headless timing.

#include "engine/audio/effects_pool.h"
#include "engine/audio/song_writer.h"
#include "engine/audio/sound_bank.h"
#include "engine/time/time.h"
#include "tests/audio/audio_fixture.h"

namespace vt::test {
namespace {

/// Frequency from the rising zero crossings, interpolated between samples.
float ZeroCrossingFrequency(const std::vector<float>& x, std::size_t from, std::size_t to) {
  // A negative value marks "no crossing yet". Crossing times are never negative, since the search
  // starts at `from + 1` and each time lies at or after sample i - 1.
  double first = -1, last = -1;
  int count = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (x[i - 1] < 0 && x[i] >= 0) {
      // The line between the two samples is solved for zero. With x[i - 1] = -0.1 and x[i] = 0.3
      // the fraction is -0.1 / -0.4 = 0.25, a quarter of a sample after i - 1.
      const double t = static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
      if (first < 0) first = t;
      last = t;
      ++count;
    }
  }
  // A run of n crossings encloses n - 1 periods, so three crossings span two. Fewer than two give
  // 0 and avoid dividing by an empty span.
  return count > 1 ? static_cast<float>((count - 1) * kRate / (last - first)) : 0.0f;
}

/// The strongest frequency between lo and hi Hz (1 Hz steps, Goertzel over a Hann window).
float PeakFrequency(const std::vector<float>& x, std::size_t from, std::size_t n, float lo, float hi) {
  // Starting below zero lets even a silent window, whose power is 0, replace the initial value, so
  // the result is then `lo`. The caller must keep from + n within x, and n above 1.
  float best = 0, bestPower = -1;
  for (float f = lo; f <= hi; f += 1.0f) {
    const double w = 2 * std::cos(2 * synth::kPi * f / kRate);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2 * synth::kPi * i / (n - 1));
      const double s = x[from + i] * hann + w * s1 - s2;
      s2 = s1;
      s1 = s;
    }
    // This is the squared magnitude taken from the last two filter states, so the phase of the
    // tone does not matter.
    const double power = s1 * s1 + s2 * s2 - w * s1 * s2;
    if (power > bestPower) {
      bestPower = static_cast<float>(power);
      best = f;
    }
  }
  return best;
}

class PlaybackTest : public AudioTest {};

TEST_F(PlaybackTest, PitchScalesTheHeardFrequency) {
  Open({.output = AudioOutput::kLoopback});
  for (float pitch : {1.0f, 0.75f, 1.5f}) {
    SCOPED_TRACE(pitch);
    // `mixed` gathers the output of all frames, so without clearing it the next pitch would be
    // measured together with the previous one.
    mixed.clear();
    AudioSource* s = MakeSource(SineClip("tone", 440, 1.0f));
    s->pitch = pitch;
    s->Play();
    Frames(30);
    const std::vector<float> left = Left(mixed);
    // The first 1024 samples are left out of the measurement. At pitch 0.75 the expected tone is
    // 330 Hz, give or take 1.65 Hz.
    EXPECT_NEAR(ZeroCrossingFrequency(left, 1024, left.size()), 440 * pitch, 440 * pitch * 0.005f);
    s->Stop();
  }
}

TEST_F(PlaybackTest, TheCoinChimeAtPitchThreeQuartersSoundsAFourthLower) {
  RegisterSoundBank();
  Open({.output = AudioOutput::kLoopback});
  const auto coin = Assets<AudioClip>::Find("audioCoin");
  ASSERT_TRUE(coin);
  float peaks[2] = {};
  const float pitches[2] = {1.0f, 0.75f};
  for (int i = 0; i < 2; ++i) {
    mixed.clear();
    AudioSource* s = MakeSource(coin);
    s->pitch = pitches[i];
    s->Play();
    Frames(6);
    const std::vector<float> left = Left(mixed);
    // The first bell note, before the second begins.
    peaks[i] = PeakFrequency(left, 64, 2048, 500, 2500);
    s->Stop();
  }
  // Only the ratio is checked, so the chime may be retuned without touching this test. Three
  // quarters of a frequency is a perfect fourth down.
  EXPECT_NEAR(peaks[1] / peaks[0], 0.75f, 0.01f);
}

TEST_F(PlaybackTest, AOnceSourceStopsAndALoopingOneKeepsPlaying) {
  Open({.output = AudioOutput::kLoopback});
  const auto clip = SineClip("short", 300, 0.2f);
  AudioSource* once = MakeSource(clip);
  AudioSource* looping = MakeSource(clip, true);
  once->Play();
  looping->Play();
  // Sixty frames are about a second, so the 0.2 s clip ends once in `once` and comes round several
  // times in `looping`.
  Frames(60);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looping->isPlaying());
  const std::vector<float> left = Left(mixed);
  EXPECT_GT(Rms(left.data() + left.size() - 4410, 4410), 0.05f) << "the loop went quiet";
  looping->Stop();
  EXPECT_FALSE(looping->isPlaying());
  // Zero busy voices shows that the source which ended by itself gave its voice back too, not just
  // the one stopped here.
  EXPECT_EQ(audio->busyVoices(), 0);
}

TEST_F(PlaybackTest, StreamedMusicLoopsWithoutAGap) {
  Open({.output = AudioOutput::kLoopback, .streamBuffers = 3, .streamBufferFrames = 2048});
  // One bar at 240 bpm: a second-long loop, streamed through small buffers.
  SongWriter w("test loop", 240, 1);
  const int pad = w.AddTrack("pad", {.wave = synth::Wave::kTriangle, .env = {0.001f, 0.1f, 1, 0.01f}, .gain = 0.5f});
  w.Notes(pad, 0, "A4 - - - - - - -");
  auto song = AudioClip::FromSong("test loop", w.Finish());
  EXPECT_NEAR(song->length(), 1.0f, 1e-3f);
  AudioSource* music = MakeSource(song, true);
  music->Play();
  // The 200 frames cover more than three passes of the loop, while the three buffers hold only
  // 6144 sample frames, so the stream must be refilled and wrapped repeatedly.
  Frames(200);
  EXPECT_TRUE(music->isPlaying());
  const std::vector<float> left = Left(mixed);
  // The level is taken in windows of 441 samples, 10 ms each, because a short gap at the loop
  // point would vanish in the level of the whole recording.
  for (std::size_t at = 4410; at + 441 <= left.size(); at += 441)
    ASSERT_GT(Rms(left.data() + at, 441), 0.02f) << "silent at " << at / 44100.0 << " s";
}

TEST_F(PlaybackTest, HeadlessTimingMatchesTheDevice) {
  int stoppedAfter[2] = {};
  const AudioOutput outputs[2] = {AudioOutput::kLoopback, AudioOutput::kSilent};
  for (int i = 0; i < 2; ++i) {
    Open({.output = outputs[i]});
    // Half a second at half speed lasts a second.
    AudioSource* s = MakeSource(SineClip("half", 500, 0.5f));
    s->pitch = 0.5f;
    s->Play();
    int frames = 0;
    // The limit of 200 frames ends the loop if the source never stops; the comparison with 60 then
    // fails instead of the test hanging.
    while (s->isPlaying() && frames < 200) {
      Frame();
      ++frames;
    }
    stoppedAfter[i] = frames;
    // Closing here gives the next output a fresh start. GoogleTest calls TearDown once more after
    // the body.
    TearDown();
  }
  EXPECT_NEAR(stoppedAfter[0], 60, 1);
  EXPECT_NEAR(stoppedAfter[1], stoppedAfter[0], 1);
}

TEST_F(PlaybackTest, ThePoolGivesAFreeSourceOrTheFirstWhenAllAreBusy) {
  Open({.output = AudioOutput::kSilent});
  const AudioClipRef clip(SineClip("blip", 800, 0.1f), "blip");
  std::vector<Ref<AudioSource>> pool;
  for (int i = 0; i < 3; ++i) pool.push_back(MakeSource(nullptr));

  EXPECT_EQ(PlayOnFreeSource(pool, clip), pool[0].get());
  EXPECT_EQ(PlayOnFreeSource(pool, clip, 0.8f), pool[1].get());
  EXPECT_FLOAT_EQ(pool[1]->pitch, 0.8f);
  EXPECT_EQ(PlayOnFreeSource(pool, clip), pool[2].get());
  EXPECT_EQ(PlayOnFreeSource(pool, clip), pool[0].get()) << "all busy: the first";
  // The blip lasts about six frames, so after three the sources are still playing and the stopped
  // one is the only free choice.
  Frames(3);
  pool[1]->Stop();
  EXPECT_EQ(PickFreeSource(pool), pool[1].get());

  // Dead sources are passed over; a pool with none left, or no clip, plays nothing.
  engine.DestroyImmediate(pool[0]->gameObject());
  EXPECT_EQ(PickFreeSource(std::span(pool).first(1)), nullptr);
  EXPECT_EQ(PlayOnFreeSource({}, clip), nullptr);
  EXPECT_EQ(PlayOnFreeSource(pool, {}), nullptr);
}

TEST_F(PlaybackTest, WhenEveryVoiceIsBusyTheOldestOneShotGivesWay) {
  Open({.output = AudioOutput::kSilent, .voices = 2});
  const auto clip = SineClip("long", 200, 5);
  AudioSource* music = MakeSource(clip, true);
  AudioSource* first = MakeSource(clip);
  AudioSource* second = MakeSource(clip);
  music->Play();
  first->Play();
  // Both voices are taken, so this third Play must evict a source. The loop is the oldest but is
  // spared, which leaves `first`.
  second->Play();
  EXPECT_TRUE(music->isPlaying()) << "a loop outlives one-shots";
  EXPECT_FALSE(first->isPlaying());
  EXPECT_TRUE(second->isPlaying());
}

TEST_F(PlaybackTest, PausingWithTheTimeScaleOnlyWhenAsked) {
  for (bool asked : {false, true}) {
    SCOPED_TRACE(asked);
    Open({.output = AudioOutput::kSilent, .pauseOnTimeScaleZero = asked});
    AudioSource* s = MakeSource(SineClip("quarter", 500, 0.25f));
    s->Play();
    Frames(3);
    Time::timeScale = 0;
    Frames(30);
    // A sound started during the pause plays through it.
    AudioSource* click = MakeSource(SineClip("click", 900, 0.05f));
    click->Play();
    Frames(6);
    EXPECT_FALSE(click->isPlaying());
    // The 0.25 s sound needs about 15 frames and has had 3. If not asked to pause, it runs out
    // during the 30 frames at time scale zero; if asked, it keeps its rest and ends within the 15
    // frames after.
    EXPECT_EQ(s->isPlaying(), asked);
    Time::timeScale = 1;
    Frames(15);
    EXPECT_FALSE(s->isPlaying());
    TearDown();
  }
}

TEST_F(PlaybackTest, PlayOnEnableAndDisablingStops) {
  Open({.output = AudioOutput::kSilent});
  SceneObject* o = engine.CreateObject("o");
  // The object is inactive while the source is set up, so the clip and loop flag are in place when
  // enabling starts it.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = AudioClipRef(SineClip("hum", 100, 1), "hum");
  s->loop = true;
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  o->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->playOnEnable = false;
  o->SetActive(true);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(PlaybackTest, WithoutAnAudioSystemNothingPlays) {
  // Open is not called here, so there is no system to play on, and Play must simply leave the
  // source stopped.
  AudioSource* s = MakeSource(SineClip("tone", 440, 1));
  s->Play();
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace vt::test
