// Reads the sound bank's instruments and songs (formats in sound_bank.h); a song file is
// played through SongWriter, call for call.

#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_bank_reader.h"
#include "engine/audio/song_writer.h"

#include <map>

namespace vt {

using sound_data::DataReader;
using sound_data::Json;

namespace {

// Limits that keep a bad file from writing an endless song.
constexpr float kMaxBpm = 400;
constexpr int kMaxBars = 256;
constexpr int kMaxStepsPerToken = 64;
// The error text for "/echo/steps" in ReadSongFile spells this bound out as 16, so the two change
// together.
constexpr float kMaxEchoSteps = 16;

constexpr std::pair<const char*, DrumKind> kDrumNames[] = {
    {"kick", DrumKind::kKick},       {"snare", DrumKind::kSnare},     {"clap", DrumKind::kClap},
    {"closedHat", DrumKind::kClosedHat}, {"openHat", DrumKind::kOpenHat}, {"shaker", DrumKind::kShaker},
    {"tom", DrumKind::kTom},         {"crash", DrumKind::kCrash}};

// Each row both makes ReadVoice read the member and marks its key as known. A float field of
// Instrument without a row here is reported as an unknown key when a file uses it.
constexpr sound_data::FloatField<Instrument> kInstrumentFloats[] = {
    {"detuneCents", &Instrument::detuneCents}, {"pulseWidth", &Instrument::pulseWidth},
    {"fmRatio", &Instrument::fmRatio},         {"fmIndex", &Instrument::fmIndex},
    {"fmDecay", &Instrument::fmDecay},         {"cutoff", &Instrument::cutoff},
    {"filterEnv", &Instrument::filterEnv},     {"filterDecay", &Instrument::filterDecay},
    {"resonance", &Instrument::resonance},     {"vibratoRate", &Instrument::vibratoRate},
    {"vibratoDepth", &Instrument::vibratoDepth}, {"gain", &Instrument::gain},
    {"pan", &Instrument::pan},                 {"delaySend", &Instrument::delaySend},
};

/// Instrument fields of `j` over `out`; `extraKeys` are the caller's own.
void ReadInstrument(const DataReader& r, const Json& j, Instrument& out, const std::string& path,
                    std::initializer_list<std::string_view> extraKeys = {}) {
  // ReadVoice itself knows only the float table, "wave", "filter" and "env". "mono" is read
  // separately below, so it joins the caller's keys to keep it from being reported as unknown.
  std::vector<std::string_view> keys(extraKeys);
  keys.push_back("mono");
  sound_data::ReadVoice(r, j, out, kInstrumentFloats, keys, path);
  r.Read(j, "mono", out.mono, path);
}

/// Adds the file's tracks to `w`; their indices by name.
std::map<std::string, int> ReadTracks(const DataReader& r, const Json& song, const std::map<std::string, Instrument>& instruments,
                                      SongWriter& w) {
  std::map<std::string, int> tracks;
  auto list = song.find("tracks");
  if (list == song.end() || !list->is_array()) {
    r.Error("/tracks", "expected a list of tracks");
    return tracks;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& t = (*list)[i];
    const std::string path = DataReader::Child("/tracks", i);
    if (!r.ExpectObject(t, path)) continue;
    std::string name;
    // Parts find tracks by name, so an empty or repeated name is refused before the writer sees
    // the track. The first track added under a name keeps it.
    if (!r.Read(t, "name", name, path) || name.empty() || tracks.contains(name)) {
      r.Error(DataReader::Child(path, "name"), "expected a name no other track has; track skipped");
      continue;
    }
    // A "drum" member settles the kind of track. If "instrument" stands beside it, the key list
    // below reports that as unknown and the track is still a drum.
    if (t.contains("drum")) {
      r.CheckKeys(t, {"name", "drum", "gain", "pan", "tune"}, path);
      DrumKind kind = DrumKind::kKick;
      if (!sound_data::ReadName(r, t, "drum", kDrumNames, kind, path)) continue;
      float gain = 0.5f, pan = 0, tune = 0;
      r.Read(t, "gain", gain, path);
      r.Read(t, "pan", pan, path);
      r.Read(t, "tune", tune, path);
      tracks[name] = w.AddDrum(name, kind, gain, pan, tune);
      continue;
    }
    std::string preset;
    if (!r.Read(t, "instrument", preset, path) || !instruments.contains(preset)) {
      r.Error(DataReader::Child(path, "instrument"), "expected the name of an instrument (or \"drum\"); track skipped");
      continue;
    }
    // The preset, with the track's own values over it.
    Instrument instrument = instruments.at(preset);
    // This works on a copy, so other tracks with the same preset are unaffected: with a preset
    // gain of 0.5 and a track "gain" of 0.8, this track gets 0.8 and the preset keeps 0.5. "name"
    // and "instrument" are listed so that they pass the key check.
    ReadInstrument(r, t, instrument, path, {"name", "instrument"});
    tracks[name] = w.AddTrack(name, instrument);
  }
  return tracks;
}

/// A bar range [from, to) within the song.
bool ReadBars(const DataReader& r, const Json& part, int bars, int& from, int& to, const std::string& path) {
  // Both ends are required, and either may already be written when the range is refused, so
  // callers use them only after true. With 16 bars, 12 to 16 is accepted as bars 12 through 15,
  // while 8 to 8 is empty and refused.
  if (!r.Read(part, "from", from, path) || !r.Read(part, "to", to, path) || from < 0 || to > bars || from >= to) {
    r.Error(path, "expected bars \"from\" and \"to\" with 0 <= from < to <= " + std::to_string(bars) + "; part skipped");
    return false;
  }
  return true;
}

// Turns each part into at most one SongWriter call, in file order. The phrases are gathered first
// because parts refer to them by name. The member a part contains picks the call, with "notes" and
// "phrase" tested first and "beat" last; a faulty part is reported and skipped, and the loop goes
// on.
void ReadParts(const DataReader& r, const Json& song, const std::map<std::string, int>& tracks, int bars, SongWriter& w) {
  std::map<std::string, std::string> phrases;
  if (auto p = song.find("phrases"); p != song.end() && r.ExpectObject(*p, "/phrases"))
    for (auto it = p->begin(); it != p->end(); ++it) {
      if (it->is_string()) phrases[it.key()] = it->get<std::string>();
      else r.Error(DataReader::Child("/phrases", it.key()), "expected a line of notes");
    }
  auto list = song.find("parts");
  if (list == song.end() || !list->is_array()) {
    r.Error("/parts", "expected a list of parts");
    return;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& part = (*list)[i];
    const std::string path = DataReader::Child("/parts", i);
    if (!r.ExpectObject(part, path)) continue;
    std::string trackName;
    // The result can go unchecked: a missing name leaves trackName empty, and ReadTracks never
    // stores an empty name, so the lookup below fails and reports it.
    r.Read(part, "track", trackName, path);
    auto track = tracks.find(trackName);
    if (track == tracks.end()) {
      r.Error(DataReader::Child(path, "track"), "expected the name of one of the song's tracks; part skipped");
      continue;
    }
    int steps = part.contains("notes") || part.contains("phrase") ? 2 : 1;
    r.Read(part, "stepsPerToken", steps, path);
    if (steps < 1 || steps > kMaxStepsPerToken) {
      r.Error(DataReader::Child(path, "stepsPerToken"), "expected 1 to " + std::to_string(kMaxStepsPerToken) + "; part skipped");
      continue;
    }
    std::string text;
    int from = 0, to = 0, low = 0;
    if (part.contains("notes") || part.contains("phrase")) {
      r.CheckKeys(part, {"track", "bar", "notes", "phrase", "stepsPerToken", "transpose"}, path);
      int bar = 0, transpose = 0;
      r.Read(part, "transpose", transpose, path);
      // Bars count from 0, so a song of 16 bars accepts 0 to 15. There is no default: a line
      // without "bar" is skipped.
      if (!r.Read(part, "bar", bar, path) || bar < 0 || bar >= bars) {
        r.Error(DataReader::Child(path, "bar"), "expected the bar the line starts at; part skipped");
        continue;
      }
      // A readable "phrase" wins over "notes" when a part has both; "notes" is tried only when no
      // phrase name could be read.
      if (std::string name; r.Read(part, "phrase", name, path)) {
        if (!phrases.contains(name)) {
          r.Error(DataReader::Child(path, "phrase"), "expected the name of one of the song's phrases; part skipped");
          continue;
        }
        text = phrases[name];
      } else if (!r.Read(part, "notes", text, path)) {
        continue;
      }
      w.Notes(track->second, bar, text, steps, transpose);
    } else if (part.contains("degrees") || part.contains("stabs")) {
      // With both members present "degrees" wins, and since just the chosen key is listed, "stabs"
      // is reported as unknown.
      const char* kind = part.contains("degrees") ? "degrees" : "stabs";
      r.CheckKeys(part, {"track", kind, "from", "to", "low", "stepsPerToken"}, path);
      if (!r.Read(part, kind, text, path) || !ReadBars(r, part, bars, from, to, path)) continue;
      if (!r.Read(part, "low", low, path) || low < 0 || low > 127) {
        r.Error(DataReader::Child(path, "low"), "expected the lowest MIDI note; part skipped");
        continue;
      }
      if (part.contains("degrees")) w.Degrees(track->second, from, to, text, low, steps);
      else w.Stabs(track->second, from, to, text, low, steps);
    } else if (part.contains("beat")) {
      r.CheckKeys(part, {"track", "beat", "from", "to"}, path);
      if (!r.Read(part, "beat", text, path) || !ReadBars(r, part, bars, from, to, path)) continue;
      w.Beat(track->second, from, to, text);
    } else {
      r.Error(path, "expected \"notes\", \"phrase\", \"degrees\", \"stabs\" or \"beat\"; part skipped");
    }
  }
}

}  // namespace

// Adds to `out` without clearing it, so several files can fill one map, and a later entry replaces
// an earlier one of the same name. An entry that is an object is stored even if some of its values
// were reported; those keep Instrument's defaults.
void ReadInstrumentsFile(const nlohmann::json& json, const std::string& file, std::map<std::string, Instrument>& out,
                         std::vector<std::string>& errors) {
  const DataReader r(file, errors);
  if (!r.ExpectObject(json, "")) return;
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string path = DataReader::Child("", it.key());
    if (!r.ExpectObject(*it, path)) continue;
    Instrument instrument;
    ReadInstrument(r, *it, instrument, path);
    out[it.key()] = instrument;
  }
}

// Returns null when the file is not an object, has no name, has a tempo or length out of range, or
// yields no track. Other faults are reported and the song is still returned, so a non-null result
// does not mean that `errors` is empty.
std::shared_ptr<const Song> ReadSongFile(const nlohmann::json& json, const std::string& file,
                                         const std::map<std::string, Instrument>& instruments,
                                         std::vector<std::string>& errors) {
  const DataReader r(file, errors);
  if (!r.ExpectObject(json, "")) return nullptr;
  r.CheckKeys(json, {"name", "bpm", "bars", "chords", "tracks", "phrases", "parts", "echo", "masterGain"}, "");
  std::string name;
  if (!r.Read(json, "name", name, "") || name.empty()) {
    r.Error("/name", "expected the clip's name; song skipped");
    return nullptr;
  }
  float bpm = 120;
  int bars = 16;
  r.Read(json, "bpm", bpm, "");
  r.Read(json, "bars", bars, "");
  // Checked before the writer is built, because `bars` also bounds the parts later. The negated
  // range refuses a NaN tempo too, since comparisons with NaN are false.
  if (!(bpm > 0 && bpm <= kMaxBpm) || bars < 1 || bars > kMaxBars) {
    r.Error("", "expected \"bpm\" above 0 and at most " + std::to_string(static_cast<int>(kMaxBpm)) + " and \"bars\" 1 to " +
                    std::to_string(kMaxBars) + "; song skipped");
    return nullptr;
  }
  SongWriter w(name, bpm, bars);
  if (std::string chords; r.Read(json, "chords", chords, "")) w.SetChords(chords);
  // Tracks come before parts: ReadParts needs the indices the writer hands out here.
  const std::map<std::string, int> tracks = ReadTracks(r, json, instruments, w);
  if (tracks.empty()) {
    r.Error("/tracks", "expected at least one track; song skipped");
    return nullptr;
  }
  ReadParts(r, json, tracks, bars, w);
  // An empty "echo" object still sets an echo, with 3 steps, 0.35 feedback and 0.25 mix.
  if (auto echo = json.find("echo"); echo != json.end() && r.ExpectObject(*echo, "/echo")) {
    r.CheckKeys(*echo, {"steps", "feedback", "mix"}, "/echo");
    float steps = 3, feedback = 0.35f, mix = 0.25f;
    r.Read(*echo, "steps", steps, "/echo");
    r.Read(*echo, "feedback", feedback, "/echo");
    r.Read(*echo, "mix", mix, "/echo");
    if (steps > 0 && steps <= kMaxEchoSteps) w.SetEcho(steps, feedback, mix);
    else r.Error("/echo/steps", "expected steps above 0 and at most 16; no echo set");
  }
  // The 0 is just a place to read into: without a readable "masterGain" the setter is not called.
  if (float gain = 0; r.Read(json, "masterGain", gain, "")) w.SetMasterGain(gain);
  return w.Finish();
}

}  // namespace vt
