#pragma once

namespace gelmo {

// The vibration switch: the setting lives in the saved key "Vibrate" (on only when exactly 1),
// and Vibrate() is the one call every part of the game makes to buzz the device.
class VibrateController {
 public:
  static bool IsEnable();
  // Writes 1 or 0 and flushes at once: the choice survives an abrupt end of the app.
  static void SetIsEnable(bool value);
  static void Vibrate();
};

}  // namespace gelmo
