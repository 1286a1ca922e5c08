// The tutorial's pieces of the scenes: its overlay on the run screen, its tutorial-only
// objects in the shaft, and the control on the menu that shows it again.
#pragma once

#include "data/scene_data.hpp"
#include "platform/object.hpp"

namespace gelmo {

class GameController;

// The controller with its message panel, finger, continue button and score marker, under
// the run screen's canvas. Build it below the pause screen so the pause covers it.
void BuildTutorialScreen(const SceneData& data, Transform* canvas);
// The group removed once the tutorial is complete: the trigger zones, the tutorial power-ups
// (copies of the power-up template) and the power-up marker, under the world node.
void BuildTutorialShaft(const SceneData& data, GameController* game);
// The reset control (a RemoveTutorial button) in the next place of the menu's side panel.
SceneObject* AddTutorialResetControl();

}  // namespace gelmo
