// Placeholder for the tutorial controller: the flag the hazard spawner reads and the gates the
// player's moves ask. With no tutorial registered every gate is open and IsActive is false.
// The full controller (steps, gates, the boss step) keeps these names.
#pragma once

namespace gelmo {

class TutorialController {
 public:
  // A tutorial is in progress. Class-wide: it keeps its value across scene loads.
  static inline bool isActive = false;
  static bool IsActive() { return isActive; }
  static bool UnPauseJump() { return true; }
  static bool UnPauseRight() { return true; }
  static bool UnPauseUp() { return true; }
  static bool UnPauseShot() { return true; }
  // The boss step the owl opens on arrival; shows nothing until the full tutorial is in.
  static void ShowBossStep() {}
};

}  // namespace gelmo
