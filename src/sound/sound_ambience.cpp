// The two ambient loops: the city's low hum and passing traffic, and the forest's wind and birds.
//
// Seamless by construction: steady beds are filtered noise whose filter first runs over the end of
// the loop (that only brings it into the state the seam needs), the leaf hiss takes its last
// difference against its first sample, every hum and every swell completes a whole number of
// cycles per loop, and events near the end (a passing car, a bird call) wrap their tails around
// to the start through LoopMix.
#include <cmath>

#include "sound/sound_loop_mix.hpp"
#include "sound/sound_recipes.hpp"

namespace gelmo::sound {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A stereo pair of filtered noise beds (independent seeds) that repeat seamlessly over a loop of
// n samples. The filter is first run over the loop's last 0.1 s, which settles it into the state
// the seam needs; both channels share one loop so the two filters' dependency chains overlap.
// Beds that hold nothing high are made at a fraction of the rate (`decim`) and interpolated back
// up as they are mixed, wrapping at the seam.
struct Beds {
  std::vector<float> left, right;
  size_t decim;
};

Beds LoopNoise(size_t n, uint32_t seed, NoiseMode mode, float hz, float q) {
  size_t decim = 1;
  if (mode != NoiseMode::High && hz <= 1200) decim = mode == NoiseMode::Low && hz <= 500 ? 8 : 4;
  while (n % decim) decim /= 2;
  const size_t m = n / decim;
  Beds b{std::vector<float>(m), std::vector<float>(m), decim};
  Noise nl(seed), nr(seed * 7919u + 1);
  // White noise at a lower rate puts more of its power below the cutoff; scale it back.
  const float level = 1.0f / std::sqrt(float(decim));
  for (size_t i = 0; i < m; ++i) {
    b.left[i] = nl.Next() * level;
    b.right[i] = nr.Next() * level;
  }
  Svf fl, fr;
  fl.Set(hz, q, float(kRate) / float(decim));
  fr.Set(hz, q, float(kRate) / float(decim));
  const size_t warm = std::min(m, size_t(Samples(0.1f)) / decim);
  for (size_t i = m - warm; i < m; ++i) {
    fl.Process(b.left[i]);
    fr.Process(b.right[i]);
  }
  auto pick = [mode](const Svf::Out& o) {
    return mode == NoiseMode::Low ? o.low : mode == NoiseMode::Band ? o.band : o.high;
  };
  for (size_t i = 0; i < m; ++i) {
    b.left[i] = pick(fl.Process(b.left[i]));
    b.right[i] = pick(fr.Process(b.right[i]));
  }
  return b;
}

// Slow swell: a sum of sines with whole cycle counts over the loop, mapped to [lo, hi] and
// tabulated once per block of samples; beds ramp linearly between the entries.
class Swell {
 public:
  static constexpr size_t kBlock = 64;
  Swell(size_t n, std::initializer_list<std::pair<int, float>> parts, float lo, float hi) {
    float norm = 0;
    for (auto& p : parts) norm += p.second;
    _table.resize(n / kBlock + 2);
    for (size_t b = 0; b < _table.size(); ++b) {
      double s = 0;
      for (auto [k, w] : parts) s += w * std::sin(kTwoPi * k * double(b * kBlock) / double(n) + k);
      _table[b] = lo + (hi - lo) * float(0.5 + 0.5 * s / norm);
    }
  }
  float Block(size_t b) const { return _table[b]; }

 private:
  std::vector<float> _table;
};

// dst[i] += bed(i) x swell(i) x gain, with bed(i) interpolated from a bed at 1/D of the rate.
template <size_t D>
void AddBed(std::vector<float>& dst, const std::vector<float>& bed, const Swell& swell, float gain) {
  constexpr size_t kBlock = Swell::kBlock;
  static_assert(kBlock % D == 0);
  const size_t m = bed.size(), n = std::min(dst.size(), m * D);
  float* out = dst.data();
  for (size_t b = 0, blk = 0; b < n; b += kBlock, ++blk) {
    const float g0 = swell.Block(blk) * gain, dg = (swell.Block(blk + 1) * gain - g0) / float(kBlock);
    const size_t lows = std::min(kBlock, n - b) / D;
    for (size_t jj = 0; jj < lows; ++jj) {
      const size_t j = b / D + jj;
      const float a = bed[j], d = (bed[j + 1 < m ? j + 1 : 0] - a) * (1.0f / float(D));
      float* o = out + b + jj * D;
      for (size_t k = 0; k < D; ++k) o[k] += (a + d * float(k)) * (g0 + dg * float(jj * D + k));
    }
  }
}

void AddBed(std::vector<float>& dst, const std::vector<float>& bed, size_t decim, const Swell& swell,
            float gain) {
  switch (decim) {
    case 8: return AddBed<8>(dst, bed, swell, gain);
    case 4: return AddBed<4>(dst, bed, swell, gain);
    case 2: return AddBed<2>(dst, bed, swell, gain);
    default: return AddBed<1>(dst, bed, swell, gain);
  }
}

// Leaf hiss: differenced white noise, a gentle high-pass, made straight into the mix. The last
// difference is taken against the first sample, so the hiss is circular by construction.
void AddHiss(LoopMix& mix, uint32_t seed, const Swell& swell, float gain) {
  for (auto [ch, s] : {std::pair{&mix.Left(), seed}, std::pair{&mix.Right(), seed * 7919u + 1}}) {
    Noise noise(s);
    const size_t n = ch->size();
    const float first = noise.Next();
    float prev = first;
    float* out = ch->data();
    for (size_t b = 0, blk = 0; b < n; b += Swell::kBlock, ++blk) {
      const float g0 = swell.Block(blk) * gain * 0.5f;
      const float dg = (swell.Block(blk + 1) * gain * 0.5f - g0) / float(Swell::kBlock);
      const size_t e = std::min(n, b + Swell::kBlock);
      for (size_t i = b; i < e; ++i) {
        const float next = i + 1 < n ? noise.Next() : first;
        out[i] += (next - prev) * (g0 + dg * float(i - b));
        prev = next;
      }
    }
  }
}

void AddBeds(LoopMix& mix, const Beds& beds, const Swell& left, const Swell& right, float gain) {
  AddBed(mix.Left(), beds.left, beds.decim, left, gain);
  AddBed(mix.Right(), beds.right, beds.decim, right, gain);
}

// A steady mains hum, fundamental plus octave, nudged to a whole number of cycles per loop and
// the same in both channels. The phase step is rounded to the accumulator's resolution; the
// drift over a loop is a few millionths of a cycle.
void AddHum(LoopMix& mix, double hz, float gain, float octave) {
  std::vector<float>& left = mix.Left();
  std::vector<float>& right = mix.Right();
  const double cycles = std::max(1.0, std::round(hz * double(left.size()) / kRate));
  const uint32_t step = uint32_t(std::llround(cycles / double(left.size()) * 4294967296.0));
  const float* tab = SineTable::Data();
  uint32_t ph = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    const float v = gain * (SineTable::At(tab, ph) + octave * SineTable::At(tab, ph * 2u));
    left[i] += v;
    right[i] += v;
    ph += step;
  }
}

ClipData City() {
  LoopMix mix(60, 8);  // one "beat" per second: 8 s
  const size_t n = size_t(mix.Length());
  const Swell rumbleSwell(n, {{1, 1.0f}, {3, 0.5f}}, 0.6f, 1.0f);
  AddBeds(mix, LoopNoise(n, 101, NoiseMode::Low, 140, 0.6f), rumbleSwell, rumbleSwell, 0.9f);
  const Swell trafficSwell(n, {{2, 1.0f}, {5, 0.4f}}, 0.3f, 1.0f);
  AddBeds(mix, LoopNoise(n, 103, NoiseMode::Band, 460, 0.5f), trafficSwell, trafficSwell, 0.25f);
  AddHum(mix, 60, 0.05f, 0.5f);
  // Passing cars: a swelling, slightly falling rush with an engine drone, the last one wrapping.
  struct Car {
    double at;
    float pan, hz;
  };
  static constexpr Car kCars[] = {{0.4, -0.6f, 420}, {3.1, 0.5f, 380}, {6.4, -0.2f, 460}};
  for (const Car& c : kCars) {
    const Shape swell{.attack = 1.1f, .decay = 0, .sustain = 0, .release = 1.3f};
    mix.AddAt(NoiseBurst{.length = 2.6f,
                         .gain = 0.35f,
                         .shape = swell,
                         .mode = NoiseMode::Band,
                         .f0 = c.hz * 1.3f,
                         .f1 = c.hz * 0.8f,
                         .q = 0.6f,
                         .seed = uint32_t(110 + c.at * 10)},
              c.at, c.pan);
    mix.AddAt(Tone{.length = 2.6f, .f0 = 88, .f1 = 74, .gain = 0.06f, .shape = swell, .h2 = 0.5f, .h3 = 0.3f},
              c.at, c.pan);
  }
  // A pigeon somewhere on a ledge.
  for (double t : {4.6, 5.0})
    mix.AddAt(Tone{.length = 0.3f,
                   .f0 = 360,
                   .f1 = 300,
                   .gain = 0.05f,
                   .shape = {.attack = 0.05f, .decay = 0.2f, .sustain = 0.5f, .release = 0.1f},
                   .h2 = 0.3f,
                   .amHz = 22,
                   .amDepth = 0.35f},
              t, 0.7f);
  return mix.Finish("city", 0.45f);
}

ClipData Forest() {
  LoopMix mix(60, 10);
  mix.SetEcho(0.23, 0.3f, 2);  // a little space between the trees
  const size_t n = size_t(mix.Length());
  const Swell gusts(n, {{1, 1.0f}, {2, 0.6f}, {5, 0.25f}}, 0.25f, 1.0f);
  const Swell gustsR(n, {{1, 0.8f}, {3, 0.6f}, {4, 0.3f}}, 0.25f, 1.0f);
  AddBeds(mix, LoopNoise(n, 201, NoiseMode::Low, 380, 0.7f), gusts, gustsR, 0.8f);
  AddBeds(mix, LoopNoise(n, 203, NoiseMode::Band, 920, 0.5f), gustsR, gusts, 0.2f);
  const Swell rustle(n, {{4, 1.0f}, {7, 0.5f}}, 0.0f, 1.0f);
  AddHiss(mix, 205, rustle, 0.03f);

  // Birds: (time, pan, f0, f1, length, trill rate); a trill rate of 0 is a plain chirp.
  struct Call {
    double at;
    float pan, f0, f1, len, trill;
  };
  static constexpr Call kCalls[] = {{0.8, -0.7f, 3200, 4300, 0.08f, 0},  {0.95, -0.7f, 3200, 4400, 0.08f, 0},
                                    {2.3, 0.6f, 2600, 2500, 0.4f, 26},   {3.9, -0.3f, 3000, 2000, 0.28f, 0},
                                    {5.6, 0.8f, 2300, 3500, 0.1f, 0},    {5.7, 0.8f, 3500, 2600, 0.14f, 0},
                                    {7.2, -0.5f, 3400, 3300, 0.35f, 30}, {8.9, 0.3f, 3300, 4400, 0.07f, 0},
                                    {9.02, 0.3f, 3300, 4500, 0.07f, 0},  {9.85, -0.6f, 2800, 1900, 0.3f, 0}};
  for (const Call& c : kCalls) {
    Tone t{.length = c.len,
           .f0 = c.f0,
           .f1 = c.f1,
           .gain = 0.12f,
           .shape = {.attack = 0.004f, .decay = c.len * 0.5f, .sustain = 0.2f, .release = c.len * 0.3f}};
    if (c.trill > 0) {
      t.amHz = c.trill;
      t.amDepth = 0.9f;
      t.vibHz = c.trill;
      t.vibDepth = 0.05f;
    }
    mix.AddAt(t, c.at, c.pan, 0.5f);
  }
  return mix.Finish("forest", 0.5f);
}

}  // namespace

void AddAmbience(std::vector<ClipData>& out) {
  out.push_back(City());
  out.push_back(Forest());
}

}  // namespace gelmo::sound
