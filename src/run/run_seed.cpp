/*
 * Begin uses the queued seed once, or joins two 32-bit draws, then reseeds the generator.
 */
#include "run/run_seed.hpp"

#include "platform/random.hpp"

namespace gelmo {

uint64_t RunSeed::Begin() {
  uint64_t seed;
  if (_hasNext) {
    seed = _next;
    _hasNext = false;
  } else {
    // Drawn in its own statement, so the high half comes first.
    const uint64_t high = Random::NextU32();
    seed = (high << 32) | Random::NextU32();
  }
  _current = seed;
  Random::Seed(seed);
  return seed;
}

void RunSeed::SetNext(uint64_t seed) {
  _next = seed;
  _hasNext = true;
}

void RunSeed::Reset() {
  _next = 0;
  _hasNext = false;
}

}  // namespace gelmo
