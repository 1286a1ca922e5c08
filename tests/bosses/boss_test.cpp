/*
 * Exercises boss damage, defeat and the boss hand by running real scene objects on the hazard
 * fixture and checking the results in the player, audio, game, background and save store. Tests
 * either write HP directly through SetHP or place bodies on the gelmo and run a physics step, so
 * that contact code does the writing. A defeat marks the object destroyed at once but it goes away
 * a frame later, so the tests look at it first, then run a frame and check that it is gone.
 */
#include "bosses/boss.hpp"

#include <gtest/gtest.h>

#include <string>

#include "bosses/boss_hand.hpp"
#include "bosses/boss_squirrel.hpp"
#include "hazards/hazard_fixture.hpp"
#include "platform/log.hpp"
#include "progress/save_keys.hpp"

namespace gelmo::testing {
namespace {

class BossTest : public HazardTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    // Boss music must be playing first, otherwise a later switch to the run loop, or the lack of
    // one, would not show in Music().
    audio->BossTheme();
  }
  template <class T = Boss>
  T* Spawn(const std::string& name, int hp, Vector3 at = FarSpot()) {
    // The start value goes straight into _hp, since SetHP would apply the defence and defeat rules
    // to it. The default far spot keeps the boss out of contact unless a test passes Gelmo().
    T* boss = SpawnAt<T>(name, at, "Boss");
    boss->_hp = hp;
    return boss;
  }
  ClipId Music() const { return audio->musicPlayer->clip; }
  // Summing the three sounds lets a test catch an extra or wrong death sound as well as a missing
  // one.
  int DeathSounds() const {
    return Heard(audio->pigeonDeath) + Heard(audio->squirrelDeath) + Heard(audio->owlDeath);
  }
};

struct HitCase {
  const char* name;
  int hp;
  int write;  // the value written to HP
  bool defence;
  bool beaten;
  // A beating write is not stored: writing 0 over 3 leaves 3, and -5 over 2 leaves 2.
  int hpAfter;
};

class BossHit : public BossTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BossHit, APositiveValueIsStoredAndZeroOrLessBeatsItUnlessItDefends) {
  const HitCase& c = GetParam();
  // The Ref outlives the boss, so it can still be asked alive() after the object is gone; the raw
  // boss pointer is used only before the frame runs.
  Ref<SceneObject> o = &Spawn("Owl", c.hp)->owner();
  Boss* boss = o->Find<Boss>();
  boss->isDefence = c.defence;
  boss->SetHP(c.write);
  EXPECT_EQ(boss->HP(), c.hpAfter);
  EXPECT_EQ(o->destroyed(), c.beaten);
  EXPECT_EQ(game->GameState(), c.beaten ? 1 : 0);
  EXPECT_EQ(Music(), c.beaten ? audio->gameLoop : audio->bossFight);
  Frames(1);
  EXPECT_EQ(o.alive(), !c.beaten);
}

// Defence drops the write whether or not it would be fatal: 1 stays 1 when 0 is written, and 5
// stays 5 when 2 is written.
INSTANTIATE_TEST_SUITE_P(Writes, BossHit,
                         ::testing::Values(HitCase{"three_minus_three", 3, 0, false, true, 3},
                                           HitCase{"four_minus_three", 4, 1, false, false, 1},
                                           HitCase{"overkill", 2, -5, false, true, 2},
                                           HitCase{"raised", 2, 9, false, false, 9},
                                           HitCase{"defending_last_hit", 1, 0, true, false, 1},
                                           HitCase{"defending_any_hit", 5, 2, true, false, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole way in: a shot entering the boss's area strikes with the gelmo's attack power.
TEST_F(BossTest, AShotWithAttackThreeBeatsABossWithThreeHitPoints) {
  player->_inShoot = true;
  player->attackPower = 3;
  // Spawning on the gelmo makes the bodies overlap, so one step delivers the hit: 3 - 3 = 0 beats
  // the boss.
  Ref<SceneObject> o = &Spawn("Owl", 3, Gelmo())->owner();
  player->SetAdditionPower(2);
  Steps(1);
  EXPECT_FALSE(o.alive());
  EXPECT_EQ(store.GetInt("skin_4"), 1);
  EXPECT_EQ(player->AdditionPower(), 2) << "the boss's own contact hurts no one in the middle of a shot";
  EXPECT_TRUE(Log::Contains("Shoot boss"));
}

// One hit point more than the attack power: 4 - 3 = 1, so the boss survives and its skin stays
// locked.
TEST_F(BossTest, AShotLeavesABossWithFourHitPointsAtOne) {
  player->_inShoot = true;
  player->attackPower = 3;
  Boss* boss = Spawn("Pigeon", 4, Gelmo());
  Steps(1);
  EXPECT_EQ(boss->HP(), 1);
  EXPECT_FALSE(boss->owner().destroyed());
  EXPECT_EQ(store.GetInt("skin_12"), 0);
}

struct DefeatCase {
  const char* name;
  const char* skinKey;  // null: no skin
  // A pointer to member lets the static table name a sound before any audio controller exists; the
  // test resolves it against the live one. Null means no death sound is expected.
  ClipId AudioController::*sound;
};

class Defeat : public BossTest, public ::testing::WithParamInterface<DefeatCase> {};

TEST_P(Defeat, UnlocksTheFirstNamedSkinBringsTheRunMusicBackAndMovesTheSettingOn) {
  const DefeatCase& c = GetParam();
  const int flushes = store.flushes;
  Boss* boss = std::string(c.name).find("Squirrel") != std::string::npos ? Spawn<BossSquirrel>(c.name, 1)
                                                                         : Spawn(c.name, 1);
  Ref<SceneObject> o = &boss->owner();
  boss->SetHP(0);
  // Checking ids 0 to 12 also proves that no other skin was unlocked; with a null skinKey each
  // must read 0.
  for (int id = 0; id < 13; ++id) {
    const std::string key = SaveKeys::SkinKey(id);
    EXPECT_EQ(store.GetInt(key), c.skinKey && key == c.skinKey ? 1 : 0) << key;
  }
  EXPECT_EQ(DeathSounds(), c.sound ? 1 : 0);
  if (c.sound) {
    EXPECT_EQ(Heard(audio->*c.sound), 1);
  }
  // The single flush is expected for "Crow" too, although it unlocks no skin.
  EXPECT_EQ(store.flushes, flushes + 1) << "the unlock is flushed at once";
  EXPECT_TRUE(store.unflushed.empty());
  EXPECT_EQ(Music(), audio->gameLoop);
  EXPECT_EQ(game->GameState(), 1);
  EXPECT_EQ(background->sprite, 102u);
  Frames(1);
  EXPECT_FALSE(o.alive());
  EXPECT_FALSE(game->IsBossAlive());
}

// The combined names pin precedence: "OwlSquirrel" counts as a squirrel even though "Owl" comes
// first in the text, and "PigeonOwl" counts as a pigeon.
INSTANTIATE_TEST_SUITE_P(Names, Defeat,
                         ::testing::Values(DefeatCase{"Pigeon", "skin_12", &AudioController::pigeonDeath},
                                           DefeatCase{"Squirrel", "skin_11", &AudioController::squirrelDeath},
                                           DefeatCase{"Owl", "skin_4", &AudioController::owlDeath},
                                           DefeatCase{"PigeonOwl", "skin_12", &AudioController::pigeonDeath},
                                           DefeatCase{"OwlSquirrel", "skin_11",
                                                      &AudioController::squirrelDeath},
                                           DefeatCase{"Crow", nullptr, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The setting wraps after three, going 0, 1, 2, 0. Owl is beaten twice, so its sound plays twice
// while its skin value stays 1.
TEST_F(BossTest, ThreeDefeatsBringTheSettingBackAndASecondWinKeepsTheSkinOwned) {
  const char* names[] = {"Owl", "Squirrel", "Owl"};
  const int settings[] = {1, 2, 0};
  for (int i = 0; i < 3; ++i) {
    Spawn(names[i], 2)->SetHP(-1);
    Frames(1);
    EXPECT_EQ(game->GameState(), settings[i]);
    EXPECT_EQ(background->sprite, RunScene::kBackgrounds[settings[i]]);
  }
  EXPECT_EQ(store.GetInt("skin_4"), 1);
  EXPECT_EQ(store.GetInt("skin_11"), 1);
  EXPECT_EQ(Heard(audio->owlDeath), 2);
}

// --- the boss hand ------------------------------------------------------------------------

struct HandCase {
  const char* name;
  const char* tag;  // of the body touching the hand
  bool block;
  bool god;
  bool hurt;    // a life is taken
  // Differs from hurt for the invulnerable gelmo: that contact is logged but takes no life, while
  // a blocked one is not even logged.
  bool logged;  // "Boss hand"
};

class Hand : public BossTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(Hand, HarmsOnlyAnUnblockedGelmo) {
  const HandCase& c = GetParam();
  player->SetAdditionPower(3);
  player->_block = c.block;
  player->_isGod = c.god;
  // The same body is retagged for each case, so "other_body" differs from "free_gelmo" in nothing
  // but its tag.
  player->owner().SetTag(c.tag);
  SceneObject* boss = CreateObject("Pigeon");
  boss->SetTag("Boss");
  boss->Add<Boss>()->_hp = 5;
  // The hand is a child of the boss with its own trigger, and the boss's 5 hit points must not
  // change when the hand is touched.
  SceneObject* hand = CreateObject("Hand", &boss->transform());
  hand->transform().position = Gelmo();
  hand->Add<TriggerBox>();
  hand->Add<BossHand>();
  Steps(1);
  EXPECT_EQ(player->AdditionPower(), c.hurt ? 2 : 3);
  EXPECT_EQ(Log::Contains("Boss hand"), c.logged);
  EXPECT_EQ(boss->Find<Boss>()->HP(), 5);
}

INSTANTIATE_TEST_SUITE_P(Bodies, Hand,
                         ::testing::Values(HandCase{"free_gelmo", "Player", false, false, true, true},
                                           HandCase{"blocked_gelmo", "Player", true, false, false, false},
                                           HandCase{"invulnerable_gelmo", "Player", false, true, false, true},
                                           HandCase{"other_body", "Enemy", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gelmo::testing
