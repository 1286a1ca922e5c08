// The game's two scenes, built in code from the scene data: the menu (index 0) and the run
// (index 1).
#pragma once

#include "data/scene_data.hpp"

namespace gelmo {

inline constexpr int kMenuScene = 0;
inline constexpr int kRunScene = 1;

// Registers both scene builders; they keep a copy of `data`.
void RegisterGameScenes(const SceneData& data);

// The builders themselves (RegisterGameScenes wires them to the scene indices).
void BuildMenuScene(const SceneData& data);
void BuildRunScene(const SceneData& data);
// The audio controller the menu brings and every later scene keeps (a run played again
// without the menu before it gets its own).
void BuildAudio(const SceneData& data);

}  // namespace gelmo
