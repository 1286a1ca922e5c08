// Sound clips: PCM buffers synthesized at start-up and registered by name.
// An ClipId is a small index; 0 is "no clip".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gelmo {

using ClipId = uint32_t;
constexpr ClipId kNoClip = 0;

struct ClipData {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;              // 1 mono or 2 interleaved stereo
  std::vector<int16_t> samples;  // interleaved when stereo
  bool loop = false;             // music and ambient loops

  float LengthSeconds() const {
    return sampleRate > 0 && channels > 0 ? float(samples.size()) / float(channels) / float(sampleRate)
                                          : 0.0f;
  }
};

class ClipBank {
 public:
  static ClipId Add(ClipData clip);
  static ClipId Find(std::string_view name);
  static const ClipData* Get(ClipId id);
  static float Length(ClipId id);
  static uint32_t Count();
  static void Clear();
  // Bumped whenever a clip is added or replaced, or the bank cleared: a back end that plays
  // straight from the bank's samples knows to let go of them.
  static uint64_t Revision();
};

}  // namespace gelmo
