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

std::optional<SdlInput::PressMeaning> SdlInput::MapScancode(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_W: return PressMeaning{Key::W};
    case SDL_SCANCODE_A: return PressMeaning{Key::A};
    case SDL_SCANCODE_S: return PressMeaning{Key::S};
    case SDL_SCANCODE_D: return PressMeaning{Key::D};
    case SDL_SCANCODE_Q: return PressMeaning{Key::Q};
    case SDL_SCANCODE_P: return PressMeaning{Key::P};
    case SDL_SCANCODE_K: return PressMeaning{Key::K};
    case SDL_SCANCODE_ESCAPE: return PressMeaning{Key::Escape};
    case SDL_SCANCODE_AC_BACK: return PressMeaning{Key::Back};
    // Space presses the focused or primary button in a menu, and shoots in a run.
    case SDL_SCANCODE_SPACE: return PressMeaning{Key::Enter, Key::K};
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return PressMeaning{Key::Enter};
    // The arrows move the focus in a menu and cross or shift in a run.
    case SDL_SCANCODE_UP: return PressMeaning{Key::Up, Key::W};
    case SDL_SCANCODE_DOWN: return PressMeaning{Key::Down, Key::S};
    case SDL_SCANCODE_LEFT: return PressMeaning{Key::Left, Key::A};
    case SDL_SCANCODE_RIGHT: return PressMeaning{Key::Right, Key::D};
    default: return std::nullopt;
  }
}

std::optional<SdlInput::PressMeaning> SdlInput::MapPadButton(int button) {
  switch (button) {
    // A: press the focused or primary button, or else hop.
    case SDL_CONTROLLER_BUTTON_A: return PressMeaning{Key::Enter, Key::Q};
    case SDL_CONTROLLER_BUTTON_X: return PressMeaning{Key::K};
    case SDL_CONTROLLER_BUTTON_START: return PressMeaning{Key::P};
    case SDL_CONTROLLER_BUTTON_B: return PressMeaning{Key::Back};
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PressMeaning{Key::Up, Key::W};
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PressMeaning{Key::Down, Key::S};
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PressMeaning{Key::Left, Key::A};
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PressMeaning{Key::Right, Key::D};
    default: return std::nullopt;
  }
}

void SdlInput::Press(const PressMeaning& m) {
  if (m.game == Key::Count) _tracker.PressKey(m.ui);
  else _tracker.PressEither(m.ui, m.game);
}

// A push of the stick past the threshold is one press, like a d-pad button; it must come back
// towards the middle before the same direction presses again.
void SdlInput::Stick(int axis, int value) {
  int dir = value > kStickThreshold ? 1 : value < -kStickThreshold ? -1 : 0;
  int& last = axis == SDL_CONTROLLER_AXIS_LEFTX ? _stickX : _stickY;
  if (dir == last) return;
  last = dir;
  if (dir == 0) return;
  int button = axis == SDL_CONTROLLER_AXIS_LEFTX
                   ? (dir > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT)
                   : (dir > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP);
  if (auto m = MapPadButton(button)) Press(*m);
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
      if (auto m = MapScancode(e.key.keysym.scancode)) {
        Press(*m);
        return true;
      }
      return false;
    case SDL_CONTROLLERBUTTONDOWN:
      if (auto m = MapPadButton(e.cbutton.button)) {
        Press(*m);
        return true;
      }
      return false;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return false;
      Stick(e.caxis.axis, e.caxis.value);
      return true;
    default:
      return false;
  }
}

}  // namespace gelmo
