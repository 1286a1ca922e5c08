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
    case SDL_SCANCODE_W: return MeaningOf(BoardKey::W);
    case SDL_SCANCODE_A: return MeaningOf(BoardKey::A);
    case SDL_SCANCODE_S: return MeaningOf(BoardKey::S);
    case SDL_SCANCODE_D: return MeaningOf(BoardKey::D);
    case SDL_SCANCODE_Q: return MeaningOf(BoardKey::Q);
    case SDL_SCANCODE_P: return MeaningOf(BoardKey::P);
    case SDL_SCANCODE_K: return MeaningOf(BoardKey::K);
    case SDL_SCANCODE_ESCAPE: return MeaningOf(BoardKey::Escape);
    case SDL_SCANCODE_AC_BACK: return MeaningOf(BoardKey::Back);
    case SDL_SCANCODE_SPACE: return MeaningOf(BoardKey::Space);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return MeaningOf(BoardKey::Enter);
    case SDL_SCANCODE_UP: return MeaningOf(BoardKey::Up);
    case SDL_SCANCODE_DOWN: return MeaningOf(BoardKey::Down);
    case SDL_SCANCODE_LEFT: return MeaningOf(BoardKey::Left);
    case SDL_SCANCODE_RIGHT: return MeaningOf(BoardKey::Right);
    default: return std::nullopt;
  }
}

std::optional<SdlInput::PressMeaning> SdlInput::MapPadButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return MeaningOf(PadButton::A);
    case SDL_CONTROLLER_BUTTON_X: return MeaningOf(PadButton::X);
    case SDL_CONTROLLER_BUTTON_START: return MeaningOf(PadButton::Start);
    case SDL_CONTROLLER_BUTTON_B: return MeaningOf(PadButton::B);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return MeaningOf(PadButton::Up);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return MeaningOf(PadButton::Down);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return MeaningOf(PadButton::Left);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return MeaningOf(PadButton::Right);
    default: return std::nullopt;
  }
}

// A push of the stick past the threshold is one press, like a d-pad button; it must come back
// towards the middle before the same direction presses again.
void SdlInput::Stick(int axis, int value) {
  int dir = value > kStickThreshold ? 1 : value < -kStickThreshold ? -1 : 0;
  int& last = axis == SDL_CONTROLLER_AXIS_LEFTX ? _stickX : _stickY;
  if (dir == last) return;
  auto button = [axis](int d) {
    return axis == SDL_CONTROLLER_AXIS_LEFTX
               ? (d > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT)
               : (d > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP);
  };
  if (last != 0)
    if (auto m = MapPadButton(button(last))) _tracker.Release(*m);
  last = dir;
  if (dir == 0) return;
  if (auto m = MapPadButton(button(dir))) _tracker.Press(*m);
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
    case SDL_TEXTINPUT:
      if (!TextEntry::Active()) return false;
      TextEntry::Typed(e.text.text);
      return true;
    case SDL_KEYDOWN:
      if (TextEntry::Active()) {
        // A field is typed into: Backspace erases, a key that types a character is that
        // character (it arrives as text) and presses nothing; Enter, Escape and the arrows
        // work as ever.
        if (e.key.keysym.sym == SDLK_BACKSPACE) {
          TextEntry::Erased();
          return true;
        }
        if (e.key.keysym.sym >= SDLK_SPACE && e.key.keysym.sym < SDLK_DELETE) return true;
      }
      if (e.key.repeat) return false;
      if (auto m = MapScancode(e.key.keysym.scancode)) {
        _tracker.Press(*m);
        return true;
      }
      return false;
    case SDL_KEYUP:
      if (auto m = MapScancode(e.key.keysym.scancode)) {
        _tracker.Release(*m);
        return true;
      }
      return false;
    case SDL_CONTROLLERBUTTONDOWN:
      if (auto m = MapPadButton(e.cbutton.button)) {
        _tracker.Press(*m);
        return true;
      }
      return false;
    case SDL_CONTROLLERBUTTONUP:
      if (auto m = MapPadButton(e.cbutton.button)) {
        _tracker.Release(*m);
        return true;
      }
      return false;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY)
        return false;
      Stick(e.caxis.axis, e.caxis.value);
      return true;
    default: return false;
  }
}

}  // namespace gelmo
