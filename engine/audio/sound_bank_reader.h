#pragma once
// Reading the sound bank's data files without trusting their shape (engine/scene/json_reader.h):
// the kind of every value is checked before it is read, nothing throws, and each problem becomes
// one line
//   "sounds/effects/runner.json: /effects/3/layers/1/gain: expected a number, not a string"
// after which the reader keeps the default (or skips the entry) and goes on.

#include "engine/audio/synth.h"
#include "engine/scene/json_reader.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vt::sound_data {

using Json = nlohmann::json;

/// The engine's JsonReader with what the bank's files need besides.
class DataReader : public JsonReader {
 public:
  using JsonReader::JsonReader;

  /// Reports each member of `object` whose key is not listed.
  void CheckKeys(const Json& object, std::initializer_list<std::string_view> keys, const std::string& path) const;
  /// A number a float holds (a list's element), reported when `value` is not one.
  bool Number(const Json& value, float& out, const std::string& path) const;
};

inline constexpr std::pair<const char*, synth::Wave> kWaveNames[] = {
    {"sine", synth::Wave::kSine}, {"triangle", synth::Wave::kTriangle}, {"saw", synth::Wave::kSaw},
    {"square", synth::Wave::kSquare}, {"pulse", synth::Wave::kPulse}, {"noise", synth::Wave::kNoise}};
inline constexpr std::pair<const char*, synth::FilterKind> kFilterNames[] = {
    {"none", synth::FilterKind::kNone}, {"lowPass", synth::FilterKind::kLowPass},
    {"highPass", synth::FilterKind::kHighPass}, {"bandPass", synth::FilterKind::kBandPass}};

/// Reads an optional member naming one of `names` into `out`; another name is reported.
template <class E, std::size_t N>
bool ReadName(const DataReader& r, const Json& object, const char* key, const std::pair<const char*, E> (&names)[N],
              E& out, const std::string& path) {
  std::string text;
  if (!r.Read(object, key, text, path)) return false;
  for (const auto& [name, value] : names)
    if (text == name) {
      out = value;
      return true;
    }
  std::string list;
  for (const auto& [name, value] : names) list += (list.empty() ? "" : ", ") + std::string(name);
  r.Error(DataReader::Child(path, key), "expected one of " + list + ", got \"" + text + "\"");
  return false;
}

/// Reads an optional "env" member, [attack, decay, sustain, release] in seconds (sustain a level).
bool ReadEnvelope(const DataReader& r, const Json& object, synth::Adsr& env, const std::string& path);

/// A number member of a voice (ToneLayer, Instrument) by its key.
template <class T>
struct FloatField {
  const char* name;
  float T::*field;
};

/// Reads the members every voice has: `fields`, "wave", "filter" and "env" (an ADSR). Keys
/// that are none of these nor in `extraKeys` (which the caller reads) are reported.
template <class T, std::size_t N>
void ReadVoice(const DataReader& r, const Json& j, T& out, const FloatField<T> (&fields)[N],
               std::span<const std::string_view> extraKeys, const std::string& path) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = it.key() == "wave" || it.key() == "filter" || it.key() == "env";
    for (const FloatField<T>& f : fields) known = known || it.key() == f.name;
    for (std::string_view k : extraKeys) known = known || it.key() == k;
    if (!known) r.Error(DataReader::Child(path, it.key()), "unknown key");
  }
  for (const FloatField<T>& f : fields) r.Read(j, f.name, out.*f.field, path);
  ReadName(r, j, "wave", kWaveNames, out.wave, path);
  ReadName(r, j, "filter", kFilterNames, out.filter, path);
  ReadEnvelope(r, j, out.env, path);
}

/// Parses assets/<relative>; false, with one line in `errors`, when it cannot be read or is
/// not JSON.
bool ReadDataFile(const std::string& relative, Json& out, std::vector<std::string>& errors);

}  // namespace vt::sound_data
