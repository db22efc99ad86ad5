// Writes every clip of the sound bank into a folder as 16-bit WAV files (songs: one pass of
// their loop), so that a person can listen to the bank: sound_bank_dump OUT_DIR

#include "engine/audio/song_player.h"
#include "engine/audio/sound_bank.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Copies the value's bytes in memory order, which matches WAV's low-byte-first numbers on a
// little-endian machine.
void Put32(std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); }

// Writes a 44-byte header and then the samples. pcm.size() counts the samples of all channels
// together. Stream errors stick, so the one test at the end covers every write.
bool WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm, int channels, int rate) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its first 8 bytes: 1000 samples make 2000 data bytes and a size of
  // 2036.
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(channels));
  Put32(out, static_cast<std::uint32_t>(rate));
  // Bytes per second: 44100 Hz in stereo gives 176400, with 4 bytes per sample frame below.
  Put32(out, static_cast<std::uint32_t>(rate * channels * 2));
  Put16(out, static_cast<std::uint16_t>(channels * 2));
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound_bank_dump OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // The error code overload does not throw; a folder that cannot be made shows up as the first
  // failed write.
  std::filesystem::create_directories(dir, ec);
  vt::RegisterSoundBank();
  int written = 0;
  for (const std::string& name : vt::SoundBankNames()) {
    const auto clip = vt::Assets<vt::AudioClip>::Find(name);
    // Streamed clips are rendered from their song for the clip's length; the others give their
    // stored samples.
    const auto pcm = clip->streamed() ? vt::RenderSongPcm(*clip->song(), clip->length()) : clip->samples();
    if (!WriteWav(dir / (name + ".wav"), pcm, clip->channels(), clip->frequency())) {
      std::fprintf(stderr, "cannot write %s\n", (dir / (name + ".wav")).string().c_str());
      return 1;
    }
    ++written;
  }
  std::printf("%d clips written to %s\n", written, dir.string().c_str());
  return 0;
}
