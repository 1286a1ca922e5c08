// The comfort settings' buttons on a menu screen.
#pragma once

#include "platform/object.hpp"

namespace gelmo::scenes {

// Three buttons (shake, blinking, vibration strength) in the next places of the menu's side
// panel; each names its current choice on two lines and steps to the next on a click.
void AddComfortSettings();

}  // namespace gelmo::scenes
