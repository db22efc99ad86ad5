// The game's sound effects. Each entry is a named clip made of synthesised layers; to add a
// sound, add an entry here (docs/audio.md shows how the layers combine).

#include "engine/audio/sound_bank.h"

namespace vt {

using synth::Adsr;
using synth::FilterKind;
using synth::NoteFrequency;
using synth::Wave;

namespace {

constexpr FilterKind kLow = FilterKind::kLowPass;
constexpr FilterKind kHigh = FilterKind::kHighPass;
constexpr FilterKind kBand = FilterKind::kBandPass;

// --- recurring layers ------------------------------------------------------------------------

/// Filtered noise sweeping from `from` to `to` Hz: the whoosh of a quick move.
ToneLayer Whoosh(float from, float to, float length, float gain = 1, float start = 0) {
  return {.wave = Wave::kNoise, .start = start, .gate = length * 0.6f, .env = {length * 0.35f, 0.05f, 0.8f, length * 0.4f},
          .filter = kBand, .cutoff = from, .cutoffEnd = to, .resonance = 0.45f, .gain = gain};
}

/// A low sine that drops fast: the body of a landing or a bump.
ToneLayer Thud(float from, float to, float length, float gain = 1, float start = 0) {
  return {.wave = Wave::kSine, .start = start, .gate = length * 0.3f, .freq = from, .freqEnd = to, .glide = length * 0.5f,
          .env = {0.001f, length * 0.5f, 0.2f, length * 0.6f}, .gain = gain};
}

/// A short burst of noise through a low-pass that closes.
ToneLayer Burst(float from, float to, float length, float gain = 1, float start = 0) {
  return {.wave = Wave::kNoise, .start = start, .gate = length * 0.2f, .env = {0.001f, length * 0.4f, 0.3f, length * 0.7f},
          .filter = kLow, .cutoff = from, .cutoffEnd = to, .resonance = 0.1f, .gain = gain};
}

/// A bright FM bell at a MIDI note.
ToneLayer Bell(float note, float start, float ring = 0.35f, float gain = 1, float ratio = 3.5f) {
  return {.wave = Wave::kSine, .start = start, .gate = 0.02f, .freq = NoteFrequency(note), .fmRatio = ratio, .fmIndex = 1.6f,
          .fmDecay = ring * 0.3f, .env = {0.001f, ring * 0.5f, 0.3f, ring}, .gain = gain};
}

/// A brassy note: detuned saws through a low-pass that opens with the attack.
ToneLayer Brass(float note, float start, float gate, float gain = 1) {
  return {.wave = Wave::kSaw, .start = start, .gate = gate, .freq = NoteFrequency(note), .vibratoRate = 5.5f, .vibratoDepth = 0.08f,
          .detuneCents = 9, .env = {0.02f, 0.1f, 0.75f, 0.12f}, .filter = kLow, .cutoff = 3200, .cutoffEnd = 1400,
          .resonance = 0.15f, .gain = gain};
}

/// A soft square blip, the voice of the interface.
ToneLayer Blip(float note, float start, float gate, float gain = 1) {
  return {.wave = Wave::kPulse, .start = start, .gate = gate, .freq = NoteFrequency(note), .pulseWidth = 0.3f,
          .env = {0.002f, 0.05f, 0.5f, 0.06f}, .filter = kLow, .cutoff = 4200, .resonance = 0.1f, .gain = gain};
}

/// A metallic clang: inharmonic FM with a fast index decay.
ToneLayer Clang(float freq, float start, float ring, float gain = 1, float ratio = 1.41f) {
  return {.wave = Wave::kSine, .start = start, .gate = 0.01f, .freq = freq, .fmRatio = ratio, .fmIndex = 4.5f,
          .fmDecay = ring * 0.25f, .env = {0.001f, ring * 0.4f, 0.25f, ring}, .gain = gain};
}

/// A vowel through formant band-passes over a buzzing voice: an exclamation without words.
std::vector<ToneLayer> Voice(float pitch, float pitchEnd, float length, float f1, float f2, float f3,
                             float formantEnd, float start = 0) {
  std::vector<ToneLayer> out;
  const float formants[3] = {f1, f2, f3};
  const float gains[3] = {1.0f, 0.6f, 0.3f};
  for (int i = 0; i < 3; ++i)
    out.push_back({.wave = Wave::kSaw, .start = start, .gate = length * 0.75f, .freq = pitch, .freqEnd = pitchEnd,
                   .vibratoRate = 6, .vibratoDepth = 0.15f, .env = {0.03f, 0.1f, 0.8f, length * 0.25f}, .filter = kBand,
                   .cutoff = formants[i], .cutoffEnd = formants[i] * formantEnd, .resonance = 0.8f, .gain = gains[i]});
  // The breath before the voice.
  out.push_back({.wave = Wave::kNoise, .start = start, .gate = 0.04f, .env = {0.01f, 0.03f, 0.4f, 0.06f},
                 .filter = kBand, .cutoff = f2, .resonance = 0.3f, .gain = 0.25f});
  return out;
}

/// A referee's whistle: a warbling high tone.
ToneLayer Whistle(float start, float gate, float gain = 1, float cutoff = 9000) {
  return {.wave = Wave::kSine, .start = start, .gate = gate, .freq = 2750, .vibratoRate = 27, .vibratoDepth = 0.35f,
          .tremoloRate = 27, .tremoloDepth = 0.7f, .env = {0.01f, 0.05f, 0.9f, 0.04f}, .filter = kLow, .cutoff = cutoff,
          .gain = gain};
}

std::vector<ToneLayer> Join(std::initializer_list<std::vector<ToneLayer>> parts) {
  std::vector<ToneLayer> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

EffectDef Effect(std::string name, std::vector<ToneLayer> layers, float peak = 0.7f) {
  EffectDef d;
  d.name = std::move(name);
  d.layers = std::move(layers);
  d.peak = peak;
  return d;
}

EffectDef Loop(std::string name, std::vector<ToneLayer> layers, float length, float peak = 0.5f) {
  EffectDef d = Effect(std::move(name), std::move(layers), peak);
  d.loop = true;
  d.loopLength = length;
  return d;
}

}  // namespace

std::vector<EffectDef> SoundBankEffects() {
  std::vector<EffectDef> e;
  const ToneLayer sparkle{.wave = Wave::kTriangle, .env = {0.002f, 0.06f, 0.3f, 0.12f}, .gain = 0.5f};
  const ToneLayer pluck{.wave = Wave::kPulse, .pulseWidth = 0.35f, .env = {0.002f, 0.08f, 0.4f, 0.1f}, .filter = kLow,
                        .cutoff = 5000, .cutoffEnd = 1800, .gain = 0.7f};

  // --- the runner ---------------------------------------------------------------------------
  // A diamond: two quick bell notes a fourth apart; the game raises the pitch along a streak.
  e.push_back(Effect("audioCoin", {Bell(83, 0, 0.18f, 0.8f), Bell(88, 0.055f, 0.32f, 1.0f)}, 0.6f));
  e.push_back(Effect("audioSwipeMove", {Whoosh(500, 2600, 0.2f), Burst(1400, 500, 0.12f, 0.3f)}, 0.42f));
  e.push_back(Effect("audioSwipeUp", {Whoosh(700, 3600, 0.22f),
                                      {.wave = Wave::kSine, .gate = 0.09f, .freq = 230, .freqEnd = 520, .env = {0.004f, 0.06f, 0.4f, 0.07f}, .gain = 0.45f}},
                     0.5f));
  e.push_back(Effect("audioSwipeDown", {Whoosh(2200, 380, 0.28f), Thud(150, 70, 0.2f, 0.5f)}, 0.5f));
  e.push_back(Effect("audioLand", {Thud(150, 45, 0.18f), Burst(900, 200, 0.1f, 0.6f)}, 0.55f));
  e.push_back(Effect("audioRoll", {Whoosh(1800, 300, 0.35f), Burst(600, 150, 0.3f, 0.5f, 0.05f)}, 0.5f));
  e.push_back(Effect("audioCollider", {Thud(170, 60, 0.16f), Burst(1100, 250, 0.16f, 0.8f),
                                       {.wave = Wave::kTriangle, .gate = 0.03f, .freq = 320, .freqEnd = 200, .env = {0.001f, 0.05f, 0.2f, 0.06f}, .gain = 0.5f}},
                     0.7f));
  e.push_back(Effect("audioColliderDie", {Burst(6000, 250, 0.7f), Thud(95, 32, 0.6f, 0.9f), Clang(310, 0.01f, 0.8f, 0.35f),
                                          Clang(517, 0.03f, 0.6f, 0.25f, 2.76f), Burst(2500, 400, 0.25f, 0.5f, 0.12f)},
                     0.85f));
  e.push_back(Effect("audioSneakerLeft", {{.wave = Wave::kSine, .gate = 0.05f, .freq = 1800, .freqEnd = 2600, .vibratoRate = 35, .vibratoDepth = 0.6f,
                                           .env = {0.004f, 0.03f, 0.6f, 0.04f}, .gain = 0.8f},
                                          Burst(3000, 1200, 0.04f, 0.2f)},
                     0.35f));
  e.push_back(Effect("audioSneakerRight", {{.wave = Wave::kSine, .gate = 0.05f, .freq = 2000, .freqEnd = 2900, .vibratoRate = 35, .vibratoDepth = 0.6f,
                                            .env = {0.004f, 0.03f, 0.6f, 0.04f}, .gain = 0.8f},
                                           Burst(3200, 1200, 0.04f, 0.2f)},
                     0.35f));
  e.push_back(Effect("audioSneakerJump", {{.wave = Wave::kSine, .gate = 0.22f, .freq = 200, .freqEnd = 900, .vibratoRate = 12, .vibratoDepth = 1.2f,
                                           .env = {0.005f, 0.15f, 0.5f, 0.15f}},
                                          {.wave = Wave::kTriangle, .gate = 0.22f, .freq = 400, .freqEnd = 1800, .env = {0.005f, 0.15f, 0.3f, 0.15f}, .gain = 0.3f},
                                          Whoosh(900, 4000, 0.25f, 0.4f)},
                     0.55f));
  e.push_back(Effect("audioTrapoline", {{.wave = Wave::kTriangle, .gate = 0.3f, .freq = 140, .freqEnd = 520, .vibratoRate = 16, .vibratoDepth = 2.0f,
                                         .env = {0.003f, 0.2f, 0.5f, 0.2f}},
                                        {.wave = Wave::kSine, .gate = 0.02f, .freq = 110, .fmRatio = 1.5f, .fmIndex = 3, .fmDecay = 0.1f,
                                         .env = {0.001f, 0.2f, 0.2f, 0.35f}, .gain = 0.6f}},
                     0.6f));
  e.push_back(Effect("audioJumpJumper", {{.wave = Wave::kSine, .gate = 0.26f, .freq = 300, .freqEnd = 1250, .vibratoRate = 10, .vibratoDepth = 1.0f,
                                          .env = {0.004f, 0.2f, 0.5f, 0.15f}},
                                         Whoosh(800, 4200, 0.3f, 0.5f)},
                     0.55f));

  // --- rides and power-ups ------------------------------------------------------------------
  e.push_back(Effect("audioUpSkis", Join({{{.wave = Wave::kSaw, .gate = 0.4f, .freq = 110, .freqEnd = 440, .glide = 0.35f, .detuneCents = 12,
                                            .env = {0.02f, 0.2f, 0.8f, 0.25f}, .filter = kLow, .cutoff = 400, .cutoffEnd = 5000, .resonance = 0.6f}},
                                          Arpeggio(sparkle, {84, 88, 91, 96}, 0.2f, 0.05f)}),
                     0.6f));
  e.push_back(Effect("audioParColSkis", {Burst(5000, 400, 0.15f, 0.8f),
                                         {.wave = Wave::kSquare, .gate = 0.35f, .freq = 880, .freqEnd = 110, .env = {0.002f, 0.2f, 0.6f, 0.15f},
                                          .filter = kLow, .cutoff = 3000, .cutoffEnd = 600, .gain = 0.5f, .bitCrush = 8}},
                     0.65f));
  e.push_back(Effect("audioSkisJumpStart", {Whoosh(600, 4200, 0.3f),
                                            {.wave = Wave::kSaw, .gate = 0.2f, .freq = 220, .freqEnd = 660, .env = {0.01f, 0.1f, 0.6f, 0.1f},
                                             .filter = kLow, .cutoff = 1500, .gain = 0.35f}},
                     0.5f));
  e.push_back(Effect("audioSkisJumpLanding", {Thud(130, 50, 0.2f),
                                              {.wave = Wave::kNoise, .gate = 0.18f, .tremoloRate = 40, .tremoloDepth = 0.6f, .env = {0.005f, 0.1f, 0.6f, 0.12f},
                                               .filter = kBand, .cutoff = 2500, .cutoffEnd = 1500, .resonance = 0.3f, .gain = 0.5f}},
                     0.55f));
  e.push_back(Loop("audioRocket", {{.wave = Wave::kNoise, .gate = 3, .tremoloRate = 12.5f, .tremoloDepth = 0.3f, .env = {0.01f, 0.1f, 1, 0.1f},
                                    .filter = kLow, .cutoff = 900, .resonance = 0.3f},
                                   {.wave = Wave::kNoise, .gate = 3, .tremoloRate = 7.5f, .tremoloDepth = 0.5f, .env = {0.01f, 0.1f, 1, 0.1f},
                                    .filter = kBand, .cutoff = 2500, .resonance = 0.2f, .gain = 0.4f},
                                   {.wave = Wave::kSaw, .gate = 3, .freq = 55, .detuneCents = 20, .env = {0.01f, 0.1f, 1, 0.1f},
                                    .filter = kLow, .cutoff = 300, .gain = 0.4f}},
                   1.6f));
  e.push_back(Effect("audioJetpackStart", {Whoosh(300, 3000, 0.4f), Thud(85, 38, 0.4f, 0.9f, 0.22f), Burst(3000, 500, 0.3f, 0.6f, 0.22f)},
                     0.75f));
  e.push_back(Loop("audioMagnet", {{.wave = Wave::kSine, .gate = 3, .freq = 110, .tremoloRate = 6, .tremoloDepth = 0.4f, .env = {0.01f, 0.1f, 1, 0.1f}},
                                   {.wave = Wave::kSine, .gate = 3, .freq = 220.5f, .tremoloRate = 3, .tremoloDepth = 0.5f, .env = {0.01f, 0.1f, 1, 0.1f},
                                    .gain = 0.5f},
                                   {.wave = Wave::kSquare, .gate = 3, .freq = 55, .vibratoRate = 2, .vibratoDepth = 0.1f, .env = {0.01f, 0.1f, 1, 0.1f},
                                    .filter = kLow, .cutoff = 400, .resonance = 0.4f, .gain = 0.3f}},
                   2.0f, 0.4f));
  e.push_back(Loop("audioBoatRun", {{.wave = Wave::kSaw, .gate = 3, .freq = 48, .tremoloRate = 24, .tremoloDepth = 0.5f, .detuneCents = 15,
                                     .env = {0.01f, 0.1f, 1, 0.1f}, .filter = kLow, .cutoff = 350, .resonance = 0.3f},
                                    {.wave = Wave::kNoise, .gate = 3, .tremoloRate = 24, .tremoloDepth = 0.6f, .env = {0.01f, 0.1f, 1, 0.1f},
                                     .filter = kBand, .cutoff = 1200, .resonance = 0.2f, .gain = 0.25f},
                                    {.wave = Wave::kNoise, .gate = 3, .tremoloRate = 1.5f, .tremoloDepth = 0.4f, .env = {0.01f, 0.1f, 1, 0.1f},
                                     .filter = kLow, .cutoff = 500, .gain = 0.35f}},
                   2.0f));
  e.push_back(Effect("audioBoatSpeedUp", {{.wave = Wave::kSaw, .gate = 0.55f, .freq = 50, .freqEnd = 125, .tremoloRate = 26, .tremoloDepth = 0.4f,
                                           .detuneCents = 15, .env = {0.02f, 0.2f, 0.8f, 0.2f}, .filter = kLow, .cutoff = 300, .cutoffEnd = 1300,
                                           .resonance = 0.3f},
                                          Whoosh(400, 1800, 0.6f, 0.4f)},
                     0.6f));
  e.push_back(Effect("audioBoatSwipeMove", {Whoosh(700, 2200, 0.22f),
                                            {.wave = Wave::kSine, .gate = 0.1f, .freq = 600, .freqEnd = 1400, .tremoloRate = 30, .tremoloDepth = 0.7f,
                                             .env = {0.01f, 0.05f, 0.5f, 0.06f}, .gain = 0.3f}},
                     0.45f));
  e.push_back(Effect("audioBoatDown", {Burst(4200, 500, 0.5f), Thud(90, 40, 0.3f, 0.7f), Whoosh(1500, 600, 0.4f, 0.4f, 0.05f)}, 0.65f));
  e.push_back(Effect("audioBoatJump", {Whoosh(500, 2500, 0.3f),
                                       {.wave = Wave::kSaw, .gate = 0.3f, .freq = 60, .freqEnd = 140, .tremoloRate = 26, .tremoloDepth = 0.4f,
                                        .env = {0.01f, 0.1f, 0.7f, 0.15f}, .filter = kLow, .cutoff = 700, .gain = 0.6f}},
                     0.55f));
  e.push_back(Effect("audioCable", {{.wave = Wave::kSaw, .gate = 1.0f, .freq = 600, .freqEnd = 760, .vibratoRate = 8, .vibratoDepth = 0.5f,
                                     .env = {0.05f, 0.2f, 0.8f, 0.2f}, .filter = kBand, .cutoff = 1500, .resonance = 0.7f, .gain = 0.6f},
                                    {.wave = Wave::kNoise, .gate = 1.0f, .tremoloRate = 14, .tremoloDepth = 0.5f, .env = {0.05f, 0.2f, 0.8f, 0.2f},
                                     .filter = kHigh, .cutoff = 3000, .gain = 0.3f}},
                     0.45f));
  e.push_back(Effect("audioJetBall", Join({{Whoosh(400, 5000, 0.45f),
                                            {.wave = Wave::kSine, .gate = 0.3f, .freq = 200, .freqEnd = 1000, .env = {0.01f, 0.2f, 0.6f, 0.1f}, .gain = 0.5f}},
                                           Arpeggio(sparkle, {88, 91, 95}, 0.25f, 0.05f)}),
                     0.6f));
  e.push_back(Effect("audioPowerUp", Join({{{.wave = Wave::kSaw, .gate = 0.3f, .freq = 220, .freqEnd = 880, .detuneCents = 10,
                                             .env = {0.01f, 0.1f, 0.7f, 0.15f}, .filter = kLow, .cutoff = 600, .cutoffEnd = 6000, .resonance = 0.5f, .gain = 0.6f}},
                                           Arpeggio(pluck, {72, 76, 79, 84}, 0.05f, 0.06f)}),
                     0.6f));
  e.push_back(Effect("audioPowerDown", Arpeggio(pluck, {84, 79, 76, 72, 67}, 0, 0.07f), 0.5f));

  // --- the world ----------------------------------------------------------------------------
  e.push_back(Effect("audioBrokenGlass", {Bell(98, 0, 0.2f, 0.8f, 1.73f), Bell(103, 0.02f, 0.15f, 0.6f, 1.73f),
                                          Bell(100, 0.05f, 0.18f, 0.7f, 2.3f), Bell(106, 0.08f, 0.12f, 0.5f, 1.73f),
                                          Bell(101, 0.11f, 0.15f, 0.5f, 2.3f), Bell(97, 0.15f, 0.2f, 0.4f, 1.73f),
                                          {.wave = Wave::kNoise, .gate = 0.03f, .env = {0.001f, 0.05f, 0.3f, 0.2f}, .filter = kHigh, .cutoff = 3000, .gain = 0.7f}},
                     0.6f));
  e.push_back(Effect("audioTrapClose", {Clang(180, 0, 0.35f, 1, 2.4f), Burst(4000, 800, 0.08f, 0.6f), Clang(240, 0.045f, 0.3f, 0.7f, 2.4f)}, 0.7f));
  e.push_back(Effect("audioDropTrap", {{.wave = Wave::kSine, .gate = 0.42f, .freq = 1500, .freqEnd = 400, .env = {0.02f, 0.2f, 0.7f, 0.05f}, .gain = 0.6f},
                                       Thud(140, 50, 0.2f, 1, 0.45f), Burst(1200, 300, 0.15f, 0.6f, 0.45f)},
                     0.55f));
  e.push_back(Effect("audioTrainHorn", {{.wave = Wave::kSaw, .gate = 0.8f, .freq = NoteFrequency(63), .detuneCents = 6, .env = {0.05f, 0.1f, 0.9f, 0.3f},
                                         .filter = kLow, .cutoff = 2400, .resonance = 0.2f},
                                        {.wave = Wave::kSaw, .gate = 0.8f, .freq = NoteFrequency(66), .detuneCents = -6, .env = {0.05f, 0.1f, 0.9f, 0.3f},
                                         .filter = kLow, .cutoff = 2400, .resonance = 0.2f}},
                     0.6f));
  e.push_back(Effect("audioPlaneComing", {{.wave = Wave::kSaw, .gate = 2.0f, .freq = 90, .freqEnd = 96, .vibratoRate = 0.6f, .vibratoDepth = 0.3f,
                                           .detuneCents = 20, .env = {1.5f, 0.2f, 1, 1.0f}, .filter = kLow, .cutoff = 500, .cutoffEnd = 1200},
                                          {.wave = Wave::kNoise, .gate = 2.0f, .env = {1.5f, 0.2f, 1, 1.0f}, .filter = kLow, .cutoff = 700, .gain = 0.5f}},
                     0.5f));
  e.push_back(Effect("audioFlyCamComeIn", {{.wave = Wave::kSquare, .gate = 0.8f, .freq = 140, .freqEnd = 175, .tremoloRate = 35, .tremoloDepth = 0.3f,
                                            .env = {0.6f, 0.1f, 1, 0.2f}, .filter = kLow, .cutoff = 1500}},
                     0.45f));
  e.push_back(Effect("audioFlyCamGoOut", {{.wave = Wave::kSquare, .gate = 0.3f, .freq = 175, .freqEnd = 120, .tremoloRate = 35, .tremoloDepth = 0.3f,
                                           .env = {0.05f, 0.1f, 1, 0.7f}, .filter = kLow, .cutoff = 1500, .cutoffEnd = 500}},
                     0.45f));
  // The chaser's whistle: at the start, close behind, and far away.
  e.push_back(Effect("audioPoStart", {Whistle(0, 0.12f), Whistle(0.2f, 0.5f)}, 0.5f));
  e.push_back(Effect("audioPoNear", {Whistle(0, 0.1f), Whistle(0.16f, 0.1f)}, 0.5f));
  e.push_back(Effect("audioPoFar", {Whistle(0, 0.35f, 1, 2500)}, 0.3f));
  e.push_back(Effect("audioMissCatchMale1", Voice(150, 105, 0.45f, 500, 900, 2400, 1.15f), 0.55f));
  e.push_back(Effect("audioMissCatchMale2", Voice(165, 200, 0.3f, 530, 1850, 2500, 0.9f), 0.55f));
  e.push_back(Effect("audioMissCatchFemale1", Voice(270, 190, 0.45f, 580, 1050, 2800, 1.15f), 0.55f));
  e.push_back(Effect("audioMissCatchFemale2", Voice(300, 360, 0.3f, 610, 2150, 2900, 0.9f), 0.55f));

  // --- the interface and rewards ------------------------------------------------------------
  e.push_back(Effect("audioButton", {{.wave = Wave::kSine, .gate = 0.015f, .freq = 1900, .freqEnd = 1250, .env = {0.001f, 0.025f, 0.2f, 0.02f}},
                                     {.wave = Wave::kNoise, .gate = 0.004f, .env = {0.001f, 0.004f, 0.2f, 0.006f}, .filter = kHigh, .cutoff = 4000, .gain = 0.3f}},
                     0.5f));
  e.push_back(Effect("audioTapPlay", {Blip(79, 0, 0.06f), Blip(84, 0.07f, 0.12f), Bell(96, 0.07f, 0.3f, 0.4f), Whoosh(800, 3000, 0.25f, 0.3f)}, 0.6f));
  e.push_back(Effect("audioShowMessage", {{.wave = Wave::kSine, .gate = 0.03f, .freq = 620, .freqEnd = 1250, .env = {0.002f, 0.04f, 0.4f, 0.05f}},
                                          Bell(91, 0.03f, 0.2f, 0.3f)},
                     0.45f));
  e.push_back(Effect("audioShowCard", {Whoosh(600, 2800, 0.25f, 0.8f), {.wave = Wave::kSine, .start = 0.18f, .gate = 0.03f, .freq = 500, .freqEnd = 1000,
                                                                          .env = {0.002f, 0.05f, 0.3f, 0.05f}, .gain = 0.7f}},
                     0.5f));
  e.push_back(Effect("audioBadgeChange", {Bell(84, 0, 0.25f), Bell(91, 0.09f, 0.4f)}, 0.55f));
  e.push_back(Effect("audioCountdown", {{.wave = Wave::kSine, .gate = 0.12f, .freq = 880, .env = {0.003f, 0.05f, 0.8f, 0.05f}},
                                        {.wave = Wave::kSine, .gate = 0.12f, .freq = 1760, .env = {0.003f, 0.05f, 0.6f, 0.05f}, .gain = 0.2f}},
                     0.5f));
  e.push_back(Effect("audioCountdownGo", {{.wave = Wave::kSine, .gate = 0.35f, .freq = 1760, .env = {0.003f, 0.1f, 0.8f, 0.15f}},
                                          {.wave = Wave::kSine, .gate = 0.35f, .freq = 2640, .env = {0.003f, 0.1f, 0.6f, 0.15f}, .gain = 0.25f}},
                     0.55f));
  e.push_back(Effect("audioWheelTick", {{.wave = Wave::kSine, .gate = 0.005f, .freq = 2400, .freqEnd = 1800, .env = {0.0005f, 0.01f, 0.2f, 0.012f}},
                                        {.wave = Wave::kNoise, .gate = 0.003f, .env = {0.0005f, 0.003f, 0.2f, 0.005f}, .filter = kHigh, .cutoff = 5000, .gain = 0.5f}},
                     0.4f));
  e.push_back(Effect("audioPickSpinWheel", {Whoosh(400, 2400, 0.6f, 0.8f),
                                            {.wave = Wave::kNoise, .gate = 0.5f, .tremoloRate = 22, .tremoloDepth = 0.9f, .env = {0.02f, 0.2f, 0.8f, 0.2f},
                                             .filter = kHigh, .cutoff = 3500, .gain = 0.5f}},
                     0.5f));
  e.push_back(Loop("audioScratch", {{.wave = Wave::kNoise, .gate = 3, .tremoloRate = 17.5f, .tremoloDepth = 0.75f, .env = {0.01f, 0.1f, 1, 0.1f},
                                     .filter = kBand, .cutoff = 3200, .resonance = 0.35f},
                                    {.wave = Wave::kNoise, .gate = 3, .tremoloRate = 5, .tremoloDepth = 0.5f, .env = {0.01f, 0.1f, 1, 0.1f},
                                     .filter = kHigh, .cutoff = 6000, .gain = 0.4f}},
                   0.8f, 0.35f));
  e.push_back(Effect("audioOpenBox", Join({Arpeggio(sparkle, {84, 88, 91, 96, 100}, 0, 0.05f), {Whoosh(500, 3500, 0.3f, 0.5f)},
                                           {Bell(96, 0.25f, 0.5f, 0.6f)}}),
                     0.55f));
  e.push_back(Effect("audioOpenChest", Join({{{.wave = Wave::kTriangle, .gate = 0.25f, .freq = 180, .freqEnd = 120, .tremoloRate = 30, .tremoloDepth = 0.6f,
                                               .env = {0.02f, 0.1f, 0.7f, 0.1f}, .filter = kLow, .cutoff = 1200, .gain = 0.5f}},
                                             Arpeggio(sparkle, {79, 84, 88, 91, 96}, 0.25f, 0.05f), {Bell(100, 0.5f, 0.6f, 0.5f)}}),
                     0.55f));
  e.push_back(Effect("audioChallMissDone", {Brass(67, 0, 0.08f, 0.8f), Brass(72, 0.09f, 0.08f, 0.8f), Brass(76, 0.18f, 0.08f, 0.8f),
                                            Brass(79, 0.27f, 0.45f), Brass(72, 0.27f, 0.45f, 0.5f), Bell(91, 0.27f, 0.5f, 0.4f)},
                     0.7f));
  e.push_back(Effect("audioTaskDone", {Bell(84, 0, 0.4f), Bell(88, 0.035f, 0.4f), Bell(91, 0.07f, 0.6f)}, 0.6f));
  e.push_back(Effect("audioReward", {Brass(60, 0, 0.1f, 0.7f), Brass(64, 0.11f, 0.1f, 0.7f), Brass(67, 0.22f, 0.1f, 0.7f),
                                     Brass(72, 0.33f, 0.6f), Brass(64, 0.33f, 0.6f, 0.5f), Brass(67, 0.33f, 0.6f, 0.5f),
                                     Bell(96, 0.33f, 0.6f, 0.4f), Bell(100, 0.43f, 0.6f, 0.3f), Bell(103, 0.53f, 0.7f, 0.3f)},
                     0.75f));
  e.push_back(Effect("audioPrize", Join({Arpeggio(pluck, {72, 76, 79, 84, 88}, 0, 0.055f), {Bell(96, 0.28f, 0.7f, 0.6f), Bell(91, 0.28f, 0.7f, 0.4f)}}),
                     0.65f));
  e.push_back(Effect("audioBuyCoin", {Burst(6000, 1500, 0.06f, 0.6f), Bell(88, 0.02f, 0.25f), Bell(92, 0.07f, 0.25f), Bell(95, 0.12f, 0.6f),
                                      Bell(100, 0.12f, 0.6f, 0.5f)},
                     0.65f));
  e.push_back(Effect("audioSurprise", {{.wave = Wave::kTriangle, .gate = 0.4f, .freq = 400, .freqEnd = 2400, .vibratoRate = 9, .vibratoDepth = 0.5f,
                                        .env = {0.01f, 0.2f, 0.7f, 0.2f}, .gain = 0.7f},
                                       Bell(96, 0.4f, 0.5f), Bell(103, 0.45f, 0.6f, 0.6f)},
                     0.6f));
  e.push_back(Effect("audioParReborn", {{.wave = Wave::kTriangle, .gate = 0.6f, .freq = NoteFrequency(72), .vibratoRate = 5, .vibratoDepth = 0.15f,
                                         .detuneCents = 8, .env = {0.2f, 0.2f, 0.8f, 0.6f}, .gain = 0.6f},
                                        {.wave = Wave::kTriangle, .gate = 0.6f, .freq = NoteFrequency(76), .detuneCents = 8, .env = {0.2f, 0.2f, 0.8f, 0.6f}, .gain = 0.5f},
                                        {.wave = Wave::kTriangle, .gate = 0.6f, .freq = NoteFrequency(79), .detuneCents = 8, .env = {0.2f, 0.2f, 0.8f, 0.6f}, .gain = 0.5f},
                                        {.wave = Wave::kTriangle, .gate = 0.6f, .freq = NoteFrequency(83), .detuneCents = 8, .env = {0.25f, 0.2f, 0.8f, 0.6f}, .gain = 0.4f},
                                        Whoosh(500, 6000, 1.0f, 0.3f)},
                     0.6f));
  e.push_back(Effect("audioBonusText", Join({Arpeggio(pluck, {72, 79, 84, 88}, 0, 0.045f), {Burst(8000, 3000, 0.5f, 0.3f, 0.14f)},
                                             {Bell(96, 0.14f, 0.5f, 0.5f)}}),
                     0.6f));
  e.push_back(Effect("audioEatBonusBox", Join({{{.wave = Wave::kSine, .gate = 0.03f, .freq = 400, .freqEnd = 900, .env = {0.002f, 0.04f, 0.4f, 0.04f}}},
                                               Arpeggio(sparkle, {88, 92, 95, 100}, 0.04f, 0.04f)}),
                     0.55f));
  e.push_back(Effect("audioUpgrade", Join({Arpeggio(pluck, {72, 76, 79, 84, 88}, 0, 0.06f), {Bell(96, 0.3f, 0.6f, 0.6f)}}), 0.6f));
  e.push_back(Effect("audioKeyReborn", {Bell(88, 0, 0.4f, 0.7f, 2), Bell(95, 0.08f, 0.5f, 0.6f, 2), Bell(100, 0.16f, 0.8f, 0.6f, 2),
                                        {.wave = Wave::kTriangle, .gate = 0.5f, .freq = NoteFrequency(76), .detuneCents = 10,
                                         .env = {0.15f, 0.2f, 0.8f, 0.5f}, .gain = 0.4f},
                                        Whoosh(1000, 7000, 0.8f, 0.25f)},
                     0.6f));
  return e;
}

}  // namespace vt
