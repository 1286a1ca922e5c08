// One step of the tutorial as the scene holds it: the message, what is shown with it, and the
// ways out of it (an awaited move or shot, a tap on the continue button, a timeout).
#pragma once

#include <string>

#include "platform/math.hpp"

namespace gelmo {

class TutorialStep {
 public:
  std::string stepMessage;  // empty hides the message panel
  bool isUseFinger = false;
  bool isAwaitShot = false;
  bool isAwaitUp = false;  // also shows the finger's up hint
  bool isAwaitJump = false;
  bool isAwaitRight = false;  // also shows the finger's right hint
  bool isPowerUp = false;     // shows the power-up marker
  bool isPoints = false;      // shows the score marker
  bool isTapToContinue = false;
  int timeoutSecond = 0;  // at least 1: resolves by itself after this many real seconds
  Vector2 startFingerPosition;
  Vector2 stopFingerPosition;

  const std::string& StepMessage() const { return stepMessage; }
  bool IsUseFinger() const { return isUseFinger; }
  bool IsAwaitShot() const { return isAwaitShot; }
  bool IsAwaitUp() const { return isAwaitUp; }
  bool IsAwaitJump() const { return isAwaitJump; }
  bool IsAwaitRight() const { return isAwaitRight; }
  bool IsPowerUp() const { return isPowerUp; }
  bool IsPoints() const { return isPoints; }
  bool IsTapToContinue() const { return isTapToContinue; }
  int TimeoutSecond() const { return timeoutSecond; }
  Vector2 StartFingerPosition() const { return startFingerPosition; }
  void SetStartFingerPosition(Vector2 v) { startFingerPosition = v; }
  Vector2 StopFingerPosition() const { return stopFingerPosition; }
  void SetStopFingerPosition(Vector2 v) { stopFingerPosition = v; }
};

}  // namespace gelmo
