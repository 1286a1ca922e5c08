// Every key of the saved data with the fallback its readers use. The key table is the contract
// between the screens that share the store, so the names and fallbacks live in one place while
// each caller still reads and writes the store directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/counts.hpp"
#include "platform/store.hpp"

namespace gelmo {

struct IntKey {
  std::string_view key;
  int32_t fallback;
};

struct FloatKey {
  std::string_view key;
  float fallback;
};

namespace SaveKeys {

inline constexpr IntKey KeyMoney{"money", 0};
inline constexpr IntKey KeyBest{"best", 0};
inline constexpr IntKey KeySkin{"skin", 0};
inline constexpr IntKey KeyBonusLives{"bonus_1", 0};  // extra lives bought, 0 to 3
inline constexpr IntKey KeyBonusPower{"bonus_2", 0};  // 1: power bonus for the next run
inline constexpr IntKey KeyBonusCoins{"bonus_3", 0};  // 1: double coins for the next run
inline constexpr IntKey KeyMode{"Mode", 0};           // 1 Random, anything else Default
inline constexpr FloatKey KeyMusicVolume{"MusicVolume", 0.5f};
inline constexpr FloatKey KeySoundVolume{"SoundVolume", 0.5f};
inline constexpr IntKey KeyVibrate{"Vibrate", 1};  // on only when exactly 1
inline constexpr IntKey KeyCompleteTutorial{"completeTutorial", 0};
inline constexpr IntKey KeyCompleteBossTutorial{"completeBossTutorial", 0};
inline constexpr IntKey KeyCountGames{"countStartGame", 0};
// Comfort settings (see progress/comfort_settings.hpp); absent in older saves, read as the fallback.
inline constexpr IntKey KeyReducedShake{"ReducedShake", 0};                 // 0 full, 1 half, 2 none
inline constexpr IntKey KeyNoBlinking{"NoBlinking", 0};                     // 1: an outline instead
inline constexpr FloatKey KeyVibrationStrength{"VibrationStrength", 1.0f};  // 0 to 1

// Skin ownership: "skin_" followed by the id in decimal, fallback 0.
inline constexpr int32_t kSkinFallback = 0;
inline constexpr int kDefaultSkin = 3;
inline std::string SkinKey(int id) {
  return "skin_" + std::to_string(id);
}

inline int32_t Read(IntKey k) {
  return Store::GetInt(k.key, k.fallback);
}
inline float Read(FloatKey k) {
  return Store::GetFloat(k.key, k.fallback);
}
inline void Write(IntKey k, int32_t value) {
  Store::SetInt(k.key, value);
}
inline void Write(FloatKey k, float value) {
  Store::SetFloat(k.key, value);
}

}  // namespace SaveKeys
}  // namespace gelmo
