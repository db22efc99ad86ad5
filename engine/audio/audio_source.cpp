/*
 * Lets a component play its clip through the current AudioSystem, of which it keeps only a voice
 * handle. Each call looks the system up again; with none, nothing sounds and the queries give
 * false and 0. A handle whose voice has since been released matches nothing there.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"

namespace vt {

void AudioSource::Reflect(FieldVisitor& v) {
  v.Field("clip", clip);
  v.Field("volume", volume);
  v.Field("pitch", pitch);
  v.Field("loop", loop);
  v.Field("playOnEnable", playOnEnable);
}

void AudioSource::DeclareMethods(MethodTable<AudioSource>& m) {
  m.Add<&AudioSource::Play>("Play");
  m.Add<&AudioSource::Stop>("Stop");
  m.Add<&AudioSource::Pause>("Pause");
  m.Add<&AudioSource::UnPause>("UnPause");
}

void AudioSource::Play() {
  AudioSystem* system = AudioSystem::Current();
  if (!system) return;
  // The old voice goes first, even if the clip was cleared, so a source has at most one sound.
  // StartVoice may return an empty handle, and then nothing plays.
  system->StopVoice(voice_);
  voice_ = {};
  if (!clip) return;
  voice_ = system->StartVoice(*this);
}

void AudioSource::Stop() {
  if (AudioSystem* system = AudioSystem::Current()) system->StopVoice(voice_);
  voice_ = {};
}

void AudioSource::Pause() {
  if (AudioSystem* system = AudioSystem::Current()) system->PauseVoice(voice_, true);
}

void AudioSource::UnPause() {
  if (AudioSystem* system = AudioSystem::Current()) system->PauseVoice(voice_, false);
}

bool AudioSource::isPlaying() const {
  const AudioSystem* system = AudioSystem::Current();
  return system && system->VoicePlaying(voice_);
}

float AudioSource::time() const {
  const AudioSystem* system = AudioSystem::Current();
  return system ? system->VoiceTime(voice_) : 0.0f;
}

void AudioSource::OnEnable() {
  if (playOnEnable && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// After OnDisable the handle is already empty, so this second Stop changes nothing.
void AudioSource::OnDestroy() { Stop(); }

AudioSource::~AudioSource() {
  // Sources that never came alive (templates) and engines torn down out of order.
  if (voice_.index >= 0) Stop();
}

}  // namespace vt
