/*
 * Checks and reads JSON values for the sound bank's loaders. Faults go to an error list instead of
 * being thrown, and the functions that fill an output return false, so a caller can keep its
 * defaults and carry on. ReadDataFile parses a file into the Json that the other functions then
 * take apart.
 */
#include "engine/audio/sound_bank_reader.h"

#include "engine/base/paths.h"
#include "engine/scene/data_loader.h"

namespace vt::sound_data {

void DataReader::CheckKeys(const Json& object, std::initializer_list<std::string_view> keys,
                           const std::string& path) const {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (std::string_view k : keys) known = known || it.key() == k;
    if (!known) Error(Child(path, it.key()), "unknown key");
  }
}

bool DataReader::Number(const Json& value, float& out, const std::string& path) const {
  if (!IsFloat(value)) {
    Error(path, "expected a number, not " + value.dump());
    return false;
  }
  out = value.get<float>();
  return true;
}

bool ReadEnvelope(const DataReader& r, const Json& object, synth::Adsr& env, const std::string& path) {
  auto it = object.find("env");
  // No error here: the member is optional, and the voice keeps the envelope it had.
  if (it == object.end()) return false;
  const std::string at = DataReader::Child(path, "env");
  if (!it->is_array() || it->size() != 4) {
    r.Error(at, "expected [attack, decay, sustain, release]");
    return false;
  }
  // The values are collected in a copy, so a bad element leaves `env` whole: with [0.01, "x", 0.5,
  // 0.2] the attack of 0.01 is not applied either.
  float v[4] = {env.attack, env.decay, env.sustain, env.release};
  for (std::size_t i = 0; i < 4; ++i)
    if (!r.Number((*it)[i], v[i], DataReader::Child(at, i))) return false;
  env = {v[0], v[1], v[2], v[3]};
  return true;
}

bool ReadDataFile(const std::string& relative, Json& out, std::vector<std::string>& errors) {
  const std::string full = AssetPath(relative).string();
  std::string error;
  if (ReadJsonFile(full, out, error)) return true;
  // The error starts with the full path; messages name files relative to assets/.
  if (error.starts_with(full + ": ")) error.erase(0, full.size() + 2);
  errors.push_back(relative + ": " + error);
  return false;
}

}  // namespace vt::sound_data
