// The boss health bar in the shipped run: hidden without a boss, the share of hit points left
// while one lives, hidden again once it is beaten; and always clear of the gelmo on its walls.
#include "bosses/boss_health_bar.hpp"

#include <gtest/gtest.h>

#include "platform/render.hpp"
#include "run/game_controller.hpp"
#include "scenes/scenes_fixture.hpp"
#include "stage/main_controller.hpp"
#include "stage/no_death_mode.hpp"

namespace gelmo::testing {
namespace {

class BossBarTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    StartRun();
    NoDeathMode::SetEnabled(true);
    SceneObject* holder = FindNamed("BossHealth");
    ASSERT_NE(holder, nullptr);
    health = holder->Find<BossHealthBar>();
  }
  // Found through the bar: a search by name skips hidden objects.
  bool Shown() const { return health->bar->shown(); }
  float FillWidth() const { return health->fill->size.x; }
  Boss* SpawnBoss(void (GameController::*create)()) {
    (MainController::instance->GameController()->*create)();
    Frames(1);
    return FindTagged("Boss")->Find<Boss>();
  }
  BossHealthBar* health = nullptr;
};

TEST_F(BossBarTest, HiddenWithoutABoss) {
  Frames(10);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(health->shownHP(), 0);
}

struct BarCase {
  const char* name;
  void (GameController::*create)();
  int full;
};

class BossBarByBoss : public BossBarTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BossBarByBoss, ShowsTheShareOfHitPointsLeftUntilTheBossIsBeaten) {
  Boss* boss = SpawnBoss(GetParam().create);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(health->fullHP(), GetParam().full);
  EXPECT_FLOAT_EQ(FillWidth(), health->fullWidth);
  boss->SetHP(2);
  Frames(1);
  EXPECT_EQ(health->shownHP(), 2);
  EXPECT_FLOAT_EQ(FillWidth(), health->fullWidth * 2 / float(GetParam().full));
  boss->SetHP(0);
  Frames(2);
  EXPECT_EQ(FindTagged("Boss"), nullptr);
  EXPECT_FALSE(Shown()) << "hidden once no boss lives";
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossBarByBoss,
                         ::testing::Values(BarCase{"owl", &GameController::CreateOwl, 5},
                                           BarCase{"squirrel", &GameController::CreateSquirrel, 6},
                                           BarCase{"pigeon", &GameController::CreatePigeon, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BossBarTest, TheNextBossStartsFullAgain) {
  SpawnBoss(&GameController::CreateOwl)->SetHP(0);
  Frames(2);
  SpawnBoss(&GameController::CreatePigeon);
  EXPECT_EQ(health->fullHP(), 8);
  EXPECT_FLOAT_EQ(FillWidth(), health->fullWidth);
}

// The bar's ends against the inner edges of the gelmo's box on either wall, in screen pixels.
TEST_F(BossBarTest, NeverCoversTheGelmoOnEitherWall) {
  SpawnBoss(&GameController::CreateOwl);
  PlayerController* p = MainController::instance->PlayerController();
  const int w = Display::width(), h = Display::height();
  ScreenRect bar = health->bar->Find<UiRect>()->ComputeScreenRect(w, h);
  const float pixelsPerUnit = float(h) / (2 * Camera::Current()->halfHeight);
  const float gelmoHalf = 0.5f * 0.28f * 2.5f;  // its box, in world units
  const float innerEdge = (p->rightPosition - gelmoHalf) * pixelsPerUnit;
  EXPECT_LT(bar.x + bar.w - float(w) / 2, innerEdge);
  EXPECT_GT(bar.x - float(w) / 2, -innerEdge);
}

}  // namespace
}  // namespace gelmo::testing
