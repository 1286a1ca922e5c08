// Moves the run's camera: a steady rise of 5 units per second of game time while the run plays,
// plus a short shake on request. The rise accumulates in `_originalPos` on physics steps and the
// camera node is set from it every frame, so a shake never drifts the camera off its course.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace gelmo {

class ShakeController : public Component {
 public:
  GELMO_COMPONENT(ShakeController)

  static constexpr float kRiseSpeed = 5.0f;

  // Set in the scene: the camera node whose local position this component owns.
  Ref<Transform> _camTransform;

  float ShakeAmount() const { return _shakeAmount; }
  void SetShakeAmount(float v) { _shakeAmount = v; }
  float ShakeDuration() const { return _shakeDuration; }
  void SetShakeDuration(float v) { _shakeDuration = v; }
  // The unshaken, risen position of the camera.
  Vector3 OriginalPos() const { return _originalPos; }

  void OnStart() override;
  void OnStep() override;
  void OnFrame() override;

 private:
  float _shakeDuration = 0;  // seconds of game time the shake still lasts
  float _shakeAmount = 0.7f;
  float _decreaseFactor = 1;
  Vector3 _originalPos;
};

}  // namespace gelmo
