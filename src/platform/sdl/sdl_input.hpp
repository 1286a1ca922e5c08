// Input from SDL events: one path for touches, built on SDL's finger events. On the desktop
// SDL turns the mouse into a finger (SDL_HINT_MOUSE_TOUCH_EVENTS), and the mouse events it
// makes from real touches are ignored, so every touch arrives exactly once whichever device
// made it. Finger positions become game-screen pixels through the letterbox mapping (a touch
// in a black bar is clamped onto the screen, never dropped) and go into a TouchTracker, which
// gives each frame its touches with phase and movement.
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

  // The engine key for an SDL scancode, if the game reads that key.
  static std::optional<Key> MapScancode(int scancode);

 private:
  Vector2 ToScreen(float normalizedX, float normalizedY) const;
  TouchTracker _tracker;
  PixelRect _viewport{0, 0, 540, 960};
  int _outputWidth = 540, _outputHeight = 960;
  float _toLogical = 1;  // logical screen pixels per viewport pixel
};

}  // namespace gelmo
