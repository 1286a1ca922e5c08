// A one-shot effect under construction: a list of layers, rendered into a buffer just long enough
// for the last one to ring out, then cleaned up and normalised by EffectClip.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "sound/sound_synth.hpp"

namespace gelmo::sound {

class Fx {
 public:
  Fx& operator+=(const Tone& t) {
    _tones.push_back(t);
    return *this;
  }
  Fx& operator+=(const NoiseBurst& n) {
    _noises.push_back(n);
    return *this;
  }

  ClipData Done(std::string name, float peak) const {
    float end = 0;
    for (const Tone& t : _tones) end = std::max(end, t.start + t.length);
    for (const NoiseBurst& n : _noises) end = std::max(end, n.start + n.length);
    std::vector<float> buf(size_t(Samples(end + 0.01f)), 0.0f);
    for (const Tone& t : _tones) RenderTone(t, buf);
    for (const NoiseBurst& n : _noises) RenderNoise(n, buf);
    return EffectClip(std::move(name), buf, peak);
  }

 private:
  std::vector<Tone> _tones;
  std::vector<NoiseBurst> _noises;
};

}  // namespace gelmo::sound
