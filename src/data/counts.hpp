// Counts and numbers that the art, the scene data and the game all depend on, in one place.
#pragma once

namespace gelmo {

inline constexpr int kSkinCount = 13;    // skin ids 0 to 12
inline constexpr int kSettingCount = 3;  // default, autumn, city
// Enemy templates that are no boss (hazards, the power-up, the owl's feathers); with one
// template per boss (data/bosses.hpp: kEnemyTypeCount) they are enemy types 0 to 16.
inline constexpr int kHazardTypeCount = 14;
inline constexpr int kSpawnSlotCount = 6;
// The enemy type the code creates by number besides the bosses (data/bosses.hpp).
inline constexpr int kSplitEnemyType = 4;

// Clips in each random clip list the sound synthesizes; the scene data may ask for at most these.
inline constexpr int kBirdVoiceClips = 4;
inline constexpr int kGelmoLandingClips = 4;
inline constexpr int kSquirrelLandingClips = 3;

}  // namespace gelmo
