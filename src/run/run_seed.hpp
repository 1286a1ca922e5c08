// Every run draws its random numbers from a seed of its own, picked as the run scene is
// built: drawn from the game's generator (so one session seed still plays the same session),
// or given beforehand for a run that must be the same shaft again (the daily shaft, a replay).
#pragma once

#include <cstdint>

namespace gelmo {

class RunSeed {
 public:
  // Picks the run's seed and seeds the game's generator with it; called by the run scene's
  // registry as it is created, before anything of the run draws a number.
  static uint64_t Begin();
  // The next run starts from `seed` instead of a drawn one (once).
  static void SetNext(uint64_t seed);
  static bool HasNext() { return _hasNext; }
  // The seed of the run being played (or of the last one).
  static uint64_t Current() { return _current; }
  // Forgets a seed given for the next run.
  static void Reset();

 private:
  static inline uint64_t _current = 0;
  static inline uint64_t _next = 0;
  static inline bool _hasNext = false;
};

}  // namespace gelmo
