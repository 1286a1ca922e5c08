// What the tutorial asks of the player right now, read from its public state the way a person
// reads the screen: a frozen game with a message naming a move, the continue button, or the
// shot control pointed at. The built-in player answers through its ordinary gestures.
#pragma once

#include <cstdint>

namespace gelmo {

enum class TutorialAsk : uint8_t {
  None,  // no tutorial step waiting: play as usual
  Wait,  // a step that ends by itself: keep still
  SwipeRight,
  Tap,
  SwipeUp,
  Continue,  // press the continue button
  Shot,      // press the shot control
};

TutorialAsk ReadTutorialAsk();

}  // namespace gelmo
