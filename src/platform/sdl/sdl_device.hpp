// Device services on SDL: one short vibration through a haptic device or a game
// controller's rumble (nothing when there is neither), keeping the screen awake by holding
// off the screen saver, and web addresses handed to the system browser. Only http and https
// addresses are opened: anything else is refused with a log line.
#pragma once

#include "platform/services.hpp"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace gelmo {

class SdlDevice : public IDevice {
 public:
  SdlDevice();
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  void Vibrate(float strength) override;
  void SetKeepScreenOn(bool on) override;
  bool OpenWebAddress(std::string_view url) override;

  bool canVibrate() const { return _haptic || _controller; }
  // For tests: when false, a valid address is checked but not handed to the system.
  bool launchBrowser = true;

 private:
  void OpenVibrator();
  _SDL_Haptic* _haptic = nullptr;
  _SDL_GameController* _controller = nullptr;
  bool _searched = false;
};

}  // namespace gelmo
