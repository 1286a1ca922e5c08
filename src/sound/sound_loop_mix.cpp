#include "sound/sound_loop_mix.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gelmo::sound {
namespace {

// Layers are compared field by field through their bytes; both structs are padding-free.
static_assert(sizeof(Tone) == 15 * sizeof(float) + sizeof(Shape));
static_assert(sizeof(NoiseBurst) == 8 * sizeof(float) + sizeof(Shape) + sizeof(NoiseMode) + sizeof(uint32_t));

template <typename Layer>
bool Same(const Layer& a, const Layer& b) {
  return std::memcmp(&a, &b, sizeof(Layer)) == 0;
}

}  // namespace

LoopMix::LoopMix(double bpm, int beats) : _spb(kRate * 60.0 / bpm) {
  const size_t n = size_t(std::llround(beats * _spb));
  _left.assign(n, 0.0f);
  _right.assign(n, 0.0f);
}

const std::vector<float>& LoopMix::Render(const Tone& t) {
  Tone key = t;
  key.start = 0;
  for (auto& [k, buf] : _tones)
    if (Same(k, key)) return buf;
  std::vector<float> buf(size_t(Samples(key.length)), 0.0f);
  RenderTone(key, buf, 0);
  _tones.emplace_back(key, std::move(buf));
  return _tones.back().second;
}

const std::vector<float>& LoopMix::Render(const NoiseBurst& n) {
  NoiseBurst key = n;
  key.start = 0;
  for (auto& [k, buf] : _noises)
    if (Same(k, key)) return buf;
  std::vector<float> buf(size_t(Samples(key.length)), 0.0f);
  RenderNoise(key, buf, 0);
  _noises.emplace_back(key, std::move(buf));
  return _noises.back().second;
}

void LoopMix::SetEcho(double delayBeats, float feedback, int taps) {
  _echoDelay = int(std::llround(delayBeats * _spb));
  _echoFeedback = feedback;
  _echoTaps = taps;
}

// Adds a layer into both channels; a layer crossing the seam is split in two runs.
void LoopMix::Mix(const std::vector<float>& src, size_t offset, float gl, float gr) {
  const size_t size = _left.size();
  size_t pos = offset % size, i = 0;
  while (i < src.size()) {
    const size_t run = std::min(src.size() - i, size - pos);
    const float* s = src.data() + i;
    float *l = _left.data() + pos, *r = _right.data() + pos;
    for (size_t k = 0; k < run; ++k) {
      l[k] += s[k] * gl;
      r[k] += s[k] * gr;
    }
    i += run;
    pos = 0;
  }
}

// The echo repeats are mixed straight in at their delays rather than through a send bus, which
// would cost a third full-length buffer per loop for the few layers that use it.
void LoopMix::Place(const std::vector<float>& src, int offset, float pan, float send) {
  pan = std::clamp(pan, -1.0f, 1.0f);
  const float gl = std::sqrt(0.5f * (1 - pan)), gr = std::sqrt(0.5f * (1 + pan));
  const size_t at = size_t(offset);
  Mix(src, at, gl, gr);
  if (send <= 0) return;
  float g = send;
  for (int k = 1; k <= _echoTaps; ++k) {
    g *= _echoFeedback;
    const float side = k % 2 ? 0.8f : 0.35f;  // odd repeats lean left, even ones right
    Mix(src, at + size_t(_echoDelay) * size_t(k), g * side, g * (1.15f - side));
  }
}

void LoopMix::Add(const Tone& t, double beat, float pan, float send) {
  Place(Render(t), int(std::llround(beat * _spb)), pan, send);
}
void LoopMix::Add(const NoiseBurst& n, double beat, float pan, float send) {
  Place(Render(n), int(std::llround(beat * _spb)), pan, send);
}
void LoopMix::AddAt(const Tone& t, double seconds, float pan, float send) {
  Place(Render(t), int(std::llround(seconds * kRate)), pan, send);
}
void LoopMix::AddAt(const NoiseBurst& n, double seconds, float pan, float send) {
  Place(Render(n), int(std::llround(seconds * kRate)), pan, send);
}

void LoopMix::Lowpass(float hz) {
  for (auto* ch : {&_left, &_right}) {
    OnePole f;
    f.SetLowpass(hz);
    for (float v : *ch) f.Low(v);  // warm-up pass: ends in the state the seam needs
    for (float& v : *ch) v = f.Low(v);
  }
}

ClipData LoopMix::Finish(const char* name, float peak) {
  return LoopClip(name, _left, _right, peak);
}

}  // namespace gelmo::sound
