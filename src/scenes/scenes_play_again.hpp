// The PLAY AGAIN button of the run-over popup and the pause screen.
#pragma once

#include <functional>
#include <string>

#include "platform/object.hpp"

namespace gelmo::scenes {

// Adds the button just under a panel's card, on the panel's shade, where it moves in and out
// with the panel and leaves the card's own layout alone.
void AddPlayAgainButton(SceneObject* card, const std::string& name, std::function<void()> onClick);

}  // namespace gelmo::scenes
