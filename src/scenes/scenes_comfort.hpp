// The comfort settings' buttons on a menu screen.
#pragma once

#include "platform/object.hpp"

namespace gelmo::scenes {

// A row of three buttons (shake, blinking, vibration strength) along the bottom of `canvas`,
// under the sound toggles; each names its current choice and steps to the next on a click.
void AddComfortSettings(Transform* canvas);

}  // namespace gelmo::scenes
