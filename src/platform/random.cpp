// xoshiro128** seeded through splitmix64: small, fast and identical on every build, which
// the replayable traces rely on (std distributions differ between library versions).
#include "platform/random.hpp"

namespace gelmo {
namespace {
// The generator's entire state, shared by all callers. It starts nonzero, so drawing before Seed
// works and repeats the same sequence in each run.
uint32_t s[4] = {0x9e3779b9u, 0x243f6a88u, 0xb7e15162u, 0x12345678u};

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
inline uint32_t Rotl(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  // Declarators are evaluated left to right, so `a` is the first output; swapping them would
  // change every replayed run.
  uint64_t a = SplitMix(x), b = SplitMix(x);
  s[0] = uint32_t(a);
  s[1] = uint32_t(a >> 32);
  s[2] = uint32_t(b);
  s[3] = uint32_t(b >> 32);
  // All zeros is a fixed point of the xors and shifts below: every later draw would be 0.
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t Random::NextU32() {
  uint32_t result = Rotl(s[1] * 5, 7) * 9;
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Int(int min, int max) {
  // Returns without drawing, so an empty range does not advance the sequence.
  if (max <= min) return min;
  uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  // Scales the draw instead of taking a remainder: for Int(0, 6), 0x80000000 gives 3 and the
  // largest draw gives 5.
  return int(int64_t(min) + int64_t((uint64_t(NextU32()) * span) >> 32));
}

float Random::Unit() {
  return float(double(NextU32()) / 4294967295.0);
}

float Random::Float(float min, float max) {
  return min + (max - min) * Unit();
}

Vector3 Random::InUnitSphere() {
  // Draws points in the enclosing cube until one falls inside the sphere, so the number of draws
  // used varies, three per try.
  for (;;) {
    Vector3 p{Float(-1.f, 1.f), Float(-1.f, 1.f), Float(-1.f, 1.f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

}  // namespace gelmo
