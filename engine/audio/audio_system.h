#pragma once
// The sound back end over OpenAL Soft. It owns the device and context, a pool of AL sources
// (voices) that AudioSources borrow while they play, and a few streams for music and long
// clips, whose buffers it refills in UpdateAudio.
//
// Outputs: a device (the system's; with ALSOFT_DRIVERS=null one that renders nothing), the
// loopback device (tests pull the mix into memory with RenderLoopback) or none at all
// (headless: silent, with the same timing). When every voice is busy, a new sound takes the
// voice of the oldest one-shot sound (else of the oldest loop), which stops.

#include "engine/audio/audio_source.h"
#include "engine/scene/engine.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vt {

enum class AudioOutput : std::uint8_t { kDevice, kLoopback, kSilent };

struct AudioSystemDef {
  AudioOutput output = AudioOutput::kDevice;
  int voices = 32;
  /// Voices that can stream at once (music, long clips).
  int streams = 4;
  int streamBuffers = 4;
  int streamBufferFrames = 4096;
  /// Sampled clips longer than this many seconds stream instead of loading whole.
  float streamLongerThan = 8;
  /// Mix rate of the loopback device.
  int loopbackFrequency = 44100;
  /// Sounds playing when the time scale drops to 0 hold until it rises again; sounds started
  /// during the pause play (the pause dialog's buttons).
  bool pauseOnTimeScaleZero = false;
};

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(const AudioSystemDef& def = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The system of the process, or null.
  static AudioSystem* Current();

  /// No device is open: sounds are timed but make no noise.
  bool silent() const { return device_ == nullptr; }
  /// 0..1 over everything.
  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }
  /// Uploads a sampled clip now rather than at its first play.
  void Preload(const std::shared_ptr<AudioClip>& clip);
  /// Uploads every sampled clip known to Assets<AudioClip>, so that no first play allocates
  /// in the frame loop.
  void PreloadAll();
  /// Loopback output only: mixes `frames` interleaved stereo 16-bit frames into `out`.
  void RenderLoopback(std::int16_t* out, int frames);
  int busyVoices() const;

  void UpdateAudio() override;

  // --- for AudioSource ---
  using VoiceHandle = AudioSource::VoiceHandle;
  VoiceHandle StartVoice(AudioSource& source);
  void StopVoice(VoiceHandle handle);
  void PauseVoice(VoiceHandle handle, bool paused);
  bool VoicePlaying(VoiceHandle handle) const;
  float VoiceTime(VoiceHandle handle) const;

 private:
  struct Voice;
  struct Stream;

  Voice* Find(VoiceHandle handle);
  const Voice* Find(VoiceHandle handle) const;
  int PickVoice(bool wantStream);
  void Release(int index);
  void ApplyParams(Voice& v, const AudioSource& source, bool force);
  unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
  bool Refill(Voice& v, unsigned buffer);
  bool OpenDevice();

  AudioSystemDef def_;
  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  std::vector<Voice> voices_;
  std::vector<std::unique_ptr<Stream>> streams_;
  std::unordered_map<const AudioClip*, std::pair<unsigned, std::shared_ptr<AudioClip>>> buffers_;
  std::uint64_t startSerial_ = 0;
  float masterVolume_ = 1;
  bool paused_ = false;
};

}  // namespace vt
