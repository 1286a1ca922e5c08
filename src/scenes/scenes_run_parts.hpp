// Pieces of the run scene, built by their own files.
#pragma once

#include <vector>

#include "data/scene_data.hpp"
#include "platform/object.hpp"

namespace gelmo {

class PlayerController;
class CameraController;

struct PlayerParts {
  PlayerController* controller = nullptr;
  SceneObject* object = nullptr;
};

// The gelmo with its animator, skin drawing and trigger area.
PlayerParts BuildPlayer(const SceneData& data, CameraController* camera);
// The seventeen spawnable templates, by enemy type.
std::vector<SceneObject*> BuildEnemyTemplates(const SceneData& data);
// The run screen: score, life indicator, shot control, pause, and the run-over popup.
void BuildRunScreen(const SceneData& data, PlayerParts& player);

}  // namespace gelmo
