/*
 * Builds the sound bank from its index file and publishes its clips as assets. ReadSoundBank only
 * parses and can be used alone; MakeBank runs it on the game's index, renders the effects to PCM
 * and wraps the songs in clips. The result lives in one static Bank, made by whichever public
 * function needs it first and reused by the others.
 */
#include "engine/audio/sound_bank.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank_reader.h"
#include "engine/base/log.h"

namespace vt {

using sound_data::DataReader;
using sound_data::Json;

namespace {

struct Bank {
  SoundBankData data;
  std::vector<std::shared_ptr<AudioClip>> clips;
  bool made = false;
};

Bank& TheBank() {
  static Bank bank;
  return bank;
}

/// The folder of `index`, with a slash, so that the files it names are relative to it.
std::string FolderOf(const std::string& index) {
  // "sounds/sound_bank.json" gives "sounds/"; an index without a slash gives an empty prefix.
  const auto slash = index.rfind('/');
  return slash == std::string::npos ? "" : index.substr(0, slash + 1);
}

/// The file names listed under `key` (one name or a list of names).
std::vector<std::string> Files(const DataReader& r, const Json& index, const char* key) {
  std::vector<std::string> out;
  auto it = index.find(key);
  // A missing key is not an error, so an index may leave out any section.
  if (it == index.end()) return out;
  const std::string path = DataReader::Child("", key);
  if (it->is_string()) {
    out.push_back(it->get<std::string>());
    return out;
  }
  if (!r.ExpectArray(*it, path)) return out;
  for (std::size_t i = 0; i < it->size(); ++i) {
    if ((*it)[i].is_string()) out.push_back((*it)[i].get<std::string>());
    else r.Error(DataReader::Child(path, i), "expected a file name");
  }
  return out;
}

void MakeBank(Bank& bank) {
  std::vector<std::string> errors;
  bank.data = ReadSoundBank(kSoundBankIndex, errors);
  for (const std::string& e : errors) Log("Sound bank: " + e);
  // Whatever could be read still becomes clips, even after errors. Effects go before songs, and
  // SoundBankNames relies on that order.
  for (const EffectDef& def : bank.data.effects)
    bank.clips.push_back(AudioClip::FromPcm(def.name, synth::kSampleRate, 1, RenderEffect(def)));
  for (const auto& song : bank.data.songs) bank.clips.push_back(AudioClip::FromSong(song->name, song));
  // Set even when there were problems, so the files are not read, nor their errors logged, a
  // second time.
  bank.made = true;
}

Bank& MadeBank() {
  Bank& bank = TheBank();
  if (!bank.made) MakeBank(bank);
  return bank;
}

}  // namespace

SoundBankData ReadSoundBank(const std::string& index, std::vector<std::string>& errors) {
  SoundBankData data;
  Json json;
  if (!sound_data::ReadDataFile(index, json, errors)) return data;
  const DataReader r(index, errors);
  if (!r.ExpectObject(json, "")) return data;
  r.CheckKeys(json, {"layers", "instruments", "effects", "songs"}, "");
  const std::string folder = FolderOf(index);
  // Effects look up layers by name and songs look up instruments, so both maps are filled
  // completely before either is read. The order of keys in the index does not matter, and any
  // effects file can use a base from any layers file.
  std::map<std::string, ToneLayer> bases;
  std::map<std::string, Instrument> instruments;
  for (const std::string& file : Files(r, json, "layers"))
    if (Json j; sound_data::ReadDataFile(folder + file, j, errors)) ReadLayersFile(j, folder + file, bases, errors);
  for (const std::string& file : Files(r, json, "instruments"))
    if (Json j; sound_data::ReadDataFile(folder + file, j, errors))
      ReadInstrumentsFile(j, folder + file, instruments, errors);
  for (const std::string& file : Files(r, json, "effects"))
    if (Json j; sound_data::ReadDataFile(folder + file, j, errors))
      ReadEffectsFile(j, folder + file, bases, data.effects, errors);
  for (const std::string& file : Files(r, json, "songs"))
    if (Json j; sound_data::ReadDataFile(folder + file, j, errors))
      if (auto song = ReadSongFile(j, folder + file, instruments, errors)) data.songs.push_back(std::move(song));
  return data;
}

void RegisterAudio() {
  RegisterComponent<AudioSource>();
  RegisterSoundBank();
}

void RegisterSoundBank() {
  for (const auto& clip : MadeBank().clips) Assets<AudioClip>::Put(clip->name(), clip);
}

std::vector<std::string> SoundBankNames() {
  std::vector<std::string> names;
  for (const auto& clip : MadeBank().clips) names.push_back(clip->name());
  return names;
}

// The references point into the static bank and stay valid while the program runs. Asking for them
// makes the bank, rendering included, but does not publish its clips; RegisterSoundBank does that.
const std::vector<EffectDef>& SoundBankEffects() { return MadeBank().data.effects; }
const std::vector<std::shared_ptr<const Song>>& SoundBankSongs() { return MadeBank().data.songs; }

}  // namespace vt
