/*
 * Turns requests for vibration, a lit screen and web pages into SDL calls. The first vibration of
 * positive strength runs a single device search, which leaves at most one handle open, haptic or
 * controller; later vibrations reuse it and the destructor closes it.
 */
#include "platform/sdl/sdl_device.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/log.hpp"

namespace gelmo {

SdlDevice::SdlDevice() = default;

SdlDevice::~SdlDevice() {
  if (_haptic) SDL_HapticClose(_haptic);
  if (_controller) SDL_GameControllerClose(_controller);
}

// The search is marked done even when it finds nothing, so later vibrations don't repeat it.
void SdlDevice::OpenVibrator() {
  // Looked for on first use: most desktops have neither, and opening the subsystems costs time.
  _searched = true;
  if (SDL_WasInit(SDL_INIT_HAPTIC) || SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    for (int i = 0; i < SDL_NumHaptics() && !_haptic; ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      // Rumble must be initialised before it can be played; a device failing either step is closed
      // and the next one tried.
      if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) _haptic = h;
      else if (h) SDL_HapticClose(h);
    }
  }
  if (!_haptic && (SDL_WasInit(SDL_INIT_GAMECONTROLLER) || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)) {
    for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i)
      if (SDL_IsGameController(i)) _controller = SDL_GameControllerOpen(i);
  }
}

void SdlDevice::Vibrate(float strength) {
  // Written negated so that NaN is turned away too.
  if (!(strength > 0)) return;
  if (!_searched) OpenVibrator();
  constexpr Uint32 kMillis = 150;
  // Full strength is the rumble this game always used; weaker ones scale it down.
  const float s = 0.8f * std::min(strength, 1.0f);
  // Strength 0.5 gives s = 0.4, which is 26214 of 65535 on each controller motor.
  if (_haptic) SDL_HapticRumblePlay(_haptic, s, kMillis);
  else if (_controller)
    SDL_GameControllerRumble(_controller, Uint16(s * 0xFFFF), Uint16(s * 0xFFFF), kMillis);
}

void SdlDevice::SetKeepScreenOn(bool on) {
  if (on) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

bool SdlDevice::OpenWebAddress(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Line("device: refused to open a non-web address");
    return false;
  }
  if (!launchBrowser) return true;
  // A string_view need not end in a null, which SDL_OpenURL needs.
  std::string copy(url);
  if (SDL_OpenURL(copy.c_str()) != 0) {
    Log::Line(std::string("device: could not open the address: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace gelmo
