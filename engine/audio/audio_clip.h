#pragma once
// A sound as the game references it by name (Assets<AudioClip>): 16-bit PCM in memory, mono
// or stereo, or a piece of music that our sequencer renders while it plays (a song clip is
// streamed and costs nothing until it is heard).

#include "engine/scene/asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vt {

struct Song;

class AudioClip {
 public:
  static constexpr const char* kAssetKind = "audio clip";

  /// `samples` are interleaved when `channels` is 2.
  static std::shared_ptr<AudioClip> FromPcm(std::string name, int frequency, int channels,
                                            std::vector<std::int16_t> samples);
  /// A clip that plays `song`'s loop; its length is one pass of the loop.
  static std::shared_ptr<AudioClip> FromSong(std::string name, std::shared_ptr<const Song> song);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  /// Sample frames (one sample per channel each).
  std::int64_t frames() const { return frames_; }
  /// Seconds at pitch 1.
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }
  /// Rendered while it plays (music) rather than held in memory.
  bool streamed() const { return song_ != nullptr; }
  const Song* song() const { return song_.get(); }
  /// The PCM of a sampled clip; empty for a song (see RenderSongPcm for those).
  const std::vector<std::int16_t>& samples() const { return samples_; }

 private:
  std::string name_;
  int frequency_ = 0;
  int channels_ = 1;
  std::int64_t frames_ = 0;
  std::vector<std::int16_t> samples_;
  std::shared_ptr<const Song> song_;
};

using AudioClipRef = AssetRef<AudioClip>;

}  // namespace vt
