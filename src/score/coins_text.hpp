#pragma once

#include "platform/object.hpp"

namespace gelmo {

// The coin balance label: the saved "money" as six digits at least. When a purchase is refused
// for want of coins (MenuAudioController::CoinsShort) it shakes sideways and flashes red for a
// moment, in real time.
class CoinsText : public Component {
 public:
  GELMO_COMPONENT(CoinsText)
  void OnStart() override;
  void OnDestroyed() override;
  void OnFrame() override;

  static constexpr float kShakeSeconds = 0.45f;
  static constexpr float kShakeReference = 18;  // reference pixels, at the start
  // Seconds left of the shake (0: at rest).
  float shakeLeft() const { return _shakeLeft; }

 private:
  void Refused();
  float _shakeLeft = 0;
  float _restX = 0;
  Color _restColor;
};

}  // namespace gelmo
