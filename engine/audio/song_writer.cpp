/*
 * Turns short pattern texts into a Song's list of timed events. Each text is cut into tokens and
 * walked with a running step count; a note stays open while it is held and becomes an event once
 * its length is known. Degrees and Stabs look up the bar's chord while they write, so SetChords
 * has to come before them, and a track has to be added before its index can be used. Tracks and
 * bars may be written in any order, because Finish sorts the events by frame.
 */
#include "engine/audio/song_writer.h"

#include "engine/base/log.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// The returned views point into `text`, which must outlive them. Bar lines separate just as spaces
// do, so they never affect timing.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '|' || text[i] == '\n')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '|' && text[j] != '\n') ++j;
    // Trailing separators leave j equal to i. No empty token gets out, which is why Notes may call
    // token.back() unchecked.
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

// Reads only the front of `text` and tells the caller through `used` where the rest starts: "F#m7"
// gives pc 6 and used 2, leaving "m7".
bool ParsePitchClass(std::string_view text, int& pc, std::size_t& used) {
  static constexpr int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.empty() || text[0] < 'A' || text[0] > 'G') return false;
  pc = kLetters[text[0] - 'A'];
  used = 1;
  if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
    pc += text[1] == '#' ? 1 : -1;
    used = 2;
  }
  // Cb arrives here as -1 and B# as 12; adding 12 first keeps the remainder positive, giving 11
  // and 0.
  pc = (pc + 12) % 12;
  return true;
}

}  // namespace

// Exactly one octave digit must follow the pitch, so "C" and "C10" both fail. "A4" gives (4 + 1) *
// 12 + 9 = 69. `midi` is written only on success.
bool ParseNoteName(std::string_view text, int& midi) {
  int pc = 0;
  std::size_t used = 0;
  if (!ParsePitchClass(text, pc, used)) return false;
  if (used + 1 != text.size() || text[used] < '0' || text[used] > '8') return false;
  const int octave = text[used] - '0';
  // B#/Cb cross the octave line by their letter, as musicians write them.
  int base = (octave + 1) * 12;
  // The pitch class has already wrapped, so the octave must follow: B#3 becomes 48 + 12 + 0 = 60,
  // the same as C4, and Cb4 becomes 60 - 12 + 11 = 59, the same as B3.
  if (text[0] == 'B' && used == 2 && text[1] == '#') base += 12;
  if (text[0] == 'C' && used == 2 && text[1] == 'b') base -= 12;
  midi = base + pc;
  return true;
}

SongWriter::SongWriter(std::string name, float bpm, int bars) : song_(std::make_shared<Song>()) {
  song_->name = std::move(name);
  song_->bpm = bpm > 0 ? bpm : 120;
  song_->bars = std::max(1, bars);
  // A default C major chord, so that patterns work without SetChords and ChordAt never divides by
  // zero.
  chords_.push_back({});
}

int SongWriter::AddTrack(std::string name, const Instrument& instrument) {
  SongTrack t;
  t.name = std::move(name);
  t.instrument = instrument;
  song_->tracks.push_back(std::move(t));
  return static_cast<int>(song_->tracks.size()) - 1;
}

int SongWriter::AddDrum(std::string name, DrumKind kind, float gain, float pan, float tune) {
  SongTrack t;
  t.name = std::move(name);
  t.isDrum = true;
  t.drum = kind;
  t.drumGain = gain;
  t.drumPan = pan;
  t.drumTune = tune;
  song_->tracks.push_back(std::move(t));
  return static_cast<int>(song_->tracks.size()) - 1;
}

// The flag covers the whole writer: after the first bad token of any kind, later ones are not
// logged.
void SongWriter::Bad(std::string_view what, std::string_view token) {
  if (reported_) return;
  reported_ = true;
  Log("song \"" + song_->name + "\": bad " + std::string(what) + " \"" + std::string(token) + "\", read as a rest");
}

void SongWriter::SetChords(std::string_view chords) {
  struct Quality {
    std::string_view suffix;
    std::vector<int> intervals;
  };
  static const Quality kQualities[] = {
      {"", {0, 4, 7}},          {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},  {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}},  {"sus2", {0, 2, 7}},      {"sus4", {0, 5, 7}},   {"dim", {0, 3, 6}},
      {"add9", {0, 4, 7, 14}},  {"m9", {0, 3, 7, 10, 14}}};
  chords_.clear();
  for (std::string_view token : Tokens(chords)) {
    Chord c;
    int pc = 0;
    std::size_t used = 0;
    bool ok = ParsePitchClass(token, pc, used);
    if (ok) {
      ok = false;
      // The whole rest of the token must equal a suffix, so "m" does not catch "m7" and the order
      // of the table does not matter.
      for (const Quality& q : kQualities)
        if (token.substr(used) == q.suffix) {
          c.intervals = q.intervals;
          ok = true;
        }
    }
    if (!ok) Bad("chord", token);
    // An unreadable chord still takes up its bar, as a C major triad, so the chords after it stay
    // on their own bars.
    c.root = ok ? pc : 0;
    chords_.push_back(std::move(c));
  }
  if (chords_.empty()) chords_.push_back({});
}

const SongWriter::Chord& SongWriter::ChordAt(int bar) const {
  return chords_[static_cast<std::size_t>(bar) % chords_.size()];
}

// `step` counts from the start of the song. Notes starting outside the loop are dropped without a
// message, but one that starts inside may last past its end.
void SongWriter::AddNote(int track, double step, double steps, float midi, float velocity) {
  const double loopSteps = static_cast<double>(song_->bars) * song_->stepsPerBar;
  if (step < 0 || step >= loopSteps) return;
  SongEvent e;
  e.frame = song_->StepFrame(step);
  // Taking the difference of two absolute frames, rather than converting the length by itself,
  // makes a note end on the very frame where the next step begins.
  e.gateFrames = static_cast<std::int32_t>(song_->StepFrame(step + steps) - e.frame);
  e.track = static_cast<std::uint16_t>(track);
  e.frequency = synth::NoteFrequency(midi);
  e.velocity = velocity;
  song_->events.push_back(e);
}

// With two steps per token, "E5 - G5 ." writes E5 at step 0 for 4 steps and G5 at step 4 for 2.
// The line is not cut at bar lines.
void SongWriter::Notes(int track, int bar, std::string_view notes, int stepsPerToken, int transpose) {
  double step = static_cast<double>(bar) * song_->stepsPerBar;
  int current = -1;
  double start = 0, length = 0;
  float velocity = 0.8f;
  // -1 means no open note. The test uses the number before transposing, so a downward transpose
  // cannot be taken for a rest.
  auto flush = [&] {
    if (current >= 0) AddNote(track, start, length, static_cast<float>(current + transpose), velocity);
    current = -1;
  };
  for (std::string_view token : Tokens(notes)) {
    if (token == "-") {
      if (current >= 0) length += stepsPerToken;
    } else if (token == ".") {
      flush();
    } else {
      flush();
      const bool accent = token.back() == '!';
      int midi = 0;
      if (ParseNoteName(accent ? token.substr(0, token.size() - 1) : token, midi)) {
        current = midi;
        start = step;
        length = stepsPerToken;
        velocity = accent ? 1.0f : 0.8f;
      } else {
        Bad("note", token);
      }
    }
    step += stepsPerToken;
  }
  flush();
}

void SongWriter::Degrees(int track, int fromBar, int toBar, std::string_view pattern, int lowNote, int stepsPerToken) {
  const std::vector<std::string_view> tokens = Tokens(pattern);
  for (int bar = fromBar; bar < toBar; ++bar) {
    const Chord& chord = ChordAt(bar);
    // Lifts the root to the first matching pitch at or above lowNote. For lowNote 40 and A (9):
    // -31 % 12 is -7, plus 12 is 5, so the root is 45.
    const int root = lowNote + ((chord.root - lowNote) % 12 + 12) % 12;
    auto tone = [&](std::size_t i) { return i < chord.intervals.size() ? chord.intervals[i] : 12; };
    double step = static_cast<double>(bar) * song_->stepsPerBar;
    int current = -1;
    double start = 0, length = 0;
    auto flush = [&] {
      if (current >= 0) AddNote(track, start, length, static_cast<float>(current), 0.8f);
      current = -1;
    };
    for (std::string_view token : tokens) {
      // A pattern longer than the bar is cut here; a shorter one leaves the rest of the bar
      // silent.
      if (step >= static_cast<double>(bar + 1) * song_->stepsPerBar) break;
      if (token == "-") {
        if (current >= 0) length += stepsPerToken;
      } else if (token == ".") {
        flush();
      } else {
        flush();
        // -1 can stand for an unknown token because no degree yields it: "0" gives -5, or -6 on a
        // dim chord. On add9 the fourth interval is 14, a ninth, so "7" falls back to the octave.
        int offset = -1;
        if (token == "1") offset = 0;
        else if (token == "3") offset = tone(1);
        else if (token == "5") offset = tone(2);
        else if (token == "7") offset = chord.intervals.size() > 3 && chord.intervals[3] < 12 ? chord.intervals[3] : 12;
        else if (token == "8") offset = 12;
        else if (token == "9") offset = 14;
        else if (token == "0") offset = tone(2) - 12;
        if (offset == -1) {
          Bad("degree", token);
        } else {
          current = root + offset;
          start = step;
          length = stepsPerToken;
        }
      }
      step += stepsPerToken;
    }
    flush();
  }
}

void SongWriter::Stabs(int track, int fromBar, int toBar, std::string_view pattern, int lowNote, int stepsPerToken) {
  const std::vector<std::string_view> tokens = Tokens(pattern);
  for (int bar = fromBar; bar < toBar; ++bar) {
    const Chord& chord = ChordAt(bar);
    double step = static_cast<double>(bar) * song_->stepsPerBar;
    double start = 0, length = 0;
    bool open = false;
    auto flush = [&] {
      if (!open) return;
      // For Am above 60 the tones 9, 12 and 16 become 69, 60 and 64, so the root need not be the
      // lowest note.
      for (int interval : chord.intervals) {
        // Each tone folded into the octave above lowNote keeps the voicing close.
        const int note = lowNote + ((chord.root + interval - lowNote) % 12 + 12) % 12;
        AddNote(track, start, length, static_cast<float>(note), 0.7f);
      }
      open = false;
    };
    for (std::string_view token : tokens) {
      if (step >= static_cast<double>(bar + 1) * song_->stepsPerBar) break;
      if (token == "-") {
        if (open) length += stepsPerToken;
      } else if (token == ".") {
        flush();
      } else if (token == "x") {
        flush();
        open = true;
        start = step;
        length = stepsPerToken;
      } else {
        flush();
        Bad("stab", token);
      }
      step += stepsPerToken;
    }
    flush();
  }
}

void SongWriter::Beat(int track, int fromBar, int toBar, std::string_view hits) {
  std::string pattern;
  for (char c : hits)
    if (c != ' ' && c != '|') pattern.push_back(c);
  // Without this return an empty pattern would never advance `step`, and the loop below would not
  // end.
  if (pattern.empty()) return;
  const double end = static_cast<double>(toBar) * song_->stepsPerBar;
  double step = static_cast<double>(fromBar) * song_->stepsPerBar;
  while (step < end) {
    // Each pass starts where the last one ended, not at a bar line, so a pattern whose length does
    // not fit the bar shifts against it.
    for (char c : pattern) {
      if (step >= end) break;
      if (c == 'x' || c == 'o') AddNote(track, step, 1, 60, c == 'x' ? 1.0f : 0.55f);
      else if (c != '.') Bad("beat", std::string_view(&c, 1));
      step += 1;
    }
  }
}

void SongWriter::SetEcho(float steps, float feedback, float mix) {
  song_->delaySteps = steps;
  // Staying below 1 makes each repeat quieter than the one before, so the echo dies away.
  song_->delayFeedback = std::clamp(feedback, 0.0f, 0.9f);
  song_->delayMix = std::clamp(mix, 0.0f, 1.0f);
}

void SongWriter::SetMasterGain(float gain) { song_->masterGain = gain; }

// Call it last: the returned Song is the one the writer still holds, so later calls would change
// it. The stable sort keeps events on the same frame in the order they were written.
std::shared_ptr<const Song> SongWriter::Finish() {
  std::stable_sort(song_->events.begin(), song_->events.end(),
                   [](const SongEvent& a, const SongEvent& b) { return a.frame < b.frame; });
  return song_;
}

}  // namespace vt
