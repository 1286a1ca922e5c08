// Input from SDL events: one path for touches, built on SDL's finger events. On the desktop
// SDL turns the mouse into a finger (SDL_HINT_MOUSE_TOUCH_EVENTS), and the mouse events it
// makes from real touches are ignored, so every touch arrives exactly once whichever device
// made it. Finger positions become game-screen pixels through the letterbox mapping (a touch
// in a black bar is clamped onto the screen, never dropped) and go into a TouchTracker, which
// gives each frame its touches with phase and movement.
//
// Keys and gamepad buttons go into the same tracker, each as the engine key it means (the
// README's controls table lists them), their releases too. The d-pad and the left stick are the arrow keys; a
// press that means one thing to the UI and another in a run (Space, the arrows, the gamepad's
// A) is recorded with both meanings and the UI takes the first when it can use it.
#pragma once

#include <optional>

#include "platform/input.hpp"
#include "platform/sdl/sdl_mapping.hpp"

union SDL_Event;

namespace gelmo {

class SdlInput : public IInput {
 public:
  // The game screen inside the render output, and the output's size (finger events come
  // normalised to the window, 0..1).
  void SetViewport(const PixelRect& viewport, int outputWidth, int outputHeight);
  // Feeds one event. Returns true when it was a touch or key the game reads.
  bool HandleEvent(const SDL_Event& e);

  void BeginFrame() override { _tracker.BeginFrame(); }
  int TouchCount() const override { return _tracker.TouchCount(); }
  Touch TouchAt(int index) const override { return _tracker.TouchAt(index); }
  bool KeyPressed(Key key) const override { return _tracker.KeyPressed(key); }
  TouchTracker* tracker() override { return &_tracker; }

  using PressMeaning = gelmo::PressMeaning;
  // The meaning of an SDL scancode or gamepad button, if the game reads it.
  static std::optional<PressMeaning> MapScancode(int scancode);
  static std::optional<PressMeaning> MapPadButton(int button);
  // The stick's direction for an axis position; it counts as pressed past this much of its range.
  static constexpr int kStickThreshold = 16000;

 private:
  Vector2 ToScreen(float normalizedX, float normalizedY) const;
  void Stick(int axis, int value);
  TouchTracker _tracker;
  int _stickX = 0, _stickY = 0;  // -1, 0 or 1: where the left stick was last pushed
  PixelRect _viewport{0, 0, 540, 960};
  int _outputWidth = 540, _outputHeight = 960;
  float _toLogical = 1;  // logical screen pixels per viewport pixel
};

}  // namespace gelmo
