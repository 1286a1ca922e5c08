// Counts and numbers that the art, the scene data and the game all depend on, in one place.
#pragma once

namespace gelmo {

inline constexpr int kSkinCount = 13;          // skin ids 0 to 12
inline constexpr int kSettingCount = 3;        // default, autumn, city
inline constexpr int kEnemyTypeCount = 17;     // enemy templates 0 to 16
inline constexpr int kSpawnSlotCount = 6;
// Enemy types the code creates or tells apart by number.
inline constexpr int kSplitEnemyType = 4;
inline constexpr int kOwlEnemyType = 7;
inline constexpr int kPigeonEnemyType = 10;
inline constexpr int kSquirrelEnemyType = 13;

// Clips in each random clip list the sound synthesizes; the scene data may ask for at most these.
inline constexpr int kBirdVoiceClips = 4;
inline constexpr int kGelmoLandingClips = 4;
inline constexpr int kSquirrelLandingClips = 3;

static_assert(kOwlEnemyType < kEnemyTypeCount && kPigeonEnemyType < kEnemyTypeCount &&
              kSquirrelEnemyType < kEnemyTypeCount && kSplitEnemyType < kEnemyTypeCount);

}  // namespace gelmo
