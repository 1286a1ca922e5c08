/*
 * Adds tone and noise layers into float buffers and turns finished buffers into 16-bit clips. A
 * tone reads a one-cycle table through 32-bit phases that wrap by unsigned overflow, in a loop
 * variant picked from the modulations it uses; noise runs through a filter whose cutoff can glide.
 * Both take their loudness from the same envelope, stepped once per sample. Since layers add to
 * what is there, sums may exceed full scale until the clip builders measure the peak, scale and
 * convert.
 */
#include "sound/sound_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace gelmo::sound {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Converts radians to phase units, where 2^32 is one full cycle.
constexpr float kPhaseUnitsPerRadian = float(4294967296.0 / kTwoPi);

// Per-sample amplitude of a Shape: attack ramp x (sustain + decaying part) x release ramp. The
// ramps are running sums rather than divisions, which keeps the inner loops cheap.
class Envelope {
 public:
  // `n` must be the layer's full length, since the release is counted back from it. Without a
  // decay the sustain is taken as 1, so the level holds.
  Envelope(const Shape& s, int n) : _releaseAt(0), _sustain(s.decay > 0 ? s.sustain : 1.0f) {
    const int attack = std::max(1, Samples(s.attack));
    // At least one sample avoids a division by zero; at most `n` keeps the release from starting
    // before the layer. A 0.26 s tone with a 0.08 s release has 11466 samples and starts fading at
    // 7938.
    const int release = std::clamp(Samples(s.release), 1, std::max(1, n));
    _attackStep = 1.0f / float(attack);
    _releaseStep = 1.0f / float(release);
    _releaseAt = n - release;
    _decayMul = s.decay > 0 ? float(std::exp(-1.0 / (double(s.decay) * kRate))) : 1.0f;
  }

  // Call once per sample with `i` rising from 0: the value is taken before the state advances, so
  // the first sample is 0. The clamp on `_r` stops rounding in the running sum from turning the
  // gain negative.
  float Next(int i) {
    float v = std::min(_a, 1.0f) * _r * (_sustain + (1 - _sustain) * _level);
    _a += _attackStep;
    _level *= _decayMul;
    if (i >= _releaseAt) _r = std::max(0.0f, _r - _releaseStep);
    return v;
  }

 private:
  int _releaseAt;
  float _sustain, _decayMul = 1, _attackStep = 1, _releaseStep = 1;
  float _a = 0, _r = 1, _level = 1;
};

// Offset 0 is a real position; only a negative one selects the layer's own start time.
int StartOf(float start, int offset) {
  return offset >= 0 ? offset : Samples(start);
}

// One cycle of the tone's waveform: the sine plus its 2nd and 3rd harmonics, read straight from
// the sine table at 2x and 3x the index, so a rich tone costs one lookup per sample like a sine.
using Wave = std::array<float, SineTable::kSize + 1>;
void BuildWave(const Tone& t, Wave& w) {
  const float* sine = SineTable::Data();
  constexpr uint32_t kMask = SineTable::kSize - 1;
  // The mask wraps the faster reads around the table: at i = 1500 the third harmonic reads 4500 &
  // 2047 = 404.
  for (uint32_t i = 0; i < uint32_t(SineTable::kSize); ++i)
    w[i] = sine[i] + t.h2 * sine[(2 * i) & kMask] + t.h3 * sine[(3 * i) & kMask];
  // Interpolation reads one entry past the index, so the extra entry must equal the first.
  w[SineTable::kSize] = w[0];
}

// The tone loop, specialised on which modulations the tone uses so plain tones pay for none.
template <bool kFm, bool kVib, bool kAm>
void ToneKernel(const Tone& t, const float* wave, float* out, int n) {
  const float* tab = SineTable::Data();
  // The envelope, and a glide with no time of its own, span `n`, so the caller must pass the
  // tone's full length.
  Envelope env(t.shape, n);
  const float unitsPerHz = float(4294967296.0 / kRate);
  float inc = t.f0 * unitsPerHz;  // phase step, 2^32 = one cycle per sample
  const int glideN = t.f1 > 0 ? std::max(1, t.glide > 0 ? Samples(t.glide) : n) : 0;
  // The per-sample factor that reaches f1 after `glideN` multiplications: the kick goes from 150
  // to 48 Hz in 3087 steps. `f0` must be above zero.
  const float glideMul = glideN ? float(std::pow(double(t.f1) / double(t.f0), 1.0 / glideN)) : 1.0f;
  const uint32_t vibInc = PhaseStep(t.vibHz), amInc = PhaseStep(t.amHz);
  const float fmMul = t.fmDecay > 0 ? float(std::exp(-1.0 / (double(t.fmDecay) * kRate))) : 1.0f;
  float index = t.fmIndex * kPhaseUnitsPerRadian;
  uint32_t phase = 0, modPhase = 0, vibPhase = 0, amPhase = 0;
  for (int i = 0; i < n; ++i) {
    float step = inc;
    if constexpr (kVib) {
      // Scales a copy of the increment, so vibrato swings around the gliding pitch without
      // accumulating in it.
      step *= 1.0f + t.vibDepth * SineTable::At(tab, vibPhase);
      vibPhase += vibInc;
    }
    uint32_t p = phase;
    if constexpr (kFm) {
      // The offset can be negative, and converting a negative float straight to unsigned is
      // undefined; going through int64_t makes it wrap as a phase should.
      p += uint32_t(int64_t(index * SineTable::At(tab, modPhase)));
      // Driven by the modulated step, so the modulator keeps its ratio to the note through glides
      // and vibrato.
      modPhase += uint32_t(int64_t(step * t.fmRatio));
      index *= fmMul;
    }
    const float s = SineTable::At(wave, p);
    float a = env.Next(i) * t.gain;
    if constexpr (kAm) {
      // Swings the gain between 1 and 1 - amDepth: a depth of 0.4 gives 1 down to 0.6.
      a *= 1.0f - t.amDepth * 0.5f * (1.0f + SineTable::At(tab, amPhase));
      amPhase += amInc;
    }
    out[i] += s * a;
    phase += uint32_t(int64_t(step));
    if (i < glideN) inc *= glideMul;
  }
}

using Kernel = void (*)(const Tone&, const float*, float*, int);

// Bit 1 is FM, 2 vibrato, 4 tremolo. RenderTone builds its table index with the same values, so
// the two must change together; FM with vibrato is entry 3.
template <int kBits>
constexpr Kernel KernelFor() {
  return &ToneKernel<(kBits & 1) != 0, (kBits & 2) != 0, (kBits & 4) != 0>;
}

template <int... kBits>
constexpr std::array<Kernel, sizeof...(kBits)> MakeKernels(std::integer_sequence<int, kBits...>) {
  return {KernelFor<kBits>()...};
}

constexpr auto kKernels = MakeKernels(std::make_integer_sequence<int, 8>{});

}  // namespace

// Equal temperament around note 69 = 440 Hz; twelve steps double it, so 81 gives 880.
double MidiHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

const float* SineTable::Data() {
  // Built on the first call and shared afterwards; C++ guarantees that a function-local static is
  // initialised once, even across threads.
  static const std::array<float, kSize + 1> table = [] {
    std::array<float, kSize + 1> t{};
    for (int i = 0; i <= kSize; ++i) t[size_t(i)] = float(std::sin(kTwoPi * double(i) / kSize));
    // The computed sine of a full turn is not exactly 0, so the first entry is copied to close the
    // cycle.
    t[kSize] = t[0];
    return t;
  }();
  return table.data();
}

// Changes coefficients only and keeps the filter's memory, so it can be called mid-sound. The
// upper limit keeps tan() away from its pole at half the sample rate, and the floor on `q`
// prevents a division by zero.
void Svf::Set(float hz, float q, float rate) {
  float f = std::clamp(hz, 10.0f, 0.45f * rate);
  float g = float(std::tan(3.141592653589793 * double(f) / double(rate)));
  _k = 1.0f / std::max(q, 0.05f);
  _a1 = 1.0f / (1.0f + g * (g + _k));
  _a2 = g * _a1;
  _a3 = g * _a2;
}

void OnePole::SetLowpass(float hz) {
  _a = float(1.0 - std::exp(-kTwoPi * double(hz) / kRate));
}

void RenderTone(const Tone& t, std::vector<float>& out, int offset) {
  const int pos = StartOf(t.start, offset);
  const int full = Samples(t.length);
  const int n = std::min(full, int(out.size()) - pos);
  // Covers empty layers and positions at or past the end of the buffer.
  if (n <= 0 || pos < 0) return;
  const int bits =
      (t.fmRatio > 0 && t.fmIndex > 0 ? 1 : 0) | (t.vibDepth > 0 ? 2 : 0) | (t.amDepth > 0 ? 4 : 0);
  // Declared outside the branch because `w` may point into it while the kernel runs.
  Wave wave;
  const float* w = SineTable::Data();
  if (t.h2 != 0 || t.h3 != 0) {
    BuildWave(t, wave);
    w = wave.data();
  }
  // The envelope is laid out over the tone's full length even when the buffer cuts it short.
  if (n < full) {
    // Rendering only `n` samples would squeeze the envelope and any full-length glide, so the
    // whole tone goes to a scratch buffer and its head is copied.
    std::vector<float> whole(size_t(full), 0.0f);
    kKernels[size_t(bits)](t, w, whole.data(), full);
    for (int i = 0; i < n; ++i) out[size_t(pos + i)] += whole[size_t(i)];
    return;
  }
  kKernels[size_t(bits)](t, w, out.data() + pos, n);
}

void RenderNoise(const NoiseBurst& nb, std::vector<float>& out, int offset) {
  const int pos = StartOf(nb.start, offset);
  const int full = Samples(nb.length);
  const int n = std::min(full, int(out.size()) - pos);
  if (n <= 0 || pos < 0) return;
  const float* tab = SineTable::Data();
  // Built from the full length, so stopping early simply cuts the layer and no scratch buffer is
  // needed.
  Envelope env(nb.shape, full);
  Noise noise(nb.seed);
  Svf filter;
  constexpr int kBlock = 16;  // cutoff updates per block keep tan() out of the sample loop
  float f = nb.f0;
  // Cutoff factor per 16-sample block: a 1600-sample burst takes 100 such steps from f0 to f1.
  const float blockMul =
      nb.f1 > 0 ? float(std::pow(double(nb.f1) / double(nb.f0), double(kBlock) / full)) : 1.0f;
  filter.Set(f, nb.q);
  const uint32_t amInc = PhaseStep(nb.amHz);
  uint32_t amPhase = 0;
  float* dst = out.data() + pos;
  for (int i = 0; i < n; ++i) {
    if (blockMul != 1.0f && i % kBlock == 0) {
      filter.Set(f, nb.q);
      f *= blockMul;
    }
    Svf::Out o = filter.Process(noise.Next());
    float s = nb.mode == NoiseMode::Low ? o.low : nb.mode == NoiseMode::Band ? o.band : o.high;
    float a = env.Next(i) * nb.gain;
    if (nb.amDepth > 0) {
      a *= 1.0f - nb.amDepth * 0.5f * (1.0f + SineTable::At(tab, amPhase));
      amPhase += amInc;
    }
    dst[i] += s * a;
  }
}

namespace {

// Float to 16-bit PCM with rounding; written so the conversion loops vectorise.
inline int16_t ToPcm(float v) {
  // The int cast truncates toward zero, so half a unit is added with the value's own sign. The
  // output stays within -32767 to 32767.
  v = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
  return int16_t(int(v + std::copysign(0.5f, v)));
}

// Both extremes start at 0, so `lo` is never positive and `hi` never negative.
struct Stats {
  double sum = 0;
  float lo = 0, hi = 0;
};

// Sum, minimum and maximum in one pass; eight independent lanes let the compiler vectorise the
// reductions without fast-math, and float partial sums stay accurate over a short chunk.
Stats StatsOf(const std::vector<float>& v) {
  Stats st;
  constexpr size_t kChunk = 4096;
  for (size_t c = 0; c < v.size(); c += kChunk) {
    const size_t e = std::min(v.size(), c + kChunk);
    float sum[8] = {}, lo[8] = {}, hi[8] = {};
    size_t i = c;
    for (; i + 8 <= e; i += 8)
      for (int k = 0; k < 8; ++k) {
        const float x = v[i + size_t(k)];
        sum[k] += x;
        lo[k] = std::min(lo[k], x);
        hi[k] = std::max(hi[k], x);
      }
    // Leftovers occur only in the last chunk, because 4096 is a multiple of 8.
    for (; i < e; ++i) {
      sum[0] += v[i];
      lo[0] = std::min(lo[0], v[i]);
      hi[0] = std::max(hi[0], v[i]);
    }
    for (int k = 0; k < 8; ++k) {
      st.sum += double(sum[k]);
      st.lo = std::min(st.lo, lo[k]);
      st.hi = std::max(st.hi, hi[k]);
    }
  }
  return st;
}

}  // namespace

// Works on `buf` in place. The peak is measured after the filter and fades, since both can change
// it.
ClipData EffectClip(std::string name, std::vector<float>& buf, float peak) {
  OnePole dc;
  dc.SetLowpass(40);
  for (float& v : buf) v = dc.High(v);
  const size_t n = buf.size();
  // 176 samples, or half the clip if that is shorter, so the two ramps never overlap. A clip of 0
  // or 1 samples gets no fade.
  const size_t fade = std::min(size_t(Samples(0.004f)), n / 2);
  for (size_t i = 0; i < fade; ++i) {
    const float g = float(i) / float(fade);
    buf[i] *= g;
    buf[n - 1 - i] *= g;
  }
  const Stats st = StatsOf(buf);
  const float m = std::max(-st.lo, st.hi);
  // A silent buffer gets gain 0 instead of a division by zero.
  const float g = m > 0 ? peak / m : 0.0f;
  ClipData c;
  c.name = std::move(name);
  c.sampleRate = kRate;
  c.channels = 1;
  c.samples.resize(n);
  int16_t* out = c.samples.data();
  const float* in = buf.data();
  for (size_t i = 0; i < n; ++i) out[i] = ToPcm(in[i] * g);
  return c;
}

ClipData LoopClip(std::string name, const std::vector<float>& left, const std::vector<float>& right,
                  float peak) {
  const size_t n = std::min(left.size(), right.size());
  ClipData c;
  c.name = std::move(name);
  c.sampleRate = kRate;
  c.channels = 2;
  c.loop = true;
  // Returns before the means are computed, which would divide by zero.
  if (n == 0) return c;
  const Stats sl = StatsOf(left), sr = StatsOf(right);
  const float ml = float(sl.sum / double(left.size())), mr = float(sr.sum / double(right.size()));
  // Largest swing once the means are gone: hi 0.9, lo -0.7 and mean 0.1 give 0.8. Sharing one
  // value across channels preserves the stereo balance.
  const float m = std::max({sl.hi - ml, ml - sl.lo, sr.hi - mr, mr - sr.lo});
  const float g = m > 0 ? peak / m : 0.0f;
  c.samples.resize(n * 2);
  int16_t* out = c.samples.data();
  const float *l = left.data(), *r = right.data();
  for (size_t i = 0; i < n; ++i) {
    // Samples are interleaved, left then right.
    out[2 * i] = ToPcm((l[i] - ml) * g);
    out[2 * i + 1] = ToPcm((r[i] - mr) * g);
  }
  return c;
}

}  // namespace gelmo::sound
