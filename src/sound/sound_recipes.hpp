// The families of synthesized clips; sound.cpp gathers them into the catalogue.
#pragma once

#include <vector>

#include "platform/clip_bank.hpp"

namespace gelmo::sound {

void AddPlayerEffects(std::vector<ClipData>& out);    // the gelmo, pickups, projectiles, menu
void AddCreatureEffects(std::vector<ClipData>& out);  // the three bosses and the bird calls
void AddAmbience(std::vector<ClipData>& out);         // "city" and "forest"
void AddMusic(std::vector<ClipData>& out);            // "mainMenuTheme", "gameLoop", "bossFight"

}  // namespace gelmo::sound
