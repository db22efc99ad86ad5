// Reads the sound bank's effects and shared layers (formats in sound_bank.h).

#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_bank_reader.h"
#include "engine/audio/sound_bank_shapes.h"

#include <cmath>
#include <string_view>

namespace vt {

using sound_data::DataReader;

namespace {

// Ties each JSON key to the member it fills. "note" is absent because it has no member of its own;
// ReadPlainLayer turns it into `freq`.
constexpr sound_data::FloatField<ToneLayer> kLayerFloats[] = {
    {"start", &ToneLayer::start},         {"gate", &ToneLayer::gate},
    {"freq", &ToneLayer::freq},           {"freqEnd", &ToneLayer::freqEnd},
    {"glide", &ToneLayer::glide},         {"vibratoRate", &ToneLayer::vibratoRate},
    {"vibratoDepth", &ToneLayer::vibratoDepth}, {"tremoloRate", &ToneLayer::tremoloRate},
    {"tremoloDepth", &ToneLayer::tremoloDepth}, {"fmRatio", &ToneLayer::fmRatio},
    {"fmIndex", &ToneLayer::fmIndex},     {"fmDecay", &ToneLayer::fmDecay},
    {"detuneCents", &ToneLayer::detuneCents}, {"pulseWidth", &ToneLayer::pulseWidth},
    {"cutoff", &ToneLayer::cutoff},       {"cutoffEnd", &ToneLayer::cutoffEnd},
    {"resonance", &ToneLayer::resonance}, {"gain", &ToneLayer::gain},
    {"bitCrush", &ToneLayer::bitCrush},
};

/// Plain layer fields over `layer`.
void ReadPlainLayer(const DataReader& r, const Json& j, ToneLayer& layer, const std::string& path) {
  static constexpr std::string_view kOwnKeys[] = {"note"};
  sound_data::ReadVoice(r, j, layer, kLayerFloats, kOwnKeys, path);
  // When both keys are given, the error is reported and the value from "freq" stands.
  if (float note = 0; r.Read(j, "note", note, path)) {
    if (j.contains("freq")) r.Error(DataReader::Child(path, "note"), "expected either \"note\" or \"freq\"");
    else layer.freq = synth::NoteFrequency(note);
  }
}

// The caller must have checked that "shape" is present, since indexing a const Json with a missing
// key is undefined.
void ReadShape(const DataReader& r, const Json& j, std::vector<ToneLayer>& out, const std::string& path) {
  const std::string name = j["shape"].is_string() ? j["shape"].get<std::string>() : "";
  const LayerShape* shape = FindLayerShape(name);
  if (!shape) {
    std::string list;
    for (const LayerShape& s : LayerShapes()) list += (list.empty() ? "" : ", ") + std::string(s.name);
    r.Error(DataReader::Child(path, "shape"), "expected one of " + list + ", got " + j["shape"].dump());
    return;
  }
  std::vector<float> values;
  bool complete = true;
  for (const LayerShape::Param& p : shape->params) {
    // A NaN fallback marks a parameter as required: if it is still NaN after the read, no usable
    // value was given.
    float v = p.fallback;
    r.Read(j, p.name, v, path);
    if (std::isnan(v)) {
      r.Error(DataReader::Child(path, p.name), std::string("expected a number (a ") + shape->name + " needs it)");
      // The loop goes on after a missing value, so one run reports every parameter the shape
      // lacks.
      complete = false;
    }
    // One value per parameter, in the order of shape->params, whatever the order of the keys in
    // the file.
    values.push_back(v);
  }
  // The allowed keys depend on the shape, so they are compared with its own parameters. An unknown
  // key is only reported; the layers are still made.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = it.key() == "shape";
    for (const LayerShape::Param& p : shape->params) known = known || it.key() == p.name;
    if (!known) r.Error(DataReader::Child(path, it.key()), std::string("unknown key (not a parameter of ") + shape->name + ")");
  }
  if (complete) shape->make(values, out);
}

/// Layers of `base` started every `step` seconds at each MIDI note of `notes`.
void ReadArpeggio(const DataReader& r, const Json& j, const std::map<std::string, ToneLayer>& bases,
                  std::vector<ToneLayer>& out, const std::string& path) {
  r.CheckKeys(j, {"arpeggio", "notes", "start", "step", "hold"}, path);
  std::string baseName;
  r.Read(j, "arpeggio", baseName, path);
  // The shared layers must have been read before any effect, or the name is not found here.
  auto base = bases.find(baseName);
  if (base == bases.end()) {
    r.Error(DataReader::Child(path, "arpeggio"), "expected the name of a shared layer, got " + j["arpeggio"].dump());
    return;
  }
  float start = 0, step = 0, hold = 1;
  r.Read(j, "start", start, path);
  r.Read(j, "hold", hold, path);
  // "step" is required, while "start" falls back to 0 and "hold" to 1. Writing the test as !(step
  // > 0) refuses NaN as well as zero and negative values.
  if (!r.Read(j, "step", step, path) || !(step > 0)) {
    r.Error(DataReader::Child(path, "step"), "expected seconds between notes, above 0");
    return;
  }
  auto notes = j.find("notes");
  if (notes == j.end() || !notes->is_array() || notes->empty()) {
    r.Error(DataReader::Child(path, "notes"), "expected a list of MIDI notes");
    return;
  }
  std::vector<float> midi;
  for (std::size_t i = 0; i < notes->size(); ++i) {
    float n = 0;
    // One unreadable note drops the whole arpeggio; leaving out just that note would move the ones
    // after it a step earlier.
    if (!r.Number((*notes)[i], n, DataReader::Child(DataReader::Child(path, "notes"), i))) return;
    midi.push_back(n);
  }
  const std::vector<ToneLayer> layers = Arpeggio(base->second, midi, start, step, hold);
  out.insert(out.end(), layers.begin(), layers.end());
}

// One entry may add no layer, one or several to `out`: a failed shape or arpeggio adds nothing,
// and a plain layer adds exactly one. "shape" is tested first, so it decides when both keys are
// present.
void ReadLayer(const DataReader& r, const Json& j, const std::map<std::string, ToneLayer>& bases,
               std::vector<ToneLayer>& out, const std::string& path) {
  if (!r.ExpectObject(j, path)) return;
  if (j.contains("shape")) return ReadShape(r, j, out, path);
  if (j.contains("arpeggio")) return ReadArpeggio(r, j, bases, out, path);
  ToneLayer layer;
  ReadPlainLayer(r, j, layer, path);
  out.push_back(layer);
}

}  // namespace

void ReadLayersFile(const nlohmann::json& json, const std::string& file, std::map<std::string, ToneLayer>& out,
                    std::vector<std::string>& errors) {
  const DataReader r(file, errors);
  if (!r.ExpectObject(json, "")) return;
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string path = DataReader::Child("", it.key());
    if (!r.ExpectObject(*it, path)) continue;
    // A fresh layer for each name, so fields left out take the defaults and not the values of the
    // entry before.
    ToneLayer layer;
    ReadPlainLayer(r, *it, layer, path);
    // A name that occurs again, in this file or a later one, replaces the earlier layer.
    out[it.key()] = layer;
  }
}

void ReadEffectsFile(const nlohmann::json& json, const std::string& file, const std::map<std::string, ToneLayer>& bases,
                     std::vector<EffectDef>& out, std::vector<std::string>& errors) {
  const DataReader r(file, errors);
  if (!r.ExpectObject(json, "")) return;
  r.CheckKeys(json, {"effects"}, "");
  auto list = json.find("effects");
  if (list == json.end() || !r.ExpectArray(*list, "/effects")) {
    // ExpectArray is not reached when the key is missing, so that case needs its own message here.
    if (list == json.end()) r.Error("/effects", "expected a list of effects");
    return;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& e = (*list)[i];
    const std::string path = DataReader::Child("/effects", i);
    if (!r.ExpectObject(e, path)) continue;
    r.CheckKeys(e, {"name", "layers", "peak", "loop", "loopLength", "seed"}, path);
    EffectDef def;
    if (!r.Read(e, "name", def.name, path) || def.name.empty()) {
      r.Error(DataReader::Child(path, "name"), "expected the clip's name; effect skipped");
      continue;
    }
    r.Read(e, "peak", def.peak, path);
    r.Read(e, "loop", def.loop, path);
    r.Read(e, "loopLength", def.loopLength, path);
    // A negative seed wraps around: -1 becomes 4294967295. Without the key, def.seed keeps its
    // default.
    if (int seed = 1; r.Read(e, "seed", seed, path)) def.seed = static_cast<std::uint32_t>(seed);
    // The range test is negated so that NaN fails it too. A bad peak is replaced and the effect
    // kept, unlike a missing name or layer list, which skips it.
    if (!(def.peak > 0 && def.peak <= 1)) {
      r.Error(DataReader::Child(path, "peak"), "expected a level above 0 and at most 1, using 0.7");
      def.peak = 0.7f;
    }
    auto layers = e.find("layers");
    const std::string layersPath = DataReader::Child(path, "layers");
    if (layers == e.end() || !layers->is_array()) {
      r.Error(layersPath, "expected a list of layers; effect skipped");
      continue;
    }
    for (std::size_t k = 0; k < layers->size(); ++k)
      ReadLayer(r, (*layers)[k], bases, def.layers, DataReader::Child(layersPath, k));
    // Tested on the layers actually made, so it catches an empty list as well as one whose entries
    // all failed. An effect with some bad layers is kept with the rest.
    if (def.layers.empty()) {
      r.Error(layersPath, "expected at least one layer; effect skipped");
      continue;
    }
    // Effects are added in file order, which becomes the order of the bank's clips.
    out.push_back(std::move(def));
  }
}

}  // namespace vt
