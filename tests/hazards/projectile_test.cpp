/*
 * Checks the paths of the two projectiles against closed formulas: the straight one moves against
 * its own up axis, and the sine one swings about the centre line while it falls. The straight one
 * is also spawned through the game's CreateEnemy from a template, to cover mirroring and the pause
 * factor; the others are placed directly in the hazard scene. Expected distances are built from
 * Time::kStepTime and a number of steps, so the tests depend on one physics step per frame, which
 * they or the fixture assert.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "hazards/bullet.hpp"
#include "hazards/bullet_sin.hpp"
#include "hazards/hazard_fixture.hpp"
#include "run/run_fixture.hpp"

namespace gelmo::testing {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// --- the straight projectile, spawned by the world controller on both sides ---------------

struct FallCase {
  const char* name;
  // The sign is multiplied into the template's x scale: -1 for left, 1 for right.
  int side;
  // A factor on the movement, not a flag: 1 is full speed, 0.5 half of it and 0 stands still.
  float pause;
};

class StraightFall : public GameTest, public ::testing::WithParamInterface<FallCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // This must be assigned before LoadNow, which runs it; s.game and s.main are used only after
    // that.
    build1 = [this] { s = RunScene::Build(false, 20); };
    app->LoadNow(1);
    SceneObject* t = CreateTemplate("Bullet");
    t->SetTag("Enemy");
    t->transform().scale = {0.5f, 0.7f, 1};
    Bullet* b = t->Add<Bullet>();
    b->SetSpeed(4);
    b->SetOffsetX(1.2f);
    b->SetOffsetY(8);
    // Index 2 is the type that the test passes to CreateEnemy, which makes its copies from this
    // template.
    s.game->_objects[2] = t;
  }
  RunScene s;
};

TEST_P(StraightFall, FallsBySpeedTimesStepTimesPauseAndKeepsItsUpAxis) {
  const FallCase& c = GetParam();
  s.main->pause = c.pause;
  ASSERT_TRUE(s.game->CreateEnemy(2, c.side));
  SceneObject* copy = Named("Bullet").at(0);
  Transform& t = copy->transform();
  EXPECT_FLOAT_EQ(t.scale.x, 0.5f * float(c.side)) << "a left copy is mirrored";
  EXPECT_FLOAT_EQ(t.up().x, 0);
  EXPECT_FLOAT_EQ(t.up().y, 1);
  // Taken as a copy, because t refers to the live transform and changes with each frame.
  const Vector3 start = t.position;
  for (int i = 0; i < 25; ++i) {
    app->Frame(Time::kStepTime);
    ASSERT_EQ(app->physicsStepsLastFrame(), 1);
  }
  // With a pause of 0.5 the drop over the 25 steps is half that of the full-speed cases, and with
  // 0 the height stays at the start.
  EXPECT_NEAR(t.position.y, start.y - 4 * Time::kStepTime * 25 * c.pause, 1e-4);
  EXPECT_FLOAT_EQ(t.position.x, start.x);
  EXPECT_FLOAT_EQ(t.position.z, start.z);
}

INSTANTIATE_TEST_SUITE_P(Sides, StraightFall,
                         ::testing::Values(FallCase{"left", -1, 1}, FallCase{"right", 1, 1},
                                           FallCase{"left_half_pause", -1, 0.5f},
                                           FallCase{"right_paused", 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HazardTest, AStraightProjectileTurnedAsideMovesAgainstItsUpAxis) {
  Bullet* b = SpawnAt<Bullet>("Bullet", {0, 30, 1});
  b->SetSpeed(5);
  b->transform().SetUp({1, 1, 0});
  Steps(10);
  // The up axis (1, 1, 0) has length √2, so a unit direction gives each axis the travelled
  // distance divided by √2, here in the negative direction.
  const float d = 5 * Time::kStepTime * 10 / std::sqrt(2.0f);
  EXPECT_NEAR(b->transform().position.x, -d, 1e-4);
  EXPECT_NEAR(b->transform().position.y, 30 - d, 1e-4);
}

// --- the sine-path projectile ------------------------------------------------------------

struct SineCase {
  // The expected x is the coefficient times sin(aboveCamera - 1), negated when right is false. For
  // "trough_left_negative" the sine is -1, times -2 gives 2, and the left side turns it into -2.
  const char* name;
  bool right;
  float coefficient;
  float aboveCamera;  // height above the camera
  float x;            // where the first step puts it
};

class SinePlacement : public HazardTest, public ::testing::WithParamInterface<SineCase> {};

// With the run paused nothing falls, so one step shows the curve alone.
TEST_P(SinePlacement, TheFirstStepPutsItOnTheCurveAboutTheCentreLine) {
  const SineCase& c = GetParam();
  main->pause = 0;
  BulletSin* b = SpawnAt<BulletSin>("BulletSin", {1.5f, kCameraY + c.aboveCamera, 1});
  b->SetSpeed(3);
  b->SetIsRight(c.right);
  app->Frame(0);  // OnStart draws the coefficient; no physics step yet
  ASSERT_EQ(app->physicsStepsLastFrame(), 0);
  // Replaces the random draw, so it has to come after OnStart has run.
  b->coefficientSin = c.coefficient;
  Steps(1);
  const Vector3 p = b->transform().position;
  EXPECT_NEAR(p.x, c.x, 1e-5);
  EXPECT_FLOAT_EQ(p.y, kCameraY + c.aboveCamera);
  // The projectile was placed at z = 1; the step puts it on the plane z = 0.
  EXPECT_EQ(p.z, 0);
}

INSTANTIATE_TEST_SUITE_P(Curve, SinePlacement,
                         ::testing::Values(SineCase{"centre_left", false, 2, 1, 0},
                                           SineCase{"centre_right", true, -2, 1, 0},
                                           SineCase{"crest_left", false, 2, 1 + kPi / 2, -2},
                                           SineCase{"crest_right", true, 2, 1 + kPi / 2, 2},
                                           SineCase{"crest_right_negative", true, -2, 1 + kPi / 2, -2},
                                           SineCase{"trough_left_negative", false, -2, 1 - kPi / 2, -2},
                                           SineCase{"below_camera", true, 2, -3, 2 * std::sin(-4.0f)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HazardTest, ASineProjectileFallsWhileItsPhaseFollowsTheHeightItHadBeforeTheStep) {
  BulletSin* b = SpawnAt<BulletSin>("BulletSin", {0, kCameraY + 4, 1});
  b->SetSpeed(3);
  b->SetIsRight(true);
  app->Frame(0);
  b->coefficientSin = 2;
  float y = kCameraY + 4;
  for (int i = 0; i < 40; ++i) {
    Steps(1);
    const Vector3 p = b->transform().position;
    // Here y is still the height before this step, while p is the position after it. Using the new
    // height would shift the phase by one step's fall.
    ASSERT_NEAR(p.x, 2 * std::sin(y - kCameraY - 1), 1e-4) << "step " << i;
    ASSERT_NEAR(p.y, y - 3 * Time::kStepTime, 1e-4) << "step " << i;
    // Carrying on from the actual height keeps rounding errors from adding up over the 40 steps.
    y = p.y;
  }
}

TEST_F(HazardTest, ASineProjectileDrawsPlusOrMinusTwoAndOnlyThePigeonOneCallsOut) {
  int plus = 0, minus = 0;
  for (int i = 0; i < 40; ++i) {
    // Odd rounds get the pigeon name, which makes 20 of the 40.
    BulletSin* b = SpawnAt<BulletSin>(i % 2 ? "PigeonBulletSin" : "BulletSin", FarSpot());
    Steps(1);  // real time passes too, so the effect players are free again
    if (b->coefficientSin == 2) ++plus;
    else if (b->coefficientSin == -2) ++minus;
    Destroy(&b->owner());
  }
  // Any value other than exactly 2 or -2 is counted in neither, so the sum would fall short.
  EXPECT_EQ(plus + minus, 40);
  // With an even draw, 5 or fewer of either sign in 40 comes up about once in 700000 runs, so a
  // failure points at the draw and not at chance.
  EXPECT_GT(plus, 5);
  EXPECT_GT(minus, 5);
  EXPECT_EQ(Heard(audio->pigeonWings), 20);
  EXPECT_EQ(Heard(audio->pigeonSinIdle), 20);
}

}  // namespace
}  // namespace gelmo::testing
