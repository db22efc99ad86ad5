/*
 * Plays the sounds of AudioSource components through OpenAL, with a fixed pool of voices and a
 * smaller or equal pool of streams. StartVoice takes a voice, sets it up and returns a handle;
 * UpdateAudio, which must run once a frame, then passes on changed settings, refills streams and
 * releases voices that have finished. Short sampled clips play from one cached buffer per clip,
 * while songs and long clips go through a queue of small buffers filled by Refill. Without a
 * device the same voices run on a counted position, so sounds still end on time.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/song_player.h"
#include "engine/base/log.h"
#include "engine/time/time.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstring>

namespace vt {

namespace {
AudioSystem* g_current = nullptr;
// Generations are unique across systems, so a handle kept from an earlier system never
// names a voice of a later one.
std::uint32_t g_generation = 0;

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }
ALenum Format(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }
}  // namespace

// The buffers and read position of one streamed sound. `voice` here and `stream` in Voice point at
// each other while in use; Release clears both, and -1 marks a free stream.
struct AudioSystem::Stream {
  std::vector<ALuint> buffers;
  std::vector<std::int16_t> scratch;
  SongPlayer player;
  std::int64_t pcmFrame = 0;  // next frame of a streamed sampled clip
  bool ended = false;         // everything has been queued
  int voice = -1;
};

// One slot for a playing sound. The generation changes at each release, which makes old handles
// invalid, and `serial` orders the starts so PickVoice can find the oldest. UpdateAudio holds the
// position while either pause flag is set.
struct AudioSystem::Voice {
  bool busy = false;
  std::uint32_t generation = 0;
  Ref<AudioSource> owner;
  std::shared_ptr<AudioClip> clip;
  ALuint source = 0;
  int stream = -1;
  std::uint64_t serial = 0;
  bool loop = false;
  bool pausedBySource = false;
  bool pausedBySystem = false;
  // What the AL source was last told.
  float pitch = -1, volume = -1;
  int looping = -1;
  // Seconds into the clip; advanced here when there is no device.
  double position = 0;
};

AudioSystem* AudioSystem::Current() { return g_current; }

AudioSystem::AudioSystem(const AudioSystemDef& def) : def_(def) {
  VT_ASSERT(g_current == nullptr, "one AudioSystem at a time");
  g_current = this;
  // Voices are settled first because they limit the streams: 4 voices with 8 streams asked for
  // gives 4. A stream needs at least two buffers so that one can play while the other is refilled.
  def_.voices = std::max(1, def_.voices);
  def_.streams = std::clamp(def_.streams, 0, def_.voices);
  def_.streamBuffers = std::max(2, def_.streamBuffers);
  def_.streamBufferFrames = std::max(256, def_.streamBufferFrames);
  voices_.resize(static_cast<std::size_t>(def_.voices));
  for (Voice& v : voices_) v.generation = ++g_generation;
  // Belongs between the two pools: OpenDevice makes one AL source for each voice already there,
  // and the streams below make buffers only if it set `device_`.
  if (def_.output != AudioOutput::kSilent && !OpenDevice()) {
    Log("audio: no sound device, playing silently");
  }
  for (int i = 0; i < def_.streams; ++i) {
    auto s = std::make_unique<Stream>();
    // Room for stereo, the widest clip; mono uses half of it.
    s->scratch.resize(static_cast<std::size_t>(def_.streamBufferFrames) * 2);
    if (device_) {
      s->buffers.resize(static_cast<std::size_t>(def_.streamBuffers));
      alGenBuffers(def_.streamBuffers, s->buffers.data());
    }
    streams_.push_back(std::move(s));
  }
}

bool AudioSystem::OpenDevice() {
  ALCdevice* device = nullptr;
  std::vector<ALCint> attributes;
  if (def_.output == AudioOutput::kLoopback) {
    // Loopback is an OpenAL extension, so its entry point is looked up at run time. If it is
    // absent, the system falls back to playing silently.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) return false;
    device = open(nullptr);
    // Pairs of name and value, ended by 0. Stereo 16-bit matches the two samples per frame that
    // RenderLoopback's caller provides.
    attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                  ALC_FREQUENCY, def_.loopbackFrequency, ALC_HRTF_SOFT, ALC_FALSE, 0};
  } else {
    device = alcOpenDevice(nullptr);
  }
  if (!device) return false;
  ALCcontext* context = alcCreateContext(device, attributes.empty() ? nullptr : attributes.data());
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  // Set only once the context is current, so a non-null `device_` tells the other methods that AL
  // calls will work.
  device_ = device;
  context_ = context;
  for (Voice& v : voices_) {
    alGenSources(1, &v.source);
    // Plain 2D: every source sits on the listener.
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.source, AL_POSITION, 0, 0, 0);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
  }
  if (alGetError() != AL_NO_ERROR) Log("audio: the device refused some voices");
  return true;
}

AudioSystem::~AudioSystem() {
  // The order matters: AL refuses to delete a buffer that a source still uses, so voices let go
  // first, then sources, buffers, context and device follow.
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].busy) Release(static_cast<int>(i));
  if (device_) {
    for (Voice& v : voices_)
      if (v.source) alDeleteSources(1, &v.source);
    for (auto& s : streams_)
      if (!s->buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(s->buffers.size()), s->buffers.data());
    for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.first);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
    alcCloseDevice(Dev(device_));
  }
  g_current = nullptr;
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (device_) alListenerf(AL_GAIN, masterVolume_);
}

void AudioSystem::RenderLoopback(std::int16_t* out, int frames) {
  if (def_.output != AudioOutput::kLoopback || !device_) {
    // `out` must have room for frames * 2 samples; without a loopback device it is filled with
    // silence.
    std::memset(out, 0, static_cast<std::size_t>(frames) * 2 * sizeof(std::int16_t));
    return;
  }
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(Dev(device_), "alcRenderSamplesSOFT"));
  render(Dev(device_), out, frames);
}

int AudioSystem::busyVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.busy ? 1 : 0;
  return n;
}

AudioSystem::Voice* AudioSystem::Find(VoiceHandle h) {
  // A handle counts only while its voice is busy with the same generation. If voice 3 was started
  // under generation 17, releasing it gives it a higher one, and {3, 17} finds nothing from then
  // on.
  if (h.index < 0 || h.index >= static_cast<int>(voices_.size())) return nullptr;
  Voice& v = voices_[static_cast<std::size_t>(h.index)];
  return v.busy && v.generation == h.generation ? &v : nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceHandle h) const {
  return const_cast<AudioSystem*>(this)->Find(h);
}

unsigned AudioSystem::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  // Each clip is uploaded once, however many voices play it, and its buffer stays until the system
  // is destroyed.
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) return it->second.first;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, Format(clip->channels()), clip->samples().data(),
               static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t)), clip->frequency());
  // The map keeps the clip alive, so its address is never reused while the buffer exists.
  buffers_[clip.get()] = {buffer, clip};
  return buffer;
}

void AudioSystem::Preload(const std::shared_ptr<AudioClip>& clip) {
  // The same length limit as in StartVoice, so clips that will be streamed are not uploaded whole.
  if (device_ && clip && !clip->streamed() && clip->length() <= def_.streamLongerThan) BufferFor(clip);
}

void AudioSystem::PreloadAll() {
  for (const auto& [name, clip] : Assets<AudioClip>::All()) Preload(clip);
}

// Returns a voice that is not busy, releasing a playing one if it must, or -1 if none can be had.
// For a streamed sound a free stream is left as well.
int AudioSystem::PickVoice(bool wantStream) {
  auto free = [&](const Voice& v) { return !v.busy; };
  auto streamFree = [&]() {
    for (const auto& s : streams_)
      if (s->voice < 0) return true;
    return false;
  };
  // An idle voice is no help to a streamed sound while all streams are taken, so the search then
  // goes straight to taking one over.
  if (!wantStream || streamFree()) {
    for (std::size_t i = 0; i < voices_.size(); ++i)
      if (free(voices_[i])) return static_cast<int>(i);
  }
  // Every voice (or stream) is taken: the oldest one-shot gives way, else the oldest loop.
  int best = -1;
  // The first pass skips loops and the second allows them. With a loop of serial 5 and one-shots
  // of serials 8 and 9, the one-shot 8 gives way.
  for (int pass = 0; pass < 2 && best < 0; ++pass) {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
      const Voice& v = voices_[i];
      if (!v.busy || (pass == 0 && v.loop)) continue;
      // With no stream free, only a voice that holds one can be taken, as releasing it frees both.
      if (wantStream && !streamFree() && v.stream < 0) continue;
      if (best < 0 || v.serial < voices_[static_cast<std::size_t>(best)].serial) best = static_cast<int>(i);
    }
  }
  if (best >= 0) Release(best);
  return best;
}

// Ends a sound and frees its slot. Setting AL_BUFFER to 0 also empties the queue of a streamed
// source, so its buffers can be filled again, and AL allows that only after the stop. The new
// generation cuts off handles still held by sources.
void AudioSystem::Release(int index) {
  Voice& v = voices_[static_cast<std::size_t>(index)];
  if (device_ && v.source) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
  }
  if (v.stream >= 0) streams_[static_cast<std::size_t>(v.stream)]->voice = -1;
  v.stream = -1;
  v.busy = false;
  v.owner.Reset();
  v.clip.reset();
  v.generation = ++g_generation;
}

// Sends AL only what differs from the last values sent, unless `force` is set. UpdateAudio calls
// it every frame, which is how changes made on the component reach a playing sound.
void AudioSystem::ApplyParams(Voice& v, const AudioSource& s, bool force) {
  // AL needs a pitch above 0; extreme values are held to what the mixer can resample.
  const float pitch = std::clamp(s.pitch, 0.01f, 10.0f);
  const float volume = std::max(0.0f, s.volume);
  v.loop = s.loop;
  if (!device_) {
    v.pitch = pitch;
    v.volume = volume;
    return;
  }
  if (force || pitch != v.pitch) alSourcef(v.source, AL_PITCH, pitch);
  if (force || volume != v.volume) alSourcef(v.source, AL_GAIN, volume);
  // A stream loops by refilling; only a source playing one whole buffer loops by itself.
  const int looping = v.stream < 0 && v.loop ? 1 : 0;
  if (force || looping != v.looping) alSourcei(v.source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
  v.pitch = pitch;
  v.volume = volume;
  v.looping = looping;
}

// Fills one buffer with the next part of the clip and queues it. A short last part is still
// queued; only the next call, finding no frames, sets `ended` and returns false, leaving its
// buffer off the queue.
bool AudioSystem::Refill(Voice& v, unsigned buffer) {
  Stream& s = *streams_[static_cast<std::size_t>(v.stream)];
  if (s.ended) return false;
  const AudioClip& clip = *v.clip;
  const int channels = clip.channels();
  int frames = 0;
  if (clip.streamed()) {
    frames = s.player.Render(s.scratch.data(), def_.streamBufferFrames, v.loop);
  } else {
    const auto& pcm = clip.samples();
    // A loop wraps inside the buffer, so there is no gap at the seam: a clip of 1000 frames fills
    // a buffer of 4096 with four whole passes and 96 frames, and the next refill starts at frame
    // 96. The check for an empty clip keeps a loop from spinning here forever.
    while (frames < def_.streamBufferFrames) {
      if (s.pcmFrame >= clip.frames()) {
        if (!v.loop || clip.frames() == 0) break;
        s.pcmFrame = 0;
      }
      const int n = static_cast<int>(std::min<std::int64_t>(def_.streamBufferFrames - frames, clip.frames() - s.pcmFrame));
      std::memcpy(s.scratch.data() + static_cast<std::size_t>(frames) * channels,
                  pcm.data() + static_cast<std::size_t>(s.pcmFrame) * channels,
                  static_cast<std::size_t>(n) * channels * sizeof(std::int16_t));
      frames += n;
      s.pcmFrame += n;
    }
  }
  if (frames <= 0) {
    s.ended = true;
    return false;
  }
  alBufferData(buffer, Format(channels), s.scratch.data(),
               static_cast<ALsizei>(static_cast<std::size_t>(frames) * channels * sizeof(std::int16_t)), clip.frequency());
  alSourceQueueBuffers(v.source, 1, &buffer);
  return true;
}

// Gives an empty handle when there is no clip, when a streamed sound meets a system without
// streams, or when no voice can be had.
AudioSystem::VoiceHandle AudioSystem::StartVoice(AudioSource& source) {
  std::shared_ptr<AudioClip> clip = source.clip.shared();
  if (!clip) return {};
  const bool wantStream = clip->streamed() || clip->length() > def_.streamLongerThan;
  if (wantStream && streams_.empty()) return {};
  const int index = PickVoice(wantStream);
  if (index < 0) return {};
  Voice& v = voices_[static_cast<std::size_t>(index)];
  v.busy = true;
  v.owner = &source;
  v.clip = std::move(clip);
  v.serial = ++startSerial_;
  v.pausedBySource = false;
  v.pausedBySystem = false;
  v.position = 0;
  // A stream is claimed without a device too, so the limit on streamed sounds is the same when
  // playing silently.
  if (wantStream) {
    for (std::size_t i = 0; i < streams_.size(); ++i)
      if (streams_[i]->voice < 0) {
        v.stream = static_cast<int>(i);
        break;
      }
    VT_ASSERT(v.stream >= 0, "PickVoice leaves a stream free for a streamed sound");
    Stream& s = *streams_[static_cast<std::size_t>(v.stream)];
    s.voice = index;
    s.ended = false;
    s.pcmFrame = 0;
    if (v.clip->streamed()) s.player.Start(v.clip->song());
  }
  // Must come before the buffers are filled, because Refill reads `v.loop` to decide whether to
  // wrap at the end.
  ApplyParams(v, source, true);
  if (device_) {
    if (v.stream >= 0) {
      Stream& s = *streams_[static_cast<std::size_t>(v.stream)];
      // Stops at the first refill that finds nothing, so a short clip may use only some of the
      // buffers.
      for (ALuint b : s.buffers)
        if (!Refill(v, b)) break;
    } else {
      alSourcei(v.source, AL_BUFFER, static_cast<ALint>(BufferFor(v.clip)));
    }
    alSourcePlay(v.source);
  }
  return {index, v.generation};
}

void AudioSystem::StopVoice(VoiceHandle handle) {
  if (Find(handle)) Release(handle.index);
}

void AudioSystem::PauseVoice(VoiceHandle handle, bool paused) {
  Voice* v = Find(handle);
  // Repeating a state must do nothing: alSourcePlay on a source that is already playing would
  // start it from the beginning.
  if (!v || v->pausedBySource == paused) return;
  v->pausedBySource = paused;
  if (!device_ || v->pausedBySystem) return;
  if (paused) alSourcePause(v->source);
  else alSourcePlay(v->source);
}

bool AudioSystem::VoicePlaying(VoiceHandle handle) const {
  const Voice* v = Find(handle);
  if (!v || v->pausedBySource) return false;
  if (!device_) return v->loop || v->position < v->clip->length();
  ALint state = AL_STOPPED;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  // A pause by the source has already returned false above, so AL_PAUSED here is the system's
  // pause, during which the sound still counts as playing.
  if (state == AL_PLAYING || state == AL_PAUSED) return true;
  // A stream that ran dry before its refill is still playing; it restarts in UpdateAudio.
  return v->stream >= 0 && !streams_[static_cast<std::size_t>(v->stream)]->ended;
}

float AudioSystem::VoiceTime(VoiceHandle handle) const {
  const Voice* v = Find(handle);
  if (!v) return 0;
  // For a stream, AL's offset counts from the start of the buffers now queued, not of the clip, so
  // the position counted in UpdateAudio is used.
  if (!device_ || v->stream >= 0) return static_cast<float>(v->position);
  ALfloat seconds = 0;
  alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void AudioSystem::UpdateAudio() {
  const bool pause = def_.pauseOnTimeScaleZero && Time::timeScale == 0;
  // Acts only when the pause state changes, as playing a source again on each frame would restart
  // it.
  if (pause != paused_) {
    paused_ = pause;
    for (Voice& v : voices_) {
      if (!v.busy || v.pausedBySource) continue;
      if (pause) {
        v.pausedBySystem = true;
        if (device_) alSourcePause(v.source);
      } else if (v.pausedBySystem) {
        // Only what the pause held resumes; sounds started during the pause never stopped.
        v.pausedBySystem = false;
        if (device_) alSourcePlay(v.source);
      }
    }
  }
  // Unscaled, so that sounds which are not held keep their timing at any time scale.
  const double dt = Time::unscaledDeltaTime;
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (!v.busy) continue;
    const AudioSource* owner = v.owner.get();
    // A voice whose source is gone is released here; otherwise a loop would play on with nobody to
    // stop it.
    if (!owner) {
      Release(static_cast<int>(i));
      continue;
    }
    ApplyParams(v, *owner, false);
    const bool held = v.pausedBySource || v.pausedBySystem;
    // Counts seconds of the clip, not of real time: a frame of 0.02 s at pitch 0.5 adds 0.01. It
    // uses the clamped pitch, the one AL plays at.
    if (!held) v.position += dt * v.pitch;
    if (!device_) {
      // Without a device the position decides the end. A one-shot gives up its voice there, while
      // a loop wraps: 2.3 s into a clip of 2 s goes on at 0.3.
      if (!v.loop && v.position >= v.clip->length()) Release(static_cast<int>(i));
      else if (v.loop && v.clip->length() > 0) v.position = std::fmod(v.position, static_cast<double>(v.clip->length()));
      continue;
    }
    if (v.stream >= 0) {
      Stream& s = *streams_[static_cast<std::size_t>(v.stream)];
      ALint processed = 0;
      alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
      // Buffers that have been heard come off the queue, and each is filled with the next part and
      // queued at the end. When the clip has run out they stay off, so the queue drains to 0.
      while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(v.source, 1, &buffer);
        Refill(v, buffer);
      }
      ALint state = AL_STOPPED, queued = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
      // Read after the refills, so `queued` includes what was just added. The voice is released
      // only when nothing is left to hear and nothing more will come.
      if (state == AL_STOPPED) {
        // Ran dry before a refill: start again from what is queued, so music never stalls.
        if (queued > 0 && !held) alSourcePlay(v.source);
        else if (queued == 0 && s.ended) Release(static_cast<int>(i));
      }
      if (v.loop && v.clip->length() > 0) v.position = std::fmod(v.position, static_cast<double>(v.clip->length()));
    } else {
      ALint state = AL_STOPPED;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      // A source that is paused or looping does not report AL_STOPPED, so only a one-shot that
      // reached its end is released.
      if (state == AL_STOPPED) Release(static_cast<int>(i));
    }
  }
}

}  // namespace vt
