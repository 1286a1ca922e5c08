/*
 * Checks the pickup that raises the gelmo's level, and the row of indicators that displays this
 * level. Pickup tests drop a Power on the gelmo, run one physics step and compare level, score,
 * attack power and sound with a table; indicator tests build a row of objects and read back which
 * are shown. The level held by the player links the two halves, and the last test runs a pickup
 * and a hit through to the row.
 */
#include "hazards/power.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hazards/debug_ui.hpp"
#include "hazards/hazard_fixture.hpp"

namespace gelmo::testing {
namespace {

constexpr int kModifier = 3;
constexpr int kUnchanged = 7;  // an attack power no pickup sets

struct PickupCase {
  const char* name;
  int level;       // before the pickup
  // Just the value 1 raises the final attack power, from 2 to 3; the case with 2 shows that other
  // values are not treated as a bonus.
  int powerBonus;  // the saved "bonus_2"
  int newLevel;
  int points;       // times the modifier
  int attackPower;  // after the pickup
};

class Pickup : public HazardTest, public ::testing::WithParamInterface<PickupCase> {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    score->modifier = kModifier;
    // Starting above zero shows that points are added to the score and do not replace it.
    score->score = 100;
    player->attackPower = kUnchanged;
  }
};

TEST_P(Pickup, RaisesTheLevelAddsPointsByTheNewLevelAndIsGone) {
  const PickupCase& c = GetParam();
  store.SetInt("bonus_2", c.powerBonus);
  player->SetAdditionPower(c.level);
  Ref<SceneObject> power = BoxAt("Power", Gelmo());
  power->Add<Power>();
  Steps(1);
  EXPECT_FALSE(power.alive());
  EXPECT_EQ(player->AdditionPower(), c.newLevel);
  // From level 3 this is 100 + 20 * 3 = 160. A pickup at level 4 leaves the level there but still
  // pays the 20 points of that level.
  EXPECT_EQ(score->score, 100 + c.points * kModifier);
  EXPECT_EQ(player->attackPower, c.attackPower);
  EXPECT_EQ(Heard(audio->gelmoBonus), 1);
  EXPECT_EQ(Heard(audio->gelmoDamage), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, Pickup,
                         ::testing::Values(PickupCase{"from_0", 0, 0, 1, 2, kUnchanged},
                                           PickupCase{"from_1", 1, 0, 2, 5, kUnchanged},
                                           PickupCase{"from_2", 2, 1, 3, 10, kUnchanged},
                                           PickupCase{"from_3", 3, 0, 4, 20, 2},
                                           PickupCase{"from_3_power_bonus", 3, 1, 4, 20, 3},
                                           PickupCase{"at_4", 4, 0, 4, 20, 2},
                                           PickupCase{"at_4_power_bonus", 4, 1, 4, 20, 3},
                                           PickupCase{"bonus_other_than_1", 3, 2, 4, 20, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HazardTest, FourPickupsInARowFromNothingAdd37TimesTheModifier) {
  score->modifier = 2;
  player->SetAdditionPower(0);
  for (int i = 0; i < 4; ++i) {
    BoxAt("Power", Gelmo())->Add<Power>();
    // One step per pickup lets it be taken before the next is placed, so the levels are paid in
    // order: 2 + 5 + 10 + 20 = 37, doubled to 74.
    Steps(1);
  }
  EXPECT_EQ(score->score, 37 * 2);
  EXPECT_EQ(player->AdditionPower(), 4);
  EXPECT_EQ(player->attackPower, 2);
  EXPECT_EQ(Heard(audio->gelmoBonus), 4);
}

TEST_F(HazardTest, APowerUpStaysInPlaceForAnythingButTheGelmo) {
  const Vector3 at = FarSpot();
  SceneObject* power = BoxAt("Power", at);
  power->Add<Power>();
  // These bodies overlap the pickup itself, so it is their tags, not their distance, that keep it
  // from being taken.
  for (const char* tag : {"Enemy", "Boss", ""}) BoxAt(tag, at, tag);
  Steps(20);
  EXPECT_FALSE(power->destroyed());
  EXPECT_EQ(power->transform().position, at) << "it does not move by itself";
  EXPECT_EQ(player->AdditionPower(), 1);
  EXPECT_EQ(score->score, 0);
  EXPECT_EQ(Heard(audio->gelmoBonus), 0);
}

// --- the life indicator -----------------------------------------------------------------

struct IndicatorCase {
  const char* name;
  int count;  // indicators in the row
  int level;
  std::vector<int> shown;
};

class LifeIndicator : public HazardTest, public ::testing::WithParamInterface<IndicatorCase> {
 protected:
  DebugUI* Row(int count) {
    DebugUI* ui = CreateObject("Lives")->Add<DebugUI>();
    // Order matters: position i in this list is the index that Shown reports and the tables
    // expect.
    for (int i = 0; i < count; ++i) ui->HPs.push_back(CreateObject("HP" + std::to_string(i)));
    return ui;
  }
  std::vector<int> Shown(const DebugUI& ui) const {
    std::vector<int> out;
    for (size_t i = 0; i < ui.HPs.size(); ++i)
      if (ui.HPs[i]->shownSelf()) out.push_back(int(i));
    return out;
  }
};

// A level below the row's length shows that many from the start: 2 of 3 gives {0, 1}. A level
// equal to the length or above it shows the last one alone: 3 or 4 of 3 gives {2}. A single
// indicator at level 0 shows nothing.
TEST_P(LifeIndicator, ShowsTheFirstNOrOnlyTheLastWhenTheRowIsFull) {
  const IndicatorCase& c = GetParam();
  DebugUI* ui = Row(c.count);
  EXPECT_EQ(ui->playerController.get(), player) << "taken from the body tagged Player at creation";
  player->SetAdditionPower(c.level);
  // The row is brought up to date during a frame, so the new level is not visible in it until one
  // has run.
  Frames(1);
  EXPECT_EQ(Shown(*ui), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, LifeIndicator,
                         ::testing::Values(IndicatorCase{"none", 3, 0, {}}, IndicatorCase{"one", 3, 1, {0}},
                                           IndicatorCase{"two", 3, 2, {0, 1}},
                                           IndicatorCase{"full_row", 3, 3, {2}},
                                           IndicatorCase{"beyond_the_row", 3, 4, {2}},
                                           IndicatorCase{"long_row", 5, 4, {0, 1, 2, 3}},
                                           IndicatorCase{"single_empty", 1, 0, {}},
                                           IndicatorCase{"single_full", 1, 1, {0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the parameterised fixture for its helpers and does not call GetParam, which would have no
// value here. The level goes 1, then 2 + 1 = 3, then 2 after the hit, and the row must match after
// the same frame as the contact.
TEST_F(LifeIndicator, FollowsPickupsAndHitsFrameByFrame) {
  DebugUI* ui = Row(3);
  Frames(1);
  EXPECT_EQ(Shown(*ui), (std::vector<int>{0}));
  player->SetAdditionPower(2);
  BoxAt("Power", Gelmo())->Add<Power>();
  Steps(1);
  EXPECT_EQ(Shown(*ui), (std::vector<int>{2})) << "level 3 fills the row";
  BoxAt("Spike", Gelmo())->Add<Enemy>();
  Steps(1);
  EXPECT_EQ(Shown(*ui), (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace gelmo::testing
