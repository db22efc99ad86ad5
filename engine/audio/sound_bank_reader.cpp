#include "engine/audio/sound_bank_reader.h"

#include "engine/base/paths.h"
#include "engine/scene/data_loader.h"

#include <cmath>
#include <limits>

namespace vt::sound_data {

namespace {
const char* KindOf(const Json& v) {
  if (v.is_object()) return "an object";
  if (v.is_array()) return "a list";
  if (v.is_string()) return "a string";
  if (v.is_boolean()) return "a boolean";
  if (v.is_number()) return "a number";
  return "null";
}
}  // namespace

void DataReader::Error(const std::string& path, const std::string& what) const {
  errors_->push_back(file_ + ": " + (path.empty() ? "/" : path) + ": " + what);
}

bool DataReader::ExpectObject(const Json& value, const std::string& path) const {
  if (value.is_object()) return true;
  Error(path, std::string("expected an object, got ") + KindOf(value));
  return false;
}

bool DataReader::ExpectArray(const Json& value, const std::string& path) const {
  if (value.is_array()) return true;
  Error(path, std::string("expected a list, got ") + KindOf(value));
  return false;
}

void DataReader::CheckKeys(const Json& object, std::initializer_list<std::string_view> keys,
                           const std::string& path) const {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (std::string_view k : keys) known = known || it.key() == k;
    if (!known) Error(Child(path, it.key()), "unknown key");
  }
}

bool DataReader::Number(const Json& value, float& out, const std::string& path) const {
  if (!value.is_number()) {
    Error(path, std::string("expected a number, got ") + KindOf(value));
    return false;
  }
  const double d = value.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    Error(path, "expected a number a float holds");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool DataReader::Read(const Json& object, const char* key, float& out, const std::string& path) const {
  auto it = object.find(key);
  return it != object.end() && Number(*it, out, Child(path, key));
}

bool DataReader::Read(const Json& object, const char* key, int& out, const std::string& path) const {
  auto it = object.find(key);
  if (it == object.end()) return false;
  if (!it->is_number_integer() || it->get<long long>() < std::numeric_limits<int>::min() ||
      it->get<long long>() > std::numeric_limits<int>::max()) {
    Error(Child(path, key), std::string("expected a whole number, got ") + (it->is_number() ? it->dump() : KindOf(*it)));
    return false;
  }
  out = static_cast<int>(it->get<long long>());
  return true;
}

bool DataReader::Read(const Json& object, const char* key, bool& out, const std::string& path) const {
  auto it = object.find(key);
  if (it == object.end()) return false;
  if (!it->is_boolean()) {
    Error(Child(path, key), std::string("expected a boolean, got ") + KindOf(*it));
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool DataReader::Read(const Json& object, const char* key, std::string& out, const std::string& path) const {
  auto it = object.find(key);
  if (it == object.end()) return false;
  if (!it->is_string()) {
    Error(Child(path, key), std::string("expected a string, got ") + KindOf(*it));
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadEnvelope(const DataReader& r, const Json& object, synth::Adsr& env, const std::string& path) {
  auto it = object.find("env");
  if (it == object.end()) return false;
  const std::string at = DataReader::Child(path, "env");
  if (!it->is_array() || it->size() != 4) {
    r.Error(at, "expected [attack, decay, sustain, release]");
    return false;
  }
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
