#include "platform/sdl/sdl_input.hpp"

#include <SDL.h>

namespace gelmo {
namespace {
// SDL numbers fingers per touch device; the mouse is a device of its own.
int64_t FingerKey(SDL_TouchID touch, SDL_FingerID finger) {
  return int64_t(uint64_t(finger) * 0x9E3779B97F4A7C15ull ^ uint64_t(touch));
}
}  // namespace

void SdlInput::SetViewport(const PixelRect& viewport, int outputWidth, int outputHeight) {
  _viewport = viewport;
  _outputWidth = outputWidth;
  _outputHeight = outputHeight;
  _toLogical = LogicalScreenFor(viewport).scale;
}

Vector2 SdlInput::ToScreen(float nx, float ny) const {
  return WindowToScreen(_viewport, nx * float(_outputWidth), ny * float(_outputHeight)) * _toLogical;
}

std::optional<Key> SdlInput::MapScancode(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_Q: return Key::Q;
    case SDL_SCANCODE_P: return Key::P;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Back;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    default: return std::nullopt;
  }
}

bool SdlInput::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
      _tracker.Down(FingerKey(e.tfinger.touchId, e.tfinger.fingerId), ToScreen(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      _tracker.Move(FingerKey(e.tfinger.touchId, e.tfinger.fingerId), ToScreen(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      _tracker.Up(FingerKey(e.tfinger.touchId, e.tfinger.fingerId), ToScreen(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      // Real mouse input already arrived as a finger (the hint), and mouse events made from
      // touches (which == SDL_TOUCH_MOUSEID) would count the same touch twice.
      return false;
    case SDL_KEYDOWN:
      if (e.key.repeat) return false;
      if (auto k = MapScancode(e.key.keysym.scancode)) {
        _tracker.PressKey(*k);
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace gelmo
