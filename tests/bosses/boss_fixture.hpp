// What the boss tests share: the hazard scene, frames of 1/64 s (exact in binary, so real time
// adds up without drift), ticking until something happens, and the two ways to freeze a run.
#pragma once

#include <functional>

#include "hazards/hazard_fixture.hpp"

namespace gelmo::testing {

inline constexpr double kDt = 1.0 / 64.0;

class BossTest : public HazardTest {
 protected:
  virtual void Tick() { app->Frame(kDt); }
  // Ticks until `done` (at most `limit` frames); the number of frames it took.
  int TickUntil(const std::function<bool()>& done, int limit = 64 * 60) {
    int n = 0;
    while (!done() && n < limit) {
      Tick();
      ++n;
    }
    EXPECT_LT(n, limit) << "never happened";
    return n;
  }
  void TickFor(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kDt) Tick();
  }
};

// A run frozen by the pause factor (pause screen, run over) or by the time scale (tutorial).
struct FreezeCase {
  const char* name;
  float pause;
  float timeScale;
};
inline const FreezeCase kFreezeCases[] = {{"pause_factor_zero", 0, 1}, {"time_scale_zero", 1, 0}};

}  // namespace gelmo::testing
