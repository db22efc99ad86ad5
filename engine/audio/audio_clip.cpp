/*
 * Builds the two kinds of clip: FromPcm takes over samples in memory and replaces unusable
 * settings with a log line, while FromSong keeps only a shared song to be rendered during
 * playback.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/song.h"
#include "engine/base/log.h"

namespace vt {

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, int frequency, int channels,
                                              std::vector<std::int16_t> samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  // Must come before the trimming and the frame count, which divide by `channels`. Five stereo
  // samples are cut to 4 and make 2 frames.
  if (channels != 1 && channels != 2) {
    Log("audio clip \"" + clip->name_ + "\": " + std::to_string(channels) + " channels, played as mono");
    channels = 1;
  }
  if (frequency <= 0) {
    Log("audio clip \"" + clip->name_ + "\": bad frequency " + std::to_string(frequency) + ", using 44100");
    frequency = 44100;
  }
  // A stereo clip with an odd sample count loses its last half frame.
  samples.resize(samples.size() - samples.size() % channels);
  clip->frequency_ = frequency;
  clip->channels_ = channels;
  clip->frames_ = static_cast<std::int64_t>(samples.size()) / channels;
  clip->samples_ = std::move(samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSong(std::string name, std::shared_ptr<const Song> song) {
  VT_ASSERT(song != nullptr, "a song clip needs a song");
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  // Everything needed from the song is read before its pointer is moved into the clip.
  clip->frequency_ = song->sampleRate;
  clip->channels_ = 2;
  clip->frames_ = song->LoopFrames();
  clip->song_ = std::move(song);
  return clip;
}

}  // namespace vt
