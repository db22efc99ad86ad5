/*
 * Turns a Song's events into interleaved stereo 16-bit samples as the caller asks for them. Render
 * cuts time at event starts, the loop's end and kBlock, so a voice always starts on the first
 * frame of a block. Active voices then add themselves to the dry and send buffers, and MixBlock
 * adds the echo and writes the output. Oscillator, filter and envelope state lives in the voices,
 * so a note carries on unbroken from block to block. The player keeps only a pointer to the song,
 * which must outlive the playing.
 */
#include "engine/audio/song_player.h"

#include <algorithm>
#include <cmath>

namespace vt {

using namespace synth;

namespace {
constexpr float kTwoPi = 2.0f * kPi;
constexpr std::size_t kDelayFrames = 2 * kSampleRate;

// The factor that, applied once per frame, brings a level down to 1/e after `seconds`. Zero
// seconds gives 0, so the level is gone after its first frame.
float DecayPerFrame(float seconds) { return seconds > 0 ? std::exp(-1.0f / (seconds * kSampleRate)) : 0.0f; }
}  // namespace

SongPlayer::SongPlayer() : delayLeft_(kDelayFrames, 0.0f), delayRight_(kDelayFrames, 0.0f) {}

// Null is allowed and stops the music, as Render then returns 0. Clearing the echo lines keeps
// repeats of the previous song out of this one, and resetting the seed gives the voices the same
// noise seeds on each start.
void SongPlayer::Start(const Song* song) {
  song_ = song;
  position_ = 0;
  nextEvent_ = 0;
  for (Voice& v : voices_) v.active = false;
  std::fill(delayLeft_.begin(), delayLeft_.end(), 0.0f);
  std::fill(delayRight_.begin(), delayRight_.end(), 0.0f);
  delayPos_ = 0;
  seed_ = 1;
}

int SongPlayer::activeVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.active ? 1 : 0;
  return n;
}

void SongPlayer::StartVoice(const SongEvent& e) {
  const SongTrack& track = song_->tracks[e.track];
  if (!track.isDrum && track.instrument.mono) {
    for (Voice& v : voices_)
      if (v.active && v.track == e.track && v.age < v.gate) {
        // Moving the gate to the present age starts the release now, and the end moves with it: a
        // note gated for 1000 frames but cut at 400 ends at 400 plus its release. Notes past their
        // gate are left alone, or their release would start afresh.
        v.gate = static_cast<std::int32_t>(v.age);
        v.end = v.gate + static_cast<std::int32_t>(track.instrument.env.release * kSampleRate);
      }
  }
  Voice* slot = nullptr;
  for (Voice& v : voices_)
    if (!v.active) {
      slot = &v;
      break;
    }
  if (!slot) {
    // Every voice busy: the one that has sounded longest makes room.
    slot = &voices_[0];
    for (Voice& v : voices_)
      if (v.age > slot->age) slot = &v;
  }
  Voice& v = *slot;
  // Clears age, phases and filter memory, so nothing of a voice that made room leaks into the new
  // sound.
  v = Voice{};
  v.active = true;
  v.track = e.track;
  v.gate = e.gateFrames;
  v.frequency = e.frequency;
  v.velocity = e.velocity;
  // The seed moves on with each voice, so repeated hits of one drum do not share their noise.
  // Setting the low bit keeps it from being 0.
  seed_ = seed_ * 1664525u + 1013904223u;
  v.noise = Noise(seed_ | 1u);
  v.osc2.phase = 0.37f;
  const float pan = track.isDrum ? track.drumPan : track.instrument.pan;
  // Maps pan -1..1 to an angle of 0..pi/2. Cosine and sine keep the total power equal at every
  // position: the centre gives 0.707 to each side.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi * 0.25f;
  v.panLeft = std::cos(angle);
  v.panRight = std::sin(angle);
  if (track.isDrum) {
    const float tune = std::exp2(track.drumTune / 12.0f);
    // For drums, frequency holds a tuning factor rather than Hz: 12 semitones give 2. RenderDrum
    // multiplies its own pitches by it.
    v.frequency = tune;
    // t1 and t2 are the times in which env1 and env2 fall to 1/e, and length is when the voice is
    // freed. The event's gate plays no part. Each length is over three times the longer decay, so
    // the cut is quiet: the kick's env1 is down to about 2% after 0.6 s.
    float t1 = 0.1f, t2 = 0.1f, length = 0.5f;
    switch (track.drum) {
      case DrumKind::kKick: t1 = 0.16f; t2 = 0.004f; length = 0.6f; break;
      case DrumKind::kSnare: t1 = 0.06f; t2 = 0.11f; length = 0.5f; break;
      case DrumKind::kClap: t1 = 0.12f; t2 = 0.12f; length = 0.5f; break;
      case DrumKind::kClosedHat: t1 = 0.03f; t2 = 0.03f; length = 0.2f; break;
      case DrumKind::kOpenHat: t1 = 0.2f; t2 = 0.2f; length = 0.9f; break;
      case DrumKind::kShaker: t1 = 0.045f; t2 = 0.045f; length = 0.25f; break;
      case DrumKind::kTom: t1 = 0.22f; t2 = 0.05f; length = 0.9f; break;
      case DrumKind::kCrash: t1 = 0.9f; t2 = 0.25f; length = 3.0f; break;
    }
    v.env1 = v.env2 = 1;
    v.env1Decay = DecayPerFrame(t1);
    v.env2Decay = DecayPerFrame(t2);
    v.end = static_cast<std::int32_t>(length * kSampleRate);
  } else {
    const Instrument& in = track.instrument;
    v.end = v.gate + static_cast<std::int32_t>(in.env.release * kSampleRate);
    v.boost = 1;
    v.boostDecay = DecayPerFrame(in.filterDecay);
    v.fmLevel = 1;
    v.fmDecay = DecayPerFrame(in.fmDecay);
  }
}

// Adds up to `frames` samples to the mix, which Render has zeroed, and goes on from where the
// voice's last block stopped. It frees the voice and returns early when its age reaches the end.
void SongPlayer::RenderNote(Voice& v, const SongTrack& t, int frames) {
  const Instrument& in = t.instrument;
  const float gateSeconds = static_cast<float>(v.gate) / kSampleRate;
  const float detune = in.detuneCents != 0 ? std::exp2(in.detuneCents / 1200.0f) : 0.0f;
  const float gain = in.gain * v.velocity;
  const float vibratoStep = in.vibratoRate / kSampleRate;
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(v.age) / kSampleRate;
    const float env = in.env.Level(t, gateSeconds);
    float f = v.frequency;
    if (in.vibratoDepth > 0) {
      // Vibrato fades in over the first quarter second, as a player would.
      const float depth = in.vibratoDepth * std::min(1.0f, t * 4.0f);
      // The phase is accumulated in the voice, so the vibrato does not jump at block borders.
      f *= 1.0f + 0.0578f * depth * std::sin(kTwoPi * v.vibratoPhase);
      v.vibratoPhase += vibratoStep;
      if (v.vibratoPhase >= 1) v.vibratoPhase -= 1;
    }
    float s;
    if (in.fmRatio > 0) {
      // fmLevel falls from 1, so the note starts bright and mellows towards a plain sine.
      const float mod = std::sin(kTwoPi * v.modPhase) * in.fmIndex * v.fmLevel;
      v.modPhase += f * in.fmRatio / kSampleRate;
      if (v.modPhase >= 1) v.modPhase -= 1;
      s = std::sin(kTwoPi * v.osc1.phase + mod);
      v.osc1.Next(Wave::kSine, f);
      v.fmLevel *= v.fmDecay;
    } else {
      s = v.osc1.Next(in.wave, f, in.pulseWidth);
      // Averaging the two oscillators keeps a detuned note within the level of a single one.
      if (detune > 0) s = 0.5f * (s + v.osc2.Next(in.wave, f * detune, in.pulseWidth));
    }
    if (in.filter != FilterKind::kNone) {
      // The cutoff follows its envelope in steps of 16 samples (0.4 ms): inaudible, and it
      // spares the filter most of its coefficient updates.
      if ((v.age & 15) == 0) v.cutoff = in.cutoff + in.filterEnv * v.boost;
      // The update goes by the voice's age, not the block's index, so a new voice sets its cutoff
      // on its first sample and block borders do not shift the steps. At age 5000 the value set at
      // 4992 still holds, which is why it is stored in the voice.
      s = v.filter.Process(s, in.filter, v.cutoff, in.resonance);
      // With a cutoff of 500 and a filterEnv of 2000, the filter starts at 2500 Hz and is near
      // 1236 Hz after filterDecay seconds.
      v.boost *= v.boostDecay;
    }
    s *= env * gain;
    mixLeft_[i] += s * v.panLeft;
    mixRight_[i] += s * v.panRight;
    sendLeft_[i] += s * in.delaySend * v.panLeft;
    sendRight_[i] += s * in.delaySend * v.panRight;
    ++v.age;
    if (v.age >= v.end) {
      v.active = false;
      return;
    }
  }
}

void SongPlayer::RenderDrum(Voice& v, const SongTrack& t, int frames) {
  const float gain = t.drumGain * v.velocity;
  const float tune = v.frequency;
  for (int i = 0; i < frames; ++i) {
    const float time = static_cast<float>(v.age) / kSampleRate;
    float s = 0;
    switch (t.drum) {
      case DrumKind::kKick: {
        // The pitch drops from 178 Hz towards 48 Hz and is near 96 Hz after 1/28 s. Since it
        // changes all the time, the phase is summed frame by frame instead of computed from time.
        const float f = (48.0f + 130.0f * std::exp(-time * 28.0f)) * tune;
        s = std::sin(kTwoPi * v.osc1.phase) * v.env1 + 0.25f * v.noise.Next() * v.env2;
        v.osc1.phase += f / kSampleRate;
        if (v.osc1.phase >= 1) v.osc1.phase -= 1;
        break;
      }
      case DrumKind::kSnare: {
        const float tone = std::sin(kTwoPi * v.osc1.phase) * v.env1 * 0.45f;
        v.osc1.phase += 190.0f * tune / kSampleRate;
        if (v.osc1.phase >= 1) v.osc1.phase -= 1;
        s = tone + v.filter.Process(v.noise.Next(), FilterKind::kHighPass, 1600, 0.1f) * v.env2 * 0.8f;
        break;
      }
      // For the first 30 ms the level is a sawtooth that falls from 1 to 0 every 10 ms: 0.5 at 5
      // ms, back to 1 at 10 ms. env2 has been decaying since the start, so the tail takes over at
      // about 0.78.
      case DrumKind::kClap: {
        // Three quick slaps, then the room's tail.
        const float burst = time < 0.03f ? 1.0f - std::fmod(time, 0.01f) / 0.01f : v.env2;
        s = v.filter.Process(v.noise.Next(), FilterKind::kBandPass, 1150 * tune, 0.3f) * burst * 1.6f;
        break;
      }
      case DrumKind::kClosedHat:
      case DrumKind::kOpenHat:
        s = v.filter.Process(v.noise.Next(), FilterKind::kHighPass, 7200 * tune, 0.2f) * v.env1;
        break;
      case DrumKind::kShaker: {
        // An 8 ms rise softens the start, where the hats begin at full level.
        const float attack = std::min(1.0f, time / 0.008f);
        s = v.filter.Process(v.noise.Next(), FilterKind::kBandPass, 6000 * tune, 0.2f) * v.env1 * attack * 1.5f;
        break;
      }
      case DrumKind::kTom: {
        const float f = (100.0f + 60.0f * std::exp(-time * 12.0f)) * tune;
        s = std::sin(kTwoPi * v.osc1.phase) * v.env1 + 0.1f * v.noise.Next() * v.env2;
        v.osc1.phase += f / kSampleRate;
        if (v.osc1.phase >= 1) v.osc1.phase -= 1;
        break;
      }
      case DrumKind::kCrash: {
        // One noise sample feeds both filters, and each needs its own state, hence filter2.
        const float n = v.noise.Next();
        s = v.filter.Process(n, FilterKind::kHighPass, 4200, 0.1f) * v.env1 * 0.7f +
            v.filter2.Process(n, FilterKind::kBandPass, 8500, 0.3f) * v.env2 * 0.5f;
        break;
      }
    }
    v.env1 *= v.env1Decay;
    v.env2 *= v.env2Decay;
    s *= gain;
    mixLeft_[i] += s * v.panLeft;
    mixRight_[i] += s * v.panRight;
    ++v.age;
    if (v.age >= v.end) {
      v.active = false;
      return;
    }
  }
}

void SongPlayer::RenderVoice(Voice& v, int frames) {
  const SongTrack& t = song_->tracks[v.track];
  if (t.isDrum) RenderDrum(v, t, frames);
  else RenderNote(v, t, frames);
}

void SongPlayer::MixBlock(std::int16_t* out, int frames) {
  // The delay must stay within 1 and kDelayFrames - 1, as the ring buffer reaches back no further.
  // At 120 bpm with 16 steps to the bar, 3 steps are 0.375 s.
  const std::size_t delay = std::clamp<std::size_t>(
      static_cast<std::size_t>(song_->StepFrame(song_->delaySteps)), 1, kDelayFrames - 1);
  const float feedback = song_->delayFeedback;
  const float mix = song_->delayMix;
  const float master = song_->masterGain;
  for (int i = 0; i < frames; ++i) {
    // A ping-pong echo: each repeat crosses to the other side.
    const std::size_t read = (delayPos_ + kDelayFrames - delay) % kDelayFrames;
    // Both sides are read before either is written, as each feeds the other. Adding kDelayFrames
    // to the read position first keeps the unsigned subtraction from wrapping when delayPos_ is
    // smaller than the delay.
    const float dl = delayLeft_[read];
    const float dr = delayRight_[read];
    // Feedback must stay below 1 for the echo to die away: at 0.35 the repeats go 1, 0.35, 0.12.
    // delayMix sets only how loud they are heard, not how long they last.
    delayLeft_[delayPos_] = sendLeft_[i] + dr * feedback;
    delayRight_[delayPos_] = sendRight_[i] * 0.6f + dl * feedback;
    delayPos_ = (delayPos_ + 1) % kDelayFrames;
    // The conversion to 16 bits has no clamp of its own and relies on SoftClip to stay within
    // -1..1.
    const float l = SoftClip((mixLeft_[i] + dl * mix) * master);
    const float r = SoftClip((mixRight_[i] + dr * mix) * master);
    out[2 * i] = static_cast<std::int16_t>(std::lround(l * 32767.0f));
    out[2 * i + 1] = static_cast<std::int16_t>(std::lround(r * 32767.0f));
  }
}

// Returns the frames written, which is fewer than asked only when no song is set or an unlooped
// one ends. At that end, sounding voices and the echo are cut off and later calls return 0. When
// looping, both ring on over the seam.
int SongPlayer::Render(std::int16_t* out, int frames, bool loop) {
  if (!song_) return 0;
  const std::int64_t loopFrames = song_->LoopFrames();
  int done = 0;
  while (done < frames) {
    if (position_ >= loopFrames) {
      if (!loop) {
        song_ = nullptr;
        break;
      }
      position_ = 0;
      nextEvent_ = 0;
    }
    // Runs after the wrap, so events at frame 0 sound at once on every pass. It relies on the
    // events being sorted, and one at or past the loop's end is never reached.
    while (nextEvent_ < song_->events.size() && song_->events[nextEvent_].frame <= position_)
      StartVoice(song_->events[nextEvent_++]);
    // Render up to the next event, the loop's end or the block's end, whichever is first.
    std::int64_t until = loopFrames;
    if (nextEvent_ < song_->events.size()) until = std::min(until, song_->events[nextEvent_].frame);
    // Due events have already started, so the next one lies ahead of position_: at 1000 with an
    // event at 1100, at most 100 frames are rendered.
    const int n = static_cast<int>(std::min<std::int64_t>({until - position_, kBlock, frames - done}));
    std::fill_n(mixLeft_.begin(), n, 0.0f);
    std::fill_n(mixRight_.begin(), n, 0.0f);
    std::fill_n(sendLeft_.begin(), n, 0.0f);
    std::fill_n(sendRight_.begin(), n, 0.0f);
    for (Voice& v : voices_)
      if (v.active) RenderVoice(v, n);
    MixBlock(out + 2 * done, n);
    position_ += n;
    done += n;
  }
  return done;
}

// Renders in looping mode, so a song shorter than `seconds` repeats to fill the buffer of two
// samples per frame. Event times use the song's sampleRate but the voices use kSampleRate, so the
// two must match for tempo and pitch to agree.
std::vector<std::int16_t> RenderSongPcm(const Song& song, double seconds) {
  const auto frames = static_cast<std::int64_t>(std::max(0.0, seconds) * song.sampleRate);
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * 2);
  SongPlayer player;
  player.Start(&song);
  std::int64_t done = 0;
  while (done < frames) {
    const int n = static_cast<int>(std::min<std::int64_t>(frames - done, 4096));
    const int got = player.Render(pcm.data() + 2 * done, n, true);
    if (got <= 0) break;
    done += got;
  }
  return pcm;
}

}  // namespace vt
