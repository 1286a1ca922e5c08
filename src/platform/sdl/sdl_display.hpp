// The display as the game sees it: the size of the game's screen (the letterboxed rectangle,
// not the window) and the requested frame rate, which the frame pacer reads.
#pragma once

#include "platform/services.hpp"

namespace gelmo {

class SdlDisplay : public IDisplay {
 public:
  int Width() const override { return _width; }
  int Height() const override { return _height; }
  void SetSize(int w, int h) { _width = w, _height = h; }
  void SetFrameRate(int fps) override { _fps = fps; }
  int FrameRate() const override { return _fps; }
  // A rate of 0 or less means "the platform's default".
  int EffectiveFrameRate() const { return _fps > 0 ? (_fps > 1000 ? 1000 : _fps) : kDefaultFrameRate; }
  static constexpr int kDefaultFrameRate = 60;

 private:
  int _width = 540, _height = 960;
  int _fps = kDefaultFrameRate;
};

}  // namespace gelmo
