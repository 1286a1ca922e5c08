// Building blocks of the synthesized clips: a shared sine wavetable read through 32-bit phase
// accumulators, a fixed-seed noise source, two small filters, and renderers for the two kinds of
// sound layer every clip is made of, a pitched tone and a filtered noise burst.
//
// Everything works on float buffers in [-1, 1] at one sample rate. A clip is a sum of layers,
// each described by a plain struct of parameters, so a recipe reads as a list of numbers and the
// inner loops stay free of per-sample transcendental calls: pitch glides and decays are per-sample
// multiplications, filter coefficients are recomputed only every few samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clip_bank.hpp"

namespace gelmo::sound {

constexpr int kRate = 44100;

inline int Samples(float seconds) {
  return seconds > 0 ? int(seconds * float(kRate) + 0.5f) : 0;
}

// Phase increment per sample for a frequency, in units of a full cycle = 2^32.
inline uint32_t PhaseStep(double hz) {
  double s = hz / double(kRate);
  s -= double(int64_t(s));
  if (s < 0) s += 1.0;
  return uint32_t(s * 4294967296.0);
}

double MidiHz(double midi);

// Sine of a 32-bit phase, linear interpolation between 2048 table entries (error below 1e-6).
class SineTable {
 public:
  static constexpr int kBits = 11;
  static constexpr int kSize = 1 << kBits;
  static const float* Data();  // kSize + 1 entries, the last one repeats the first
  static float At(const float* t, uint32_t phase) {
    uint32_t i = phase >> (32 - kBits);
    float f = float(phase & ((1u << (32 - kBits)) - 1)) * (1.0f / float(1u << (32 - kBits)));
    return t[i] + (t[i + 1] - t[i]) * f;
  }
};

// xorshift32: tiny, fast and deterministic from its seed.
class Noise {
 public:
  explicit Noise(uint32_t seed) : _s(seed ? seed : 0x9E3779B9u) {}
  uint32_t NextU32() {
    _s ^= _s << 13;
    _s ^= _s >> 17;
    _s ^= _s << 5;
    return _s;
  }
  float Next() { return float(int32_t(NextU32())) * (1.0f / 2147483648.0f); }  // [-1, 1)
  float Uniform(float lo, float hi) { return lo + (hi - lo) * float(NextU32() >> 8) * (1.0f / 16777216.0f); }

 private:
  uint32_t _s;
};

// Topology-preserving state-variable filter: stays stable while its cutoff moves.
class Svf {
 public:
  void Set(float hz, float q, float rate = float(kRate));
  struct Out {
    float low, band, high;
  };
  Out Process(float x) {
    float v3 = x - _ic2;
    float v1 = _a1 * _ic1 + _a2 * v3;
    float v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
    _ic1 = 2 * v1 - _ic1;
    _ic2 = 2 * v2 - _ic2;
    return {v2, v1, x - _k * v1 - v2};
  }

 private:
  float _k = 1, _a1 = 0, _a2 = 0, _a3 = 0;
  float _ic1 = 0, _ic2 = 0;
};

class OnePole {
 public:
  void SetLowpass(float hz);
  float Low(float x) { return _y += _a * (x - _y); }
  float High(float x) { return x - Low(x); }

 private:
  float _a = 1, _y = 0;
};

// Amplitude shape shared by both layer kinds: linear attack, exponential decay toward a sustain
// level, and a linear release over the last `release` seconds so every layer ends on zero.
struct Shape {
  float attack = 0.004f;
  float decay = 0;  // time constant in seconds; 0 holds the level
  float sustain = 0;
  float release = 0.02f;
};

struct Tone {
  float start = 0;  // seconds into the clip
  float length = 0.2f;
  float f0 = 440, f1 = 0;  // glide from f0 to f1 (0 = no glide)
  float glide = 0;         // glide time; 0 = the whole length
  float gain = 0.5f;
  Shape shape;
  float h2 = 0, h3 = 0;                         // added 2nd and 3rd harmonics, relative to the fundamental
  float fmRatio = 0, fmIndex = 0, fmDecay = 0;  // phase modulation; index in radians, decays to 0
  float vibHz = 0, vibDepth = 0;                // vibrato depth as a frequency ratio (0.02 = 2 %)
  float amHz = 0, amDepth = 0;                  // tremolo, 0..1
};

enum class NoiseMode { Low, Band, High };

struct NoiseBurst {
  float start = 0;
  float length = 0.2f;
  float gain = 0.5f;
  Shape shape;
  NoiseMode mode = NoiseMode::Band;
  float f0 = 1000, f1 = 0;  // filter cutoff or centre, glides exponentially when f1 > 0
  float q = 0.7f;
  float amHz = 0, amDepth = 0;  // flutter
  uint32_t seed = 1;
};

// Mixes a layer into `out` from sample `offset` (-1: from the layer's own start time); a buffer that
// ends early cuts the layer off there.
void RenderTone(const Tone& t, std::vector<float>& out, int offset = -1);
void RenderNoise(const NoiseBurst& n, std::vector<float>& out, int offset = -1);

// Finishing touches for one-shot effects: a gentle high-pass against DC and rumble, short fades so
// the clip starts and ends on zero, and a peak normalisation to `peak` of full scale.
ClipData EffectClip(std::string name, std::vector<float>& buf, float peak);

// A stereo loop normalised without touching its seam: each channel's mean is removed (a constant
// shift keeps a periodic signal periodic) and both channels are scaled by one factor so the
// louder one peaks at `peak`.
ClipData LoopClip(std::string name, const std::vector<float>& left, const std::vector<float>& right,
                  float peak);

}  // namespace gelmo::sound
