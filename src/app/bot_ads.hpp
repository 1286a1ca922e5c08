// The built-in player and the rewarded videos, as a person would use them: once per run, when
// the run is over and the continue offer has a video ready, it presses the offer; while a video
// is on screen it keeps its hands off the game, watches to the end and then taps the card's
// close control.
#pragma once

#include "platform/math.hpp"

namespace gelmo {

class World;

class BotAds {
 public:
  // True while a video card is up: the bot does nothing else. `tapAt` is set, and true returned
  // by WantsTap, once the video has ended and the close control is there to be tapped.
  bool CardUp() const;
  bool WantsTap(int screenWidth, int screenHeight, Vector2& tapAt) const;
  // Whether to press the continue offer of the run now over.
  bool WantsContinue(World& world) const;
  // The continue offer was pressed in this run.
  void Continued();
  static constexpr const char* kContinueOffer = "ContinueOfferButton";

 private:
  int _continuedInLoad = -1;  // the scene load of the run that used its continue
};

}  // namespace gelmo
