// One seeded source of random numbers for the whole game, so a run can be replayed from
// its seed. Integer ranges exclude their upper bound, float ranges include both bounds.
#pragma once

#include <cstdint>

#include "platform/math.hpp"

namespace gelmo {

class Random {
 public:
  static void Seed(uint64_t seed);
  // [min, max) ; returns min when max <= min.
  static int Int(int min, int max);
  // [min, max], both included.
  static float Float(float min, float max);
  // A uniformly distributed point inside the sphere of radius 1.
  static Vector3 InUnitSphere();
  // [0, 1] inclusive.
  static float Unit();
  static uint32_t NextU32();
};

}  // namespace gelmo
