// The game's music: one loop per place (menu, run, bonus road, temple, the mystery box and
// scratch card, the wheel, the double-diamond frenzy and the deliveries), written for our
// sequencer. Each loop is 20 to 40 seconds and repeats without a seam.

#include "engine/audio/sound_bank.h"
#include "engine/audio/song_writer.h"

namespace vt {

using synth::Adsr;
using synth::FilterKind;
using synth::Wave;

namespace {

// --- instruments -------------------------------------------------------------------------------

Instrument Bass(float cutoff = 420, float gain = 0.34f) {
  return {.wave = Wave::kSaw, .env = {0.003f, 0.15f, 0.6f, 0.05f}, .cutoff = cutoff, .filterEnv = 1300,
          .filterDecay = 0.1f, .resonance = 0.35f, .gain = gain, .mono = true};
}
Instrument RoundBass() {
  return {.wave = Wave::kTriangle, .env = {0.004f, 0.2f, 0.7f, 0.08f}, .cutoff = 900, .gain = 0.42f, .mono = true};
}
Instrument Pluck(float pan = 0, float gain = 0.1f) {
  return {.wave = Wave::kSaw, .detuneCents = 8, .env = {0.003f, 0.22f, 0.15f, 0.15f}, .cutoff = 900, .filterEnv = 2600,
          .filterDecay = 0.12f, .resonance = 0.2f, .gain = gain, .pan = pan, .delaySend = 0.25f};
}
Instrument Pad(float gain = 0.055f) {
  return {.wave = Wave::kSaw, .detuneCents = 14, .env = {0.35f, 0.5f, 0.75f, 0.6f}, .cutoff = 1300, .resonance = 0.1f,
          .vibratoRate = 0.3f, .vibratoDepth = 0.05f, .gain = gain, .delaySend = 0.15f};
}
Instrument Lead(float gain = 0.13f) {
  return {.wave = Wave::kPulse, .pulseWidth = 0.32f, .env = {0.008f, 0.12f, 0.7f, 0.1f}, .cutoff = 3600,
          .filterEnv = 1500, .filterDecay = 0.1f, .vibratoRate = 5.5f, .vibratoDepth = 0.12f, .gain = gain,
          .delaySend = 0.3f, .mono = true};
}
Instrument SawLead(float gain = 0.11f) {
  return {.wave = Wave::kSaw, .detuneCents = 10, .env = {0.006f, 0.15f, 0.65f, 0.1f}, .cutoff = 2400,
          .filterEnv = 2500, .filterDecay = 0.15f, .resonance = 0.2f, .vibratoRate = 5.8f, .vibratoDepth = 0.1f,
          .gain = gain, .delaySend = 0.3f, .mono = true};
}
Instrument Marimba(float gain = 0.22f, float pan = 0) {
  return {.wave = Wave::kSine, .fmRatio = 4, .fmIndex = 1.3f, .fmDecay = 0.05f, .env = {0.001f, 0.35f, 0.0f, 0.3f},
          .filter = FilterKind::kNone, .gain = gain, .pan = pan, .delaySend = 0.2f};
}
Instrument Bell(float gain = 0.12f, float pan = 0) {
  return {.wave = Wave::kSine, .fmRatio = 3.5f, .fmIndex = 1.8f, .fmDecay = 0.2f, .env = {0.001f, 0.5f, 0.1f, 0.5f},
          .filter = FilterKind::kNone, .gain = gain, .pan = pan, .delaySend = 0.35f};
}
Instrument Arp(float pan = 0.35f, float gain = 0.07f) {
  return {.wave = Wave::kPulse, .pulseWidth = 0.25f, .env = {0.002f, 0.08f, 0.2f, 0.05f}, .cutoff = 1800,
          .filterEnv = 2500, .filterDecay = 0.05f, .gain = gain, .pan = pan, .delaySend = 0.35f};
}
Instrument Flute(float gain = 0.2f) {
  return {.wave = Wave::kTriangle, .env = {0.04f, 0.2f, 0.8f, 0.15f}, .cutoff = 3000, .vibratoRate = 5,
          .vibratoDepth = 0.25f, .gain = gain, .delaySend = 0.35f, .mono = true};
}
Instrument Organ(float gain = 0.05f) {
  return {.wave = Wave::kSquare, .detuneCents = 5, .env = {0.01f, 0.1f, 0.9f, 0.08f}, .cutoff = 1500, .gain = gain};
}

// --- songs -----------------------------------------------------------------------------------

/// The menu: calm and catchy, a marimba tune over soft chords.
std::shared_ptr<const Song> Menu() {
  SongWriter w("audioBGMenu", 108, 16);
  w.SetChords("Cmaj7 Am7 Fmaj7 G Cmaj7 Am7 Dm7 G7");
  const int tune = w.AddTrack("tune", Marimba(0.24f));
  const int echo = w.AddTrack("echo", Bell(0.07f, 0.4f));
  const int bass = w.AddTrack("bass", RoundBass());
  const int pad = w.AddTrack("pad", Pad());
  const int arp = w.AddTrack("arp", Arp(-0.4f, 0.05f));
  const int kick = w.AddDrum("kick", DrumKind::kKick, 0.5f);
  const int clap = w.AddDrum("clap", DrumKind::kClap, 0.18f, 0.1f);
  const int shaker = w.AddDrum("shaker", DrumKind::kShaker, 0.12f, -0.3f);
  const char* a = "E5 . G5 . C6 - B5 G5 | A5 - - . E5 . G5 . | F5 . A5 . C6 - A5 F5 | G5 - - - D5 - - . |"
                  "E5 . G5 . C6 - D6 C6 | B5 - A5 - E5 . G5 . | F5 . E5 . D5 - F5 . | G5 - - - - - . . ";
  const char* b = "C6 . B5 . G5 - E5 G5 | A5 - C6 - E6 - D6 C6 | A5 . G5 . F5 - A5 C6 | B5 - - - G5 - D6 . |"
                  "C6 . B5 . G5 - E5 G5 | A5 - G5 - E5 - C5 D5 | F5 - E5 . D5 - B4 D5 | D5 - - - G4 - B4 D5";
  w.Notes(tune, 0, a);
  w.Notes(tune, 8, b);
  w.Notes(echo, 8, b, 2, 12);
  w.Degrees(bass, 0, 16, "1 - - - . . 5 - 8 - - - 5 - . .", 36);
  w.Stabs(pad, 0, 16, "x - - - - - - - - - - - - - - -", 55, 1);
  w.Degrees(arp, 8, 16, "1 3 5 8 5 3 1 3 5 8 5 3 1 3 5 8", 60);
  w.Beat(kick, 0, 16, "x.......x.......");
  w.Beat(shaker, 4, 16, "o.x.o.x.o.x.o.xo");
  w.Beat(clap, 8, 16, "....x.......x...");
  w.SetEcho(3, 0.3f, 0.22f);
  return w.Finish();
}

/// The run: upbeat and driving, four on the floor under a square lead.
std::shared_ptr<const Song> Run() {
  SongWriter w("audioBackgrond", 128, 16);
  w.SetChords("Am F C G");
  const int lead = w.AddTrack("lead", Lead(0.13f));
  const int bass = w.AddTrack("bass", Bass());
  const int chords = w.AddTrack("chords", Pluck(0.2f, 0.09f));
  const int arp = w.AddTrack("arp", Arp(-0.35f));
  const int pad = w.AddTrack("pad", Pad(0.04f));
  const int kick = w.AddDrum("kick", DrumKind::kKick, 0.62f);
  const int snare = w.AddDrum("snare", DrumKind::kSnare, 0.3f);
  const int hat = w.AddDrum("hat", DrumKind::kClosedHat, 0.12f, 0.25f);
  const int open = w.AddDrum("open hat", DrumKind::kOpenHat, 0.08f, -0.25f);
  const int crash = w.AddDrum("crash", DrumKind::kCrash, 0.12f);
  const char* a = "A4 . C5 . E5 - D5 C5 | C5 - A4 . F4 - A4 . | G4 . C5 . E5 - G5 E5 | D5 - - . B4 - D5 . |"
                  "A4 . C5 . E5 - A5 G5 | F5 - E5 . C5 - A4 . | G4 . E5 . D5 - C5 D5 | B4 - - - G4 - - . ";
  const char* b = "E5 E5 . A5 . G5 E5 . | F5 F5 . A5 . G5 F5 . | E5 E5 . G5 . C6 B5 G5 | D5 - - - B5 - G5 . |"
                  "E5 E5 . A5 . G5 E5 . | F5 F5 . A5 . C6 A5 . | G5 . E5 . C5 . D5 E5 | D5 - B4 - G4 - B4 .";
  w.Notes(lead, 0, a);
  w.Notes(lead, 8, b);
  w.Degrees(bass, 0, 16, "1 . 1 . 8 . 1 . 1 . 1 . 8 . 5 .", 33);
  w.Stabs(chords, 0, 16, ". . x . . . x . . . x . . x . .", 57);
  w.Stabs(pad, 0, 8, "x - - - - - - - - - - - - - - -", 57);
  w.Degrees(arp, 8, 16, "1 5 8 5 3 5 8 5 1 5 8 5 3 5 9 5", 69);
  w.Beat(kick, 0, 16, "x...x...x...x...");
  w.Beat(snare, 0, 7, "....x.......x...");
  w.Beat(snare, 7, 8, "....x.......xoxx");
  w.Beat(snare, 8, 15, "....x.......x...");
  w.Beat(snare, 15, 16, "....x...xoxoxxxx");
  w.Beat(hat, 0, 16, "o.x.o.x.o.x.o.x.");
  w.Beat(open, 8, 16, "..x...x...x...x.");
  w.Beat(crash, 0, 1, "x");
  w.Beat(crash, 8, 9, "x");
  w.SetEcho(3, 0.3f, 0.2f);
  return w.Finish();
}

/// The bonus road: festive and bright, bells doubling the tune.
std::shared_ptr<const Song> BonusRoad() {
  SongWriter w("audioRoadBonus", 136, 16);
  w.SetChords("D A Bm G");
  const int lead = w.AddTrack("lead", SawLead(0.1f));
  const int bells = w.AddTrack("bells", Bell(0.09f, 0.3f));
  const int bass = w.AddTrack("bass", Bass(500, 0.32f));
  const int chords = w.AddTrack("chords", Pluck(-0.2f, 0.085f));
  const int arp = w.AddTrack("arp", Arp(0.4f, 0.06f));
  const int kick = w.AddDrum("kick", DrumKind::kKick, 0.6f);
  const int clap = w.AddDrum("clap", DrumKind::kClap, 0.3f);
  const int shaker = w.AddDrum("shaker", DrumKind::kShaker, 0.15f, 0.3f);
  const int hat = w.AddDrum("open hat", DrumKind::kOpenHat, 0.08f, -0.3f);
  const int crash = w.AddDrum("crash", DrumKind::kCrash, 0.12f);
  const char* tune = "F#5 . A5 . D6 - A5 F#5 | E5 - C#5 . E5 . A5 . | F#5 . D5 . B4 - D5 F#5 | G5 - - - F#5 - E5 . |"
                     "F#5 . A5 . D6 - E6 D6 | C#6 - A5 . E5 . A5 . | B5 . A5 . F#5 - D5 E5 | D5 - - - - - . .";
  w.Notes(lead, 0, tune);
  w.Notes(lead, 8, tune);
  w.Notes(bells, 8, tune, 2, 12);
  w.Degrees(bass, 0, 16, "1 . . 1 . . 5 . 1 . . 1 . 8 5 .", 38);
  w.Stabs(chords, 0, 16, ". . x . . . x . . . x . . . x .", 57);
  w.Degrees(arp, 4, 16, "1 3 5 8 1 3 5 8 1 3 5 8 9 8 5 3", 62);
  w.Beat(kick, 0, 16, "x...x...x...x...");
  w.Beat(clap, 0, 15, "....x.......x...");
  w.Beat(clap, 15, 16, "....x.......x.xx");
  w.Beat(shaker, 0, 16, "xoxoxoxoxoxoxoxo");
  w.Beat(hat, 8, 16, "..x...x...x...x.");
  w.Beat(crash, 0, 1, "x");
  w.Beat(crash, 8, 9, "x");
  w.SetEcho(3, 0.3f, 0.2f);
  return w.Finish();
}

/// The temple: warm and adventurous, a flute over drums of wood and skin.
std::shared_ptr<const Song> Temple() {
  SongWriter w("audioTempleRun", 118, 16);
  w.SetChords("Dm Dm C C Bb Bb A7 A7");
  const int flute = w.AddTrack("flute", Flute());
  const int pluck = w.AddTrack("pluck", Marimba(0.16f, -0.3f));
  const int bass = w.AddTrack("bass", Bass(300, 0.34f));
  const int pad = w.AddTrack("pad", Pad(0.05f));
  const int kick = w.AddDrum("kick", DrumKind::kKick, 0.55f, 0, -2);
  const int tomLow = w.AddDrum("low tom", DrumKind::kTom, 0.35f, -0.3f, -3);
  const int tomHigh = w.AddDrum("high tom", DrumKind::kTom, 0.28f, 0.3f, 4);
  const int shaker = w.AddDrum("shaker", DrumKind::kShaker, 0.14f, 0.2f);
  const char* tune = "D5 - - F5 E5 D5 A4 - | - - . . D5 E5 F5 G5 | E5 - - C5 D5 E5 G5 - | - - . . E5 F5 G5 A5 |"
                     "F5 - - D5 F5 G5 A5 - | Bb5 - A5 - G5 - F5 - | E5 - - C#5 E5 G5 A5 - | - - - - . . . .";
  w.Notes(flute, 0, tune);
  w.Notes(flute, 8, tune, 2, 12);
  w.Degrees(pluck, 0, 16, "1 . 5 . 8 . 5 . 3 . 5 . 8 . 5 .", 62);
  w.Degrees(bass, 0, 16, "1 - - . 1 . 5 . 1 - - . 0 . 5 .", 38);
  w.Stabs(pad, 0, 16, "x - - - - - - - - - - - - - - -", 57);
  w.Beat(kick, 0, 16, "x.....x...x.....");
  w.Beat(tomLow, 0, 16, "...x.....x....x.");
  w.Beat(tomHigh, 4, 16, "..x...x.x...x..x");
  w.Beat(shaker, 0, 16, "oxooxooxoxooxoox");
  w.SetEcho(4, 0.35f, 0.25f);
  return w.Finish();
}

/// The mystery box and the scratch card: curious and playful.
std::shared_ptr<const Song> OpenBox() {
  SongWriter w("audioBGOpenBox", 112, 12);
  w.SetChords("F Dm Bb C F Dm Gm C F Dm Bb C");
  const int tune = w.AddTrack("tune", Marimba(0.22f, 0.2f));
  const int bells = w.AddTrack("bells", Bell(0.07f, -0.3f));
  const int bass = w.AddTrack("bass", RoundBass());
  const int arp = w.AddTrack("arp", Arp(-0.3f, 0.06f));
  const int organ = w.AddTrack("organ", Organ(0.035f));
  const int kick = w.AddDrum("kick", DrumKind::kKick, 0.45f);
  const int snap = w.AddDrum("snap", DrumKind::kClap, 0.2f, 0.2f, 5);
  const int hat = w.AddDrum("hat", DrumKind::kClosedHat, 0.1f, -0.2f);
  const char* tune1 = "A5 . C6 . A5 . F5 . | D5 . F5 . A5 - . . | Bb5 . A5 . G5 . F5 . | E5 - G5 - C6 - . . |"
                      "A5 . C6 . A5 . F5 . | D5 . F5 . A5 - F5 . | G5 . A5 . Bb5 . D6 . | C6 - - - . . . .";
  w.Notes(tune, 0, tune1);
  w.Notes(bells, 4, "F6 . . . . . . . | . . . . . . . . | . . . . G6 . . . | . . . . C7 . . .");
  w.Degrees(bass, 0, 12, "1 . . . 5 . . . 8 . . . 5 . 3 .", 41);
  w.Degrees(arp, 8, 12, "1 3 5 3 1 3 5 3 8 5 3 5 8 5 3 5", 65);
  w.Stabs(organ, 0, 12, ". . x . . . x . . . x . . . x .", 60);
  w.Beat(kick, 0, 12, "x.......x.......");
  w.Beat(snap, 0, 12, "....x.......x...");
  w.Beat(hat, 2, 12, "x.xxx.xxx.xxx.xx");
  w.SetEcho(3, 0.3f, 0.2f);
  // Fewer parts than the other loops: lifted to sit at their loudness.
  w.SetMasterGain(1.05f);
  return w.Finish();
}

/// The wheel: a game-show spin, bright arpeggios and octave bass.
std::shared_ptr<const Song> WheelSpin() {
  SongWriter w("audioBGWheelSpin", 140, 16);
  w.SetChords("G Em C D");
  const int lead = w.AddTrack("lead", Lead(0.11f));
  const int bass = w.AddTrack("bass", Bass(550, 0.3f));
  const int arp = w.AddTrack("arp", Arp(0.35f, 0.07f));
  const int bells = w.AddTrack("bells", Bell(0.07f, -0.35f));
  const int kick = w.AddDrum("kick", DrumKind::kKick, 0.55f);
  const int clap = w.AddDrum("clap", DrumKind::kClap, 0.26f);
  const int hat = w.AddDrum("hat", DrumKind::kClosedHat, 0.12f, 0.2f);
  const int crash = w.AddDrum("crash", DrumKind::kCrash, 0.1f);
  const char* tune = "B5 . D6 . G5 . B5 . | G5 - E5 - B4 . E5 . | E5 . G5 . C6 . E6 . | D6 - - - A5 - F#5 . |"
                     "B5 . D6 . G5 . B5 . | G5 - E5 - G5 . B5 . | C6 . B5 . A5 . G5 . | A5 - - - - - . .";
  w.Notes(lead, 0, tune);
  w.Notes(lead, 8, tune);
  w.Notes(bells, 8, tune, 2, 12);
  w.Degrees(bass, 0, 16, "1 . 8 . 1 . 8 . 1 . 8 . 1 . 8 .", 31);
  w.Degrees(arp, 0, 16, "1 3 5 8 3 5 8 9 1 3 5 8 3 5 8 5", 67);
  w.Beat(kick, 0, 16, "x...x...x...x...");
  w.Beat(clap, 4, 16, "....x.......x...");
  w.Beat(hat, 0, 16, "..x...x...x...x.");
  w.Beat(crash, 0, 1, "x");
  w.Beat(crash, 8, 9, "x");
  w.SetEcho(3, 0.28f, 0.18f);
  return w.Finish();
}

/// Double diamonds: a short burst of frenzy, fast and bright.
std::shared_ptr<const Song> DiamondFrenzy() {
  SongWriter w("audioDiamondFrenzy", 150, 16);
  w.SetChords("Em C G D");
  const int lead = w.AddTrack("lead", SawLead(0.1f));
  const int bass = w.AddTrack("bass", Bass(600, 0.32f));
  const int arp = w.AddTrack("arp", Arp(0.4f, 0.07f));
  const int bells = w.AddTrack("bells", Bell(0.08f, -0.3f));
  const int kick = w.AddDrum("kick", DrumKind::kKick, 0.6f);
  const int snare = w.AddDrum("snare", DrumKind::kSnare, 0.28f);
  const int hat = w.AddDrum("hat", DrumKind::kClosedHat, 0.12f, 0.25f);
  const int crash = w.AddDrum("crash", DrumKind::kCrash, 0.1f);
  const char* tune = "E5 G5 B5 G5 E6 - B5 . | C6 - G5 . E5 . G5 . | D6 . B5 . G5 . D6 . | F#5 - A5 - D6 - . . |"
                     "E5 G5 B5 G5 E6 - B5 . | C6 - E6 . C6 . G5 . | B5 . D6 . G6 - D6 . | F#6 - - - D6 - A5 .";
  w.Notes(lead, 0, tune);
  w.Notes(lead, 8, tune);
  w.Notes(bells, 0, "E7 . . . . . . . | . . . . . . . . | D7 . . . . . . . | . . . . . . . .", 2);
  w.Degrees(bass, 0, 16, "1 1 8 1 1 1 8 1 1 1 8 1 5 5 8 5", 28);
  w.Degrees(arp, 0, 16, "8 5 3 1 8 5 3 1 9 5 3 1 9 5 3 5", 64);
  w.Beat(kick, 0, 16, "x...x...x...x...");
  w.Beat(snare, 0, 15, "....x.......x...");
  w.Beat(snare, 15, 16, "....x...xxxxxxxx");
  w.Beat(hat, 0, 16, "xoxoxoxoxoxoxoxo");
  w.Beat(crash, 0, 1, "x");
  w.Beat(crash, 8, 9, "x");
  w.SetEcho(2, 0.25f, 0.15f);
  return w.Finish();
}

/// Deliveries: a funky groove with syncopated bass and chord stabs.
std::shared_ptr<const Song> DeliveryFunk() {
  SongWriter w("audioDeliveryBag1", 116, 16);
  w.SetChords("Dm7 G7 Cmaj7 Am7");
  const int lead = w.AddTrack("lead", Lead(0.12f));
  const int bass = w.AddTrack("bass", Bass(480, 0.36f));
  const int stabs = w.AddTrack("stabs", Pluck(0.25f, 0.08f));
  const int organ = w.AddTrack("organ", Organ(0.03f));
  const int kick = w.AddDrum("kick", DrumKind::kKick, 0.55f);
  const int snare = w.AddDrum("snare", DrumKind::kSnare, 0.28f);
  const int hat = w.AddDrum("hat", DrumKind::kClosedHat, 0.13f, 0.2f);
  const char* tune = "A5 . . C6 . A5 G5 . | F5 - . D5 . F5 . G5 | E5 . . G5 . B5 . C6 | A5 - - . E5 - G5 . |"
                     "A5 . . C6 . D6 C6 . | B5 - . G5 . F5 . D5 | E5 . G5 . B5 . D6 . | C6 - - - A5 - . .";
  w.Notes(lead, 4, tune);
  w.Notes(lead, 12, "A5 . . C6 . A5 G5 . | F5 - . D5 . F5 . G5 | E5 . G5 . B5 . D6 . | C6 - - - A5 - . .");
  w.Degrees(bass, 0, 16, "1 . . 1 . . 8 . . 1 . 5 . 7 . 8", 38);
  w.Stabs(stabs, 0, 16, ". . . . x . . x . . . . x . . .", 60);
  w.Stabs(organ, 8, 16, "x - - - - - - - x - - - - - - -", 55);
  w.Beat(kick, 0, 16, "x.....x...x.....");
  w.Beat(snare, 0, 16, "....x.......x..o");
  w.Beat(hat, 0, 16, "xoxoxoxxxoxoxoxo");
  w.SetEcho(3, 0.3f, 0.2f);
  return w.Finish();
}

/// Deliveries, the second groove: off-beat chords with a bouncing bass.
std::shared_ptr<const Song> DeliveryBounce() {
  SongWriter w("audioDeliveryBag2", 124, 16);
  w.SetChords("Em7 A7 Dmaj7 Bm7");
  const int lead = w.AddTrack("lead", Marimba(0.22f));
  const int bass = w.AddTrack("bass", RoundBass());
  const int stabs = w.AddTrack("stabs", Pluck(-0.2f, 0.085f));
  const int arp = w.AddTrack("arp", Arp(0.35f, 0.055f));
  const int kick = w.AddDrum("kick", DrumKind::kKick, 0.55f);
  const int clap = w.AddDrum("clap", DrumKind::kClap, 0.25f);
  const int shaker = w.AddDrum("shaker", DrumKind::kShaker, 0.14f, -0.25f);
  const char* tune = "B5 . G5 . E5 . G5 B5 | C#6 - A5 . E5 . G5 . | F#5 . A5 . D6 - C#6 A5 | B5 - - - F#5 - . . |"
                     "B5 . D6 . E6 - D6 B5 | C#6 - E6 . A5 . G5 . | F#5 . A5 . C#6 - D6 C#6 | B5 - - - - - . .";
  w.Notes(lead, 0, tune);
  w.Notes(lead, 8, tune, 2, 12);
  w.Degrees(bass, 0, 16, "1 . 8 . 5 . 8 . 1 . 8 . 5 . 3 .", 40);
  w.Stabs(stabs, 0, 16, ". . x . . . x . . . x . . . x .", 59);
  w.Degrees(arp, 8, 16, "1 5 8 5 3 5 8 5 1 5 8 5 7 5 8 5", 64);
  w.Beat(kick, 0, 16, "x.......x.x.....");
  w.Beat(clap, 0, 16, "....x.......x...");
  w.Beat(shaker, 0, 16, "o.x.o.x.o.x.o.xx");
  w.SetEcho(3, 0.3f, 0.2f);
  return w.Finish();
}

}  // namespace

std::vector<std::shared_ptr<const Song>> SoundBankSongs() {
  return {Menu(), Run(), BonusRoad(), Temple(), OpenBox(), WheelSpin(), DiamondFrenzy(), DeliveryFunk(), DeliveryBounce()};
}

}  // namespace vt
