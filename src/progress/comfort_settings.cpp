/*
 * Turns the stored comfort values into ones that callers can use without checking them. Getters go
 * to the store at each call, so a change counts from the next read. Setters write one key and
 * flush before returning.
 */
#include "progress/comfort_settings.hpp"

#include <algorithm>
#include <cmath>

#include "platform/store.hpp"
#include "progress/save_keys.hpp"

namespace gelmo {

ShakeLevel ComfortSettings::Shake() {
  switch (SaveKeys::Read(SaveKeys::KeyReducedShake)) {
    case 1: return ShakeLevel::Half;
    case 2: return ShakeLevel::None;
    default: return ShakeLevel::Full;
  }
}

void ComfortSettings::SetShake(ShakeLevel level) {
  SaveKeys::Write(SaveKeys::KeyReducedShake, int(level));
  Store::Flush();
}

float ComfortSettings::ShakeScale() {
  switch (Shake()) {
    case ShakeLevel::Half: return 0.5f;
    case ShakeLevel::None: return 0.0f;
    case ShakeLevel::Full: break;
  }
  return 1.0f;
}

bool ComfortSettings::NoBlinking() {
  return SaveKeys::Read(SaveKeys::KeyNoBlinking) == 1;
}

void ComfortSettings::SetNoBlinking(bool on) {
  SaveKeys::Write(SaveKeys::KeyNoBlinking, on ? 1 : 0);
  Store::Flush();
}

float ComfortSettings::VibrationStrength() {
  float s = SaveKeys::Read(SaveKeys::KeyVibrationStrength);
  // Tested before the clamp, which would let a NaN through. An infinity also takes the fallback,
  // while 1.7 reads as 1 and -0.2 as 0.
  if (!std::isfinite(s)) return SaveKeys::KeyVibrationStrength.fallback;
  return std::clamp(s, 0.0f, 1.0f);
}

void ComfortSettings::SetVibrationStrength(float strength) {
  SaveKeys::Write(SaveKeys::KeyVibrationStrength,
                  std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 1.0f);
  Store::Flush();
}

}  // namespace gelmo
