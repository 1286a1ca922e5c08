// Dev tool: writes synthesized clips to 16-bit PCM WAV files so they can be played or inspected
// with `sox --i` / `sox FILE -n stat`.
//
//   sound_wav_dump DIR            every clip, as DIR/<name>.wav ("birdVoices/0" -> birdVoices_0.wav)
//   sound_wav_dump DIR NAME...    only the named clips
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "sound/sound.hpp"

namespace {

// Shifting out the low byte first gives the little-endian order WAV needs whatever the host's own
// order: 16 becomes the bytes 16, 0, 0, 0.
void Put32(std::ofstream& f, uint32_t v) {
  const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  f.write(b, 4);
}
void Put16(std::ofstream& f, uint16_t v) {
  const char b[2] = {char(v), char(v >> 8)};
  f.write(b, 2);
}

bool WriteWav(const gelmo::ClipData& c, const std::filesystem::path& path) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const uint32_t data = uint32_t(c.samples.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the fmt chunk and 8
  // of the data header make 36. A clip with one sample has 2 data bytes, so 38 is written.
  Put32(f, 36 + data);
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, uint16_t(c.channels));
  Put32(f, uint32_t(c.sampleRate));
  Put32(f, uint32_t(c.sampleRate * c.channels * 2));
  Put16(f, uint16_t(c.channels * 2));
  Put16(f, 16);
  f.write("data", 4);
  Put32(f, data);
  for (int16_t s : c.samples) Put16(f, uint16_t(s));
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: %s DIR [CLIP...]\n", argv[0]);
    return argc < 2 ? 2 : 0;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // A folder that already exists is no error here, and the error_code overload reports failure
  // without throwing.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "sound_wav_dump: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  std::set<std::string> wanted(argv + 2, argv + argc);
  int written = 0;
  for (const gelmo::ClipData& c : gelmo::SynthesizeSounds()) {
    if (!wanted.empty() && !wanted.erase(c.name)) continue;
    std::string file = c.name;
    // A slash left in the name would point into a subfolder that nobody creates, and opening the
    // file would fail.
    for (char& ch : file)
      if (ch == '/') ch = '_';
    const auto path = dir / (file + ".wav");
    if (!WriteWav(c, path)) {
      std::fprintf(stderr, "sound_wav_dump: cannot write %s\n", path.c_str());
      return 1;
    }
    ++written;
  }
  // Names still in the set matched no clip. They make the exit code 1 even though the files
  // already written stay in place.
  for (const std::string& name : wanted)
    std::fprintf(stderr, "sound_wav_dump: no clip named \"%s\"\n", name.c_str());
  std::printf("wrote %d clips to %s\n", written, dir.c_str());
  return wanted.empty() ? 0 : 1;
}
