// Comfort settings: how much the camera shakes, whether invulnerability blinks, and how hard
// the device vibrates. Each is a saved key beside the other settings (progress/save_keys.hpp),
// written and flushed at once like the vibration switch, and read with a fallback so that a save
// from before these settings plays exactly as it always did. A stored value that is out of range
// (an edited or damaged save) reads as the nearest sensible one and is left as it is on disk.
//
//   "ReducedShake"       integer, fallback 0: 0 full shake, 1 half, 2 none; anything else full
//   "NoBlinking"         integer, fallback 0: 1 shows invulnerability by an outline, not a blink
//   "VibrationStrength"  float, fallback 1: the strength of every vibration, clamped to 0..1;
//                        not a number reads as 1. The vibration switch still turns it all off.
#pragma once

namespace gelmo {

enum class ShakeLevel { Full = 0, Half = 1, None = 2 };

class ComfortSettings {
 public:
  static ShakeLevel Shake();
  static void SetShake(ShakeLevel level);
  // The share of each shake's movement that is shown: 1, 0.5 or 0.
  static float ShakeScale();

  static bool NoBlinking();
  static void SetNoBlinking(bool on);

  static float VibrationStrength();
  static void SetVibrationStrength(float strength);

  // The strengths the settings offer, strongest first.
  static constexpr float kStrengths[] = {1.0f, 0.6f, 0.3f};
};

}  // namespace gelmo
