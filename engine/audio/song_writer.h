#pragma once
// Writes a Song from short pattern texts, one token per step group:
//   notes    "E5 - G5 . A5! -"   a note (C, C#, Db ... with octave; "!" accents it),
//                               "-" holds the previous note, "." rests
//   degrees  "1 . 5 . 8 - 3 ."   chord tones of the bar's chord: 1 root, 3 third, 5 fifth,
//                               7 seventh (octave when the chord has none), 8 root an octave
//                               up, 9 the ninth, 0 the fifth below the root
//   stabs    "x - . x . . x ."   the bar's whole chord, voiced close above a given note
//   beats    "x...o...x...o..."  one character per step: x hit, o soft hit, . nothing
// Chords are given one per bar ("Am F C G7"): root, then "", m, 7, m7, maj7, sus2, sus4, dim,
// add9 or m9. Bad tokens are logged once with the song's name and read as rests.

#include "engine/audio/song.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class SongWriter {
 public:
  SongWriter(std::string name, float bpm, int bars);

  int AddTrack(std::string name, const Instrument& instrument);
  int AddDrum(std::string name, DrumKind kind, float gain, float pan = 0, float tune = 0);

  /// One chord per bar; the list repeats to fill the song.
  void SetChords(std::string_view chords);
  /// A line of notes from the start of `bar`; each token lasts `stepsPerToken` steps.
  void Notes(int track, int bar, std::string_view notes, int stepsPerToken = 2, int transpose = 0);
  /// A chord-tone pattern, started again at each bar of [fromBar, toBar); `lowNote` (MIDI) is
  /// the lowest the root may be.
  void Degrees(int track, int fromBar, int toBar, std::string_view pattern, int lowNote, int stepsPerToken = 1);
  /// Chord hits, started again at each bar of [fromBar, toBar), voiced within an octave above
  /// `lowNote`.
  void Stabs(int track, int fromBar, int toBar, std::string_view pattern, int lowNote, int stepsPerToken = 1);
  /// A drum pattern repeated over [fromBar, toBar) (it may span several bars).
  void Beat(int track, int fromBar, int toBar, std::string_view hits);

  void SetEcho(float steps, float feedback, float mix);
  void SetMasterGain(float gain);

  std::shared_ptr<const Song> Finish();

 private:
  struct Chord {
    int root = 0;  // pitch class
    std::vector<int> intervals{0, 4, 7};
  };
  void AddNote(int track, double step, double steps, float midi, float velocity);
  void Bad(std::string_view what, std::string_view token);
  const Chord& ChordAt(int bar) const;

  std::shared_ptr<Song> song_;
  std::vector<Chord> chords_;
  bool reported_ = false;
};

/// MIDI note number of a name such as "C4", "F#3" or "Bb5" (C4 is 60); false when it is not one.
bool ParseNoteName(std::string_view text, int& midi);

}  // namespace vt
