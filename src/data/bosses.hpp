// The bosses, one row each: what the scene data, the art and the game need to know of a boss.
// The game finds a living boss by the tag "Boss" and tells bosses apart by the name fragment that
// every copy of the boss's template carries; everything else a boss needs it reads from its row.
// A boss's behaviour (its routines), its pictures and its sounds are written elsewhere; its row
// ties them together (see "Adding a boss" in docs/architecture.md).
#pragma once

#include <array>
#include <string_view>

#include "data/counts.hpp"

namespace gelmo {

// A boss's row in kBosses. The same number selects it in the score counter's turn (the world
// controller's SelectBoss: 0 owl, 1 squirrel, 2 pigeon) and names the kind its art is drawn as.
enum class BossId : int { Owl = 0, Squirrel, Pigeon };

struct BossInfo {
  BossId id;
  std::string_view nameFragment;  // its template's name, so every copy's, contains this
  std::string_view component;     // the scene data's component name for its template
  std::string_view artName;       // its pictures are "boss/<artName>/<animation>/<frame>"
  int enemyType;                  // its template's index in the world controller's list
  int skin;                       // the skin id its defeat unlocks
  std::string_view deathClip;     // the clip its defeat plays (an audio controller clip field)
};
// Every defeat moves the shaft on to the next setting, whichever boss it was and in whichever
// setting it came, so the setting that follows a boss is no column of its row.

// clang-format off
inline constexpr std::array<BossInfo, 3> kBosses = {{
    //  id               fragment    component       art         type skin  death clip
    {BossId::Owl,      "Owl",      "BossOwl",      "owl",      7,   4,    "owlDeath"},       // Feather
    {BossId::Squirrel, "Squirrel", "BossSquirrel", "squirrel", 13,  11,   "squirrelDeath"},  // Squirrel
    {BossId::Pigeon,   "Pigeon",   "BossPigeon",   "pigeon",   10,  12,   "pigeonDeath"},    // Sushi
}};
// clang-format on

inline constexpr int kBossCount = int(kBosses.size());
// The world controller's templates, by enemy type: the hazards' and one per boss, the bosses'
// among them at the types of their rows.
inline constexpr int kEnemyTypeCount = kHazardTypeCount + kBossCount;
static_assert(kSplitEnemyType >= 0 && kSplitEnemyType < kEnemyTypeCount);

constexpr const BossInfo& BossOf(BossId id) {
  return kBosses[std::size_t(id)];
}

// The boss the score counter's selection number stands for, or nullptr for any other number.
constexpr const BossInfo* BossSelected(int selection) {
  return selection >= 0 && selection < kBossCount ? &kBosses[std::size_t(selection)] : nullptr;
}

// The boss created from this enemy type, or nullptr for a hazard or the power-up.
constexpr const BossInfo* BossOfEnemyType(int enemyType) {
  for (const BossInfo& b : kBosses)
    if (b.enemyType == enemyType) return &b;
  return nullptr;
}

// The boss whose template has this scene data component name, or nullptr.
constexpr const BossInfo* BossOfComponent(std::string_view component) {
  for (const BossInfo& b : kBosses)
    if (b.component == component) return &b;
  return nullptr;
}

// Whether an object of this name passes for that boss (its fragment is in the name).
constexpr bool NamesBoss(std::string_view name, BossId id) {
  return name.find(BossOf(id).nameFragment) != std::string_view::npos;
}

// The boss a defeated object of this name counts as, or nullptr when the name holds no
// fragment. A name holding several fragments counts as the boss of the latest row among them
// (a "PigeonOwl" is the pigeon); the scene data allows no such name.
constexpr const BossInfo* BossNamed(std::string_view name) {
  for (auto b = kBosses.rbegin(); b != kBosses.rend(); ++b)
    if (name.find(b->nameFragment) != std::string_view::npos) return &*b;
  return nullptr;
}

namespace bosses_detail {

constexpr bool RowsAreSound() {
  for (int i = 0; i < kBossCount; ++i) {
    const BossInfo& b = kBosses[std::size_t(i)];
    if (int(b.id) != i) return false;  // a row's id is its place
    if (b.nameFragment.empty() || b.component.empty() || b.artName.empty() || b.deathClip.empty())
      return false;
    if (b.enemyType < 0 || b.enemyType >= kEnemyTypeCount || b.enemyType == kSplitEnemyType) return false;
    if (b.skin < 0 || b.skin >= kSkinCount) return false;
    for (int j = 0; j < kBossCount; ++j) {
      const BossInfo& o = kBosses[std::size_t(j)];
      if (i == j) continue;
      if (b.enemyType == o.enemyType || b.component == o.component || b.artName == o.artName) return false;
      // No boss's fragment may be found in another's, or one would pass for the other.
      if (o.nameFragment.find(b.nameFragment) != std::string_view::npos) return false;
    }
  }
  return true;
}

}  // namespace bosses_detail

static_assert(bosses_detail::RowsAreSound(),
              "each boss row: its id is its place; fragment, component, art name and death clip set; "
              "a boss enemy type in range and not the splitter's; a skin in range; "
              "types, components and art names distinct, and no fragment inside another");

}  // namespace gelmo
