#include "engine/audio/sound_bank.h"

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"

#include <map>

namespace vt {

namespace {

struct Bank {
  std::vector<std::shared_ptr<AudioClip>> clips;
  bool made = false;
};

Bank& TheBank() {
  static Bank bank;
  return bank;
}

void MakeBank(Bank& bank) {
  for (const EffectDef& def : SoundBankEffects())
    bank.clips.push_back(AudioClip::FromPcm(def.name, synth::kSampleRate, 1, RenderEffect(def)));
  for (auto& song : SoundBankSongs()) bank.clips.push_back(AudioClip::FromSong(song->name, song));
  bank.made = true;
}

}  // namespace

void RegisterAudio() {
  RegisterComponent<AudioSource>();
  RegisterSoundBank();
}

void RegisterSoundBank() {
  Bank& bank = TheBank();
  if (!bank.made) MakeBank(bank);
  for (const auto& clip : bank.clips) Assets<AudioClip>::Put(clip->name(), clip);
}

std::vector<std::string> SoundBankNames() {
  std::vector<std::string> names;
  for (const EffectDef& def : SoundBankEffects()) names.push_back(def.name);
  for (const auto& song : SoundBankSongs()) names.push_back(song->name);
  return names;
}

std::vector<AudioClipRef> SoundBankList(const std::string& name, int size) {
  static const std::map<std::string, std::vector<std::string>> kLists = {
      {"audioMissCatchMale", {"audioMissCatchMale1", "audioMissCatchMale2"}},
      {"audioMissCatchFemale", {"audioMissCatchFemale1", "audioMissCatchFemale2"}},
      {"audioDeliveryBag", {"audioDeliveryBag1", "audioDeliveryBag2"}},
  };
  std::vector<AudioClipRef> out;
  if (name == "audioPoStart" || name == "audioPoNear" || name == "audioPoFar") {
    // One whistle speaks every language.
    for (int i = 0; i < size; ++i) out.push_back(AudioClipRef::Named(name));
    return out;
  }
  auto it = kLists.find(name);
  if (it == kLists.end()) {
    Log("sound bank: no list \"" + name + "\"");
    return out;
  }
  for (const std::string& member : it->second) out.push_back(AudioClipRef::Named(member));
  return out;
}

}  // namespace vt
