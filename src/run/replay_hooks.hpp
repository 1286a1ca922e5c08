// What the menu and the run-over popup ask of the replays the program keeps. The program fills
// these in (src/main.cpp); where nobody did (tests, a replay being checked) every answer is no
// and every request does nothing, and the buttons stay hidden.
#pragma once

#include <functional>

namespace gelmo {

class ReplayHooks {
 public:
  // The last seconds before the fatal hit, played again over the run-over popup.
  static inline std::function<bool()> canWatchDeath;
  static inline std::function<void()> watchDeath;
  // The best run kept of the saved mode (0 Default, 1 Random), played in full.
  static inline std::function<bool(int mode)> hasBest;
  static inline std::function<void(int mode)> watchBest;

  static bool CanWatchDeath() { return canWatchDeath && canWatchDeath(); }
  static void WatchDeath() {
    if (watchDeath) watchDeath();
  }
  static bool HasBest(int mode) { return hasBest && hasBest(mode); }
  static void WatchBest(int mode) {
    if (watchBest) watchBest(mode);
  }
  static void Clear() {
    canWatchDeath = nullptr;
    watchDeath = nullptr;
    hasBest = nullptr;
    watchBest = nullptr;
  }
};

}  // namespace gelmo
