// The base of everything the spawner places in the shaft: its spawn offsets, its speed and the
// side it was spawned on. Hazards (through Enemy), bosses and the power-up derive from it.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class DynamicObject : public Component {
 public:
  GELMO_COMPONENT(DynamicObject)

  float Speed() const { return _speed; }
  void SetSpeed(float v) { _speed = v; }
  float OffsetY() const { return _offsetY; }
  void SetOffsetY(float v) { _offsetY = v; }
  float OffsetX() const { return _offsetX; }
  void SetOffsetX(float v) { _offsetX = v; }
  bool IsRight() const { return _isRight; }
  void SetIsRight(bool v) { _isRight = v; }

 protected:
  // What every per-step motion of the shaft is scaled by: the run's pause factor.
  static float PauseFactor();
  // The main camera's local height: spawn heights, the split line and the sine's phase are
  // all measured from it.
  static float CameraHeight();

  float _speed = 0;    // world units per second of game time
  float _offsetY = 0;  // spawn height above the camera
  float _offsetX = 0;  // spawn distance from the centre line, times the side

 private:
  bool _isRight = false;
};

}  // namespace gelmo
