#pragma once
// Plays a clip: set `clip`, `pitch`, `volume` and `loop`, then Play. Changes to pitch, volume
// and loop while it plays take effect by the end of the frame. The sound is plain 2D (no
// position in the world). With play-on-enable the clip starts whenever the component is
// enabled on an active object; disabling or destroying it stops the sound.
//
// Playback goes through the AudioSystem of the process; with none, nothing sounds and
// isPlaying stays false. A headless system (no device) keeps the same timing: a clip of
// 0.5 s played at pitch 0.5 reports isPlaying for 1 s.

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

#include <cstdint>

namespace vt {

class AudioSource : public Component {
  VT_COMPONENT(AudioSource)
 public:
  AudioClipRef clip;
  float volume = 1;   // 0..1
  float pitch = 1;    // playback speed: 0.5 is an octave down
  bool loop = false;
  bool playOnEnable = true;

  void Reflect(FieldVisitor& v) override;
  static void DeclareMethods(MethodTable<AudioSource>& m);

  /// Starts the clip from its beginning (again, if it was playing). Nothing without a clip.
  void Play();
  void Stop();
  /// Holds the sound where it is; isPlaying is false until UnPause.
  void Pause();
  void UnPause();
  bool isPlaying() const;
  /// Seconds into the clip (at the clip's own speed).
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~AudioSource() override;

  // --- for AudioSystem ---
  struct VoiceHandle {
    int index = -1;
    std::uint32_t generation = 0;
  };

 private:
  VoiceHandle voice_;
};

}  // namespace vt
