/*
 * Moves its object each frame while enabled, computing the point from real time alone, so no
 * progress is stored between frames.
 */
#include "tutorial/finger_motion.hpp"

#include <cmath>

#include "platform/time.hpp"
#include "platform/ui.hpp"

namespace gelmo {

Vector2 FingerMotion::PositionAt(double t) const {
  // At t = 0, k is 0 and gives position1; at t = π/4 the sine is 1 and gives position2.
  double s = std::sin(2.0 * t);
  float k = float(s * s);
  return position1 + (position2 - position1) * k;
}

void FingerMotion::OnFrame() {
  if (!IsEnable) return;
  Vector2 p = PositionAt(Time::realTimeAsDouble());
  if (auto* rect = Find<UiRect>()) rect->position = p;
  else transform().position = {p.x, p.y, 0};
}

}  // namespace gelmo
