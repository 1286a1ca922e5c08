/*
 * Drives a projectile that falls to a line ten units above the camera, bursts for half a second
 * and then gives way to a straight copy and an angled copy. SplitTest prepares the two templates,
 * and Split builds the projectile with its two-state animator; the tests then advance single
 * physics steps and look at the burst flag, the animation, the sound and the named objects left
 * behind. Paused cases check exact places, an unpaused one the drift during the burst, and removal
 * in mid-burst must cancel the copies.
 */
#include "hazards/bullet_split.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hazards/bullet.hpp"
#include "hazards/hazard_fixture.hpp"

namespace gelmo::testing {
namespace {

class SplitTest : public HazardTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    straightTemplate = CreateTemplate("Straight");
    straightTemplate->SetTag("Enemy");
    straightTemplate->Add<Bullet>()->SetSpeed(3);
    angledTemplate = CreateTemplate("Angled");
    angledTemplate->SetTag("Enemy");
    angledTemplate->Add<Bullet>()->SetSpeed(1);
  }
  BulletSplit* Split(Vector3 at, float speed, bool right) {
    SceneObject* o = CreateObject("BulletSplit", &world->transform());
    o->SetTag("Enemy");
    o->transform().position = at;
    boom = o->Add<Animator>();
    boom->AddState("Fly", {"Fly", {}, 12, true});
    boom->AddTransition(-1, "Boom", boom->AddState("Boom", {"Boom", {}, 12, true}));
    BulletSplit* b = o->Add<BulletSplit>();
    b->BulletTemplate = straightTemplate;
    b->BulletTemplateAngle = angledTemplate;
    b->SetSpeed(speed);
    b->SetIsRight(right);
    return b;
  }
  // Depth is dropped before normalising, so directions are compared in the x-y plane alone; a z
  // difference between copy and aim would otherwise shorten x and y.
  static Vector3 Up(Vector3 v) { return Vector3{v.x, v.y, 0}.normalized(); }

  SceneObject* straightTemplate = nullptr;
  SceneObject* angledTemplate = nullptr;
  Animator* boom = nullptr;
};

struct LineCase {
  const char* name;
  float aboveCamera;
  float speed;
  int earliestStep;  // first step that may start the burst (0: never within the test)
  // Falling from 11 at speed 25 covers the missing unit in 0.04 s, two steps of 0.02 s; the range
  // 2 to 3 leaves room for rounding and for whether the check comes before or after the move.
  int latestStep;
};

class SplitLine : public SplitTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(SplitLine, TheBurstStartsOnceItIsTenUnitsAboveTheCameraOrLower) {
  const LineCase& c = GetParam();
  BulletSplit* b = Split({1.5f, kCameraY + c.aboveCamera, 1}, c.speed, true);
  int boomedAt = 0;
  for (int step = 1; step <= 30 && !boomedAt; ++step) {
    Steps(1);
    if (b->IsBoomed()) boomedAt = step;
  }
  if (c.earliestStep == 0) {
    EXPECT_EQ(boomedAt, 0);
    EXPECT_EQ(boom->StateName(), "Fly");
    return;
  }
  EXPECT_GE(boomedAt, c.earliestStep);
  EXPECT_LE(boomedAt, c.latestStep);
  EXPECT_EQ(boom->StateName(), "Boom");
}

INSTANTIATE_TEST_SUITE_P(Heights, SplitLine,
                         ::testing::Values(LineCase{"at_the_line", 10, 0, 1, 1},
                                           LineCase{"below_the_line", 4, 2, 1, 1},
                                           LineCase{"below_the_camera", -2, 2, 1, 1},
                                           LineCase{"above_standing_still", 10.5f, 0, 0, 0},
                                           LineCase{"above_falling_onto_it", 11, 25, 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DivideCase {
  const char* name;
  bool right;
  bool gelmoUp;
};

class Divide : public SplitTest, public ::testing::WithParamInterface<DivideCase> {};

// Paused: the burst still ends after 0.5 s of game time, and nothing moves, so every place
// can be checked exactly.
TEST_P(Divide, BothCopiesAppearWithTheAngledOneAimedAtTheOppositeWall) {
  const DivideCase& c = GetParam();
  main->pause = 0;
  player->_isUp = c.gelmoUp;
  // Exactly on the line, so the first step starts the burst. Step 20 is still inside its half
  // second, and step 30, at 0.6 s, is past it.
  const Vector3 at{c.right ? 1.5f : -1.5f, kCameraY + 10, 1};
  BulletSplit* b = Split(at, 2, c.right);
  Steps(1);
  ASSERT_TRUE(b->IsBoomed());
  Steps(19);  // 0.4 s of the burst
  EXPECT_EQ(CountNamed("Straight"), 0);
  EXPECT_EQ(Heard(audio->exploit), 0);
  Steps(10);
  EXPECT_EQ(Heard(audio->exploit), 1);
  EXPECT_EQ(CountNamed("BulletSplit"), 0) << "the splitting projectile is gone";
  ASSERT_EQ(CountNamed("Straight"), 1);
  ASSERT_EQ(CountNamed("Angled"), 1);
  SceneObject* straight = Named("Straight")[0];
  SceneObject* angled = Named("Angled")[0];
  EXPECT_EQ(straight->parent(), world);
  EXPECT_EQ(angled->parent(), world);

  // The template says 1, so the split must set 12 itself; the straight copy below keeps its
  // template's 3.
  EXPECT_FLOAT_EQ(angled->Find<Bullet>()->Speed(), 12);
  const Vector3 angledAt = angled->transform().position;
  EXPECT_FLOAT_EQ(angledAt.x, at.x + (c.right ? -0.1f : 0.25f));
  EXPECT_FLOAT_EQ(angledAt.y, at.y);
  EXPECT_FLOAT_EQ(angledAt.z, at.z);
  const Vector3 gelmo = player->transform().position;
  const Vector3 aim{c.right ? -2.06f : 2.06f, gelmo.y + (c.gelmoUp ? 3.75f : 4.75f), gelmo.z};
  const Vector3 up = angled->transform().up();
  // Projectiles move against their up axis, so up points from the aim back to the start. On the
  // right, x is 1.4 + 2.06 = 3.46 before normalising: positive, while the flight goes left.
  const Vector3 expected = Up(angledAt - aim);
  EXPECT_NEAR(up.x, expected.x, 1e-5);
  EXPECT_NEAR(up.y, expected.y, 1e-5);
  EXPECT_EQ(up.x > 0, c.right) << "it flies across the shaft";

  EXPECT_FLOAT_EQ(straight->Find<Bullet>()->Speed(), 3);
  EXPECT_EQ(straight->transform().position, (at + Vector3{0, 0, 1}));
  EXPECT_FLOAT_EQ(straight->transform().up().y, 1);
}

INSTANTIATE_TEST_SUITE_P(Sides, Divide,
                         ::testing::Values(DivideCase{"right_gelmo_low", true, false},
                                           DivideCase{"right_gelmo_up", true, true},
                                           DivideCase{"left_gelmo_low", false, false},
                                           DivideCase{"left_gelmo_up", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplitTest, WhilePlayingItKeepsFallingThroughTheBurstAndTheAngledCopyReachesItsAim) {
  const float y0 = kCameraY + 10;
  Ref<BulletSplit> b = Split({1.5f, y0, 1}, 2, true);
  Steps(1);
  ASSERT_TRUE(b->IsBoomed());
  // Stopping once the split is gone matters: the angled copy is soon under way, and further steps
  // would shift the start measured below.
  for (int i = 0; i < 40 && b.alive(); ++i) Steps(1);
  ASSERT_EQ(CountNamed("Angled"), 1);
  // It fell on through the half second of its burst, and the copies start where it ended.
  const Vector3 start = Named("Angled")[0]->transform().position;
  EXPECT_FLOAT_EQ(start.x, 1.5f - 0.1f);
  // 20 - 2 * 0.52 = 18.96: the first step plus the half second of burst, at speed 2. The tolerance
  // equals two steps of fall.
  EXPECT_NEAR(start.y, y0 - 2 * (Time::kStepTime + 0.5f), 2 * 2 * Time::kStepTime);

  Transform& angled = Named("Angled")[0]->transform();
  const Vector3 aim{-2.06f, player->transform().position.y + 4.75f, 0};
  float nearest = 1e9f;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    const Vector3 p = angled.position;
    nearest = std::min(nearest, std::hypot(p.x - aim.x, p.y - aim.y));
  }
  // Positions are sampled once per step, 0.24 units apart at speed 12, so a straight path through
  // the aim point has a sample within half that distance.
  EXPECT_LT(nearest, 12 * Time::kStepTime) << "it passes through the aim point";
}

TEST_F(SplitTest, ASplitRemovedDuringItsBurstLeavesNoCopies) {
  BulletSplit* b = Split({1.5f, kCameraY + 5, 1}, 2, true);
  Steps(5);
  ASSERT_TRUE(b->IsBoomed());
  Destroy(&b->owner());  // the clean-up area
  // Forty steps are 0.8 s, longer than the burst, so copies that were merely late would still show
  // up.
  Steps(40);
  EXPECT_EQ(CountNamed("Straight") + CountNamed("Angled"), 0);
  EXPECT_EQ(Heard(audio->exploit), 0);
}

}  // namespace
}  // namespace gelmo::testing
