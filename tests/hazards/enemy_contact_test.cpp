/*
 * Checks what a hazard does to the body it overlaps: it costs the player one life, leaves bodies
 * without the player's tag alone, and, for moving spikes, sounds and animates even when the hit is
 * refused. The parameterised tests place a box with BoxAt, add the component under test, advance
 * whole physics steps and then read the player's addition power and the sounds heard. Everything a
 * contact depends on, such as the power, _isGod and the animator, is set before the first step,
 * because the contact is handled there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bosses/boss.hpp"
#include "bosses/boss_squirrel.hpp"
#include "hazards/bullet.hpp"
#include "hazards/hazard_fixture.hpp"
#include "hazards/spike.hpp"
#include "hazards/spike_moving.hpp"

namespace gelmo::testing {
namespace {

// The functions return the common base so that unrelated component types fit in one table. The
// name serves both as the object's name and as the test's suffix, so it must be unique and made of
// letters, digits and underscores.
struct HazardKind {
  const char* name;
  std::function<DynamicObject*(SceneObject*)> add;
};

// Every kind that hurts through Enemy's handler (speed 0: it stays on the spot it is put).
// clang-format off
const HazardKind kHurting[] = {
    {"Spike", [](SceneObject* o) { return o->Add<Spike>(); }},
    {"SpikeMoving", [](SceneObject* o) { return o->Add<SpikeMoving>(); }},
    {"Bullet", [](SceneObject* o) { return o->Add<Bullet>(); }},
    {"Enemy", [](SceneObject* o) { return o->Add<Enemy>(); }},
    {"OwlBoss", [](SceneObject* o) { return o->Add<Boss>(); }},
};
// clang-format on

class HazardContact : public HazardTest, public ::testing::WithParamInterface<HazardKind> {};

TEST_P(HazardContact, TouchingTheGelmoCostsOneLifeWithoutPushingIt) {
  player->SetAdditionPower(3);
  const float x = X();
  GetParam().add(BoxAt(GetParam().name, Gelmo()));
  Steps(1);
  EXPECT_EQ(player->AdditionPower(), 2);
  EXPECT_EQ(Heard(audio->gelmoDamage), 1);
  // A push would show as movement over time, so x is compared only after thirty more steps.
  Steps(30);
  EXPECT_FLOAT_EQ(X(), x) << "an ordinary hit does not send the gelmo across";
}

// Hazard and body share a spot away from the gelmo, so the only contacts are with the wrong tags.
// The lower-case "player" shows that the comparison respects case.
TEST_P(HazardContact, BodiesNotTaggedPlayerAreIgnored) {
  for (const char* tag : {"Enemy", "Boss", "Circle", "", "player"}) {
    BoxAt(std::string("Body_") + tag, FarSpot(), tag);
    SceneObject* hazard = BoxAt(GetParam().name, FarSpot());
    GetParam().add(hazard);
    Steps(2);
    // The player starts with a power of 1, which must remain untouched.
    EXPECT_EQ(player->AdditionPower(), 1) << tag;
    EXPECT_EQ(Heard(audio->gelmoDamage), 0) << tag;
    EXPECT_EQ(Heard(audio->pigeonTent) + Heard(audio->birdVoices[0]) + Heard(audio->birdVoices[1]), 0) << tag;
    EXPECT_FALSE(hazard->destroyed());
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HazardContact, ::testing::ValuesIn(kHurting),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HazardTest, TheSquirrelIsABossAndSoASpawnableObject) {
  SceneObject* o = CreateObject("Squirrel");
  auto* squirrel = o->Add<BossSquirrel>();
  EXPECT_EQ(o->Find<Boss>(), squirrel);
  EXPECT_EQ(o->Find<DynamicObject>(), squirrel);
  // Cloning through the base must not slice the object down to a Boss.
  std::unique_ptr<Component> copy = squirrel->Clone();
  EXPECT_NE(dynamic_cast<BossSquirrel*>(copy.get()), nullptr) << "copies keep the most-derived type";
}

struct SpikeCase {
  const char* name;
  bool refused;  // the player is invulnerable
  bool tent;     // the city call rather than a bird voice
};

class MovingSpike : public HazardTest, public ::testing::WithParamInterface<SpikeCase> {};

// The object's name selects the sound: "City" anywhere in it gives the tent call, as
// "City_SpikeMoving_refused" shows by having it in front.
TEST_P(MovingSpike, CallsAndStrikesWhetherOrNotTheHitLands) {
  const SpikeCase& c = GetParam();
  player->SetAdditionPower(2);
  player->_isGod = c.refused;
  SceneObject* o = BoxAt(c.name, Gelmo());
  Animator* spikeAnimator = o->Add<Animator>();
  spikeAnimator->AddState("Idle", {"Idle", {}, 12, true});
  // The returned index is the target that the transition below needs.
  int strike = spikeAnimator->AddState("Attack", {"Attack", {}, 12, true});
  spikeAnimator->AddTransition(-1, "Attack", strike);
  o->Add<SpikeMoving>();
  Steps(1);
  EXPECT_EQ(spikeAnimator->StateName(), "Attack");
  EXPECT_EQ(Heard(audio->pigeonTent), c.tent ? 1 : 0);
  // Either of the two bird voices may be picked, so their counts are added.
  EXPECT_EQ(Heard(audio->birdVoices[0]) + Heard(audio->birdVoices[1]), c.tent ? 0 : 1);
  // An accepted hit takes the power from 2 to 1; an invulnerable player keeps 2.
  EXPECT_EQ(player->AdditionPower(), c.refused ? 2 : 1);
  EXPECT_EQ(Heard(audio->gelmoDamage), c.refused ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Variants, MovingSpike,
                         ::testing::Values(SpikeCase{"SpikeMoving", false, false},
                                           SpikeCase{"SpikeMovingCity", false, true},
                                           SpikeCase{"SpikeMoving_refused", true, false},
                                           SpikeCase{"City_SpikeMoving_refused", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gelmo::testing
