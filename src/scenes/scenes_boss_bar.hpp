// The boss health bar of the run screen.
#pragma once

#include "platform/object.hpp"

namespace gelmo::scenes {

// Adds the bar under the score at the top of the run canvas; it starts hidden.
void AddBossHealthBar(Transform* canvas);

}  // namespace gelmo::scenes
