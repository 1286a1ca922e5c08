/*
 * Vibrates only when the stored switch equals 1 and the comfort strength is above zero; that
 * strength is handed on to the device.
 */
#include "audio/vibrate_controller.hpp"

#include "platform/services.hpp"
#include "platform/store.hpp"
#include "progress/comfort_settings.hpp"
#include "progress/save_keys.hpp"

namespace gelmo {

bool VibrateController::IsEnable() {
  return SaveKeys::Read(SaveKeys::KeyVibrate) == 1;
}

void VibrateController::SetIsEnable(bool value) {
  SaveKeys::Write(SaveKeys::KeyVibrate, value ? 1 : 0);
  // Flushed at once, so the change does not wait for a later flush.
  Store::Flush();
}

void VibrateController::Vibrate() {
  if (!IsEnable()) return;
  const float strength = ComfortSettings::VibrationStrength();
  if (strength > 0) Device::Vibrate(strength);
}

}  // namespace gelmo
