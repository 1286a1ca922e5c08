// The game's sound clips, synthesized at start-up: effects, two ambient loops and three music
// loops. The catalogue below names every clip the audio controller holds, so the game fills the
// controller's fields by looking these names up in ClipBank.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/counts.hpp"
#include "platform/clip_bank.hpp"

namespace gelmo {

// Clips that fill one clip field each, named after the field.
// clang-format off
inline constexpr std::array<std::string_view, 29> kSoundClipNames = {
    // ambient loops
    "city", "forest",
    // projectiles and bosses
    "exploit",
    "pigeonDeath", "pigeonIdle", "pigeonAttack", "pigeonWings", "pigeonTent", "pigeonSinWings", "pigeonSinIdle",
    "owlDeath", "owlIdle", "owlAttack", "owlWings", "owlFall",
    // the gelmo
    "gelmoDeath", "gelmoBonus", "gelmoDamage", "gelmoHit", "gelmoJump",
    // the squirrel boss
    "squirrelJump", "squirrelBeforeJump", "squirrelDeath",
    // menu
    "buttonClick", "openShop", "refusal",
    // music loops
    "mainMenuTheme", "bossFight", "gameLoop"};
// clang-format on

// Clip-list fields: the variants are registered as "<base>/0" ... "<base>/<count-1>".
struct SoundClipList {
  std::string_view base;
  int count;
};
inline constexpr std::array<SoundClipList, 3> kSoundClipLists = {
    {{"birdVoices", kBirdVoiceClips},
     {"gelmoLanding", kGelmoLandingClips},
     {"squirrelLanding", kSquirrelLandingClips}}};

// The number of variants of a clip list, 0 for a name that is not one.
constexpr int SoundVariantCount(std::string_view base) {
  for (const SoundClipList& l : kSoundClipLists)
    if (l.base == base) return l.count;
  return 0;
}

// "birdVoices", 2 -> "birdVoices/2"
std::string SoundVariantName(std::string_view base, int index);

// Synthesizes every clip of the catalogue (deterministic: the same samples on every call).
std::vector<ClipData> SynthesizeSounds();

// Synthesizes every clip and registers it in ClipBank under its catalogue name; a second call
// replaces the clips in place, so their ids stay the same.
void RegisterSounds();

}  // namespace gelmo
