// The squirrel on the headless app, frame by frame: a real world controller places it, a real
// arrow controller shows its warnings, and the gelmo's own box meets its trigger area.
#include "bosses/boss_squirrel.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "boss_fixture.hpp"
#include "scenes/scenes_fixture.hpp"
#include "stage/no_death_mode.hpp"

namespace gelmo::testing {
namespace {

constexpr float kUpper = -1.76f, kLower = -3.5f;

// The template's own offsets: where the squirrel stands for its first two seconds.
constexpr float kSpawnX = 0, kSpawnY = 6.5f;

class SquirrelTest : public BossTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    audio->squirrelBeforeJump = Clip("squirrel_before_jump");
    audio->squirrelJump = Clip("squirrel_jump");
    audio->squirrelLanding = {Clip("squirrel_landing")};
    audio->owlAttack = Clip("owl_attack");
    game->_world = world;
    for (int type = 0; type < GameController::kEnemyTypeCount; ++type) {
      SceneObject* t =
          type == GameController::kSquirrelType ? SquirrelTemplate() : CreateTemplate(EnemyName(type));
      if (!t->Find<DynamicObject>()) t->Add<DynamicObject>();
      game->_objects.push_back(t);
    }
    SceneObject* arrowRoot = CreateObject("Arrows");
    arrows = arrowRoot->Add<UiArrowController>();
    for (int i = 0; i < 4; ++i) {
      arrowObjects[size_t(i)] = CreateObject("Arrow" + std::to_string(i), &arrowRoot->transform());
      arrowObjects[size_t(i)]->SetShown(false);
    }
    arrows->rightUpArrow = arrowObjects[0];
    arrows->rightDownArrow = arrowObjects[1];
    arrows->leftUpArrow = arrowObjects[2];
    arrows->leftDownArrow = arrowObjects[3];
    Tick();  // the arrows register
    // Out of the squirrel's way unless a test brings it in.
    gelmoBox->SetEnabled(false);
  }

  // Like the shipped squirrel: body, box and hit points on the root, the animator on a child
  // picture with the jump that plays once and falls back to the idle loop.
  SceneObject* SquirrelTemplate() {
    SceneObject* t = CreateTemplate("BossSquirrel");
    t->SetTag("Boss");
    t->transform().scale = {2, 2, 1};
    BossSquirrel* q = t->Add<BossSquirrel>();
    q->_hp = 6;
    q->SetOffsetX(kSpawnX);
    q->SetOffsetY(kSpawnY);
    q->up = true;
    q->right = false;
    t->Add<TriggerBox>()->size = {0.35f, 0.35f};
    SceneObject* picture = CreateTemplate("BossSquirrelPicture");
    picture->transform().SetParent(&t->transform());
    picture->Add<SpriteView>();
    Animator* a = picture->Add<Animator>();
    const int idle = a->AddState("Idle", {"Idle", {}, 12, true});
    const int jump = a->AddState("Jump", {"Jump", {1, 2, 3}, 4.5f, false});
    a->AddTransition(-1, "Jump", jump);
    a->AddExitTransition(jump, idle);
    return t;
  }

  BossSquirrel* SpawnSquirrel(int side = 1) {
    EXPECT_TRUE(game->CreateEnemy(GameController::kSquirrelType, side));
    squirrelObject = FindTagged("Boss");
    return Squirrel();
  }
  BossSquirrel* Squirrel() const {
    SceneObject* o = squirrelObject.get();
    return o ? o->Find<BossSquirrel>() : nullptr;
  }
  Animator* Picture() const { return squirrelObject->FindInChildren<Animator>(); }
  // Places the gelmo without moving it there: the squirrel reads only the flags.
  void GelmoAt(bool right, bool up) {
    player->_isRight = right;
    player->_isUp = up;
  }
  std::string Shown() const {
    std::string s;
    for (SceneObject* a : arrowObjects) s += a->shownSelf() ? '1' : '0';
    return s;
  }
  static std::string Arrow(UiArrowType t) {
    std::string s = "0000";
    s[size_t(t)] = '1';
    return s;
  }

  double Now() const { return Time::realTimeAsDouble(); }
  // Ticks through the appearance; returns the real time the squirrel took its first place.
  double Appear() {
    TickUntil([&] { return Heard(audio->squirrelBeforeJump) > 0; });
    return Now();
  }

  UiArrowController* arrows = nullptr;
  std::array<SceneObject*, 4> arrowObjects{};
  Ref<SceneObject> squirrelObject;
};

// --- appearance ---------------------------------------------------------------------------

struct AppearCase {
  const char* name;
  bool gelmoRight, gelmoUp;
  UiArrowType arrow;
  bool right, up;
  float x, y;
};

class SquirrelAppears : public SquirrelTest, public ::testing::WithParamInterface<AppearCase> {};

// Across the shaft from the gelmo and at its other height: the arrow at once, two seconds at
// the template's offsets, then the place; the facing is left as it was.
TEST_P(SquirrelAppears, ShowsItsArrowAtOnceAndTakesThePlaceOppositeTheGelmoTwoSecondsLater) {
  const AppearCase& c = GetParam();
  GelmoAt(c.gelmoRight, c.gelmoUp);
  BossSquirrel* q = SpawnSquirrel();
  const double spawned = Now();
  Tick();
  EXPECT_EQ(Shown(), Arrow(c.arrow));
  while (Now() < spawned + 2 - kDt / 2) {
    ASSERT_FLOAT_EQ(q->OffsetX(), kSpawnX);
    ASSERT_FLOAT_EQ(q->OffsetY(), kSpawnY);
    ASSERT_TRUE(q->up);
    ASSERT_FALSE(q->right) << "the template's flags until placed";
    Tick();
  }
  Tick();
  EXPECT_FLOAT_EQ(q->OffsetX(), c.x);
  EXPECT_FLOAT_EQ(q->OffsetY(), c.y);
  EXPECT_EQ(q->right, c.right);
  EXPECT_EQ(q->up, c.up);
  EXPECT_FLOAT_EQ(q->directionX, 2) << "a place on the left wall keeps the facing until a jump across";
  EXPECT_EQ(Heard(audio->squirrelBeforeJump), 1) << "the first cycle starts with the place";
  EXPECT_EQ(Heard(audio->owlAttack), 0) << "and without the attack cry";
}

INSTANTIATE_TEST_SUITE_P(
    Places, SquirrelAppears,
    ::testing::Values(
        AppearCase{"gelmo_right_up", true, true, UiArrowType::LeftDown, false, false, -2, kLower},
        AppearCase{"gelmo_right_down", true, false, UiArrowType::LeftUp, false, true, -2, kUpper},
        AppearCase{"gelmo_left_up", false, true, UiArrowType::RightDown, true, false, 2, kLower},
        AppearCase{"gelmo_left_down", false, false, UiArrowType::RightUp, true, true, 2, kUpper}),
    [](const auto& info) { return std::string(info.param.name); });

// Every physics step: ten in front of the camera at its offsets, and the scale (directionX, 2)
// in place of the spawner's mirroring for the spawn side.
TEST_F(SquirrelTest, HoldsItsPlaceRelativeToTheCameraAndItsOwnFacingEveryStep) {
  BossSquirrel* q = SpawnSquirrel(-1);
  EXPECT_LT(q->transform().scale.x, 0) << "mirrored by the spawner for the left side";
  Transform& camera = Camera::Current()->transform();
  for (int frame = 0; frame < 64 * 12; ++frame) {
    camera.position = {0.01f * float(frame % 5), 10 + 0.08f * float(frame), -10};
    // The routines move the offsets after the step, so a step shows what the last frame left.
    const float x = q->OffsetX(), y = q->OffsetY(), facing = q->directionX;
    Steps(1);
    const Vector3 at = q->transform().position;
    ASSERT_FLOAT_EQ(at.x, camera.position.x + x) << "frame " << frame;
    ASSERT_FLOAT_EQ(at.y, camera.position.y + y) << "frame " << frame;
    ASSERT_FLOAT_EQ(at.z, 0);
    ASSERT_EQ(q->transform().scale, (Vector3{facing, 2, 0}));
  }
  EXPECT_GT(Heard(audio->squirrelJump), 1) << "covered moves";
}

// --- the cycle ----------------------------------------------------------------------------

struct Place {
  bool right, up;
};

// Many cycles from a seed: each shows the arrow of where it goes, moves a second later with
// its flags set at once, arrives exactly, and the next begins 4.3 s after the one before.
TEST_F(SquirrelTest, EachCycleShowsWhereItGoesMovesThereASecondLaterAndRestsUntil4Point3Seconds) {
  Random::Seed(3);
  GelmoAt(false, true);
  BossSquirrel* q = SpawnSquirrel();
  double cycleStart = Appear();
  int across = 0, along = 0;
  for (int cycle = 0; cycle < 16; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    const Place from{q->right, q->up};
    const float fromX = q->OffsetX(), fromY = q->OffsetY(), facing = q->directionX;
    const std::string arrow = Shown();
    ASSERT_EQ(std::count(arrow.begin(), arrow.end(), '1'), 1);
    const int jumps = Heard(audio->squirrelJump);
    // The wind-up: a second without a move.
    TickUntil([&] { return Heard(audio->squirrelJump) > jumps; });
    EXPECT_NEAR(Now() - cycleStart, 1.0, 1.5 * kDt);
    EXPECT_EQ(Heard(audio->squirrelLanding[0]), jumps + 1) << "the landing sound with the start";
    const bool wasAcross = q->right != from.right;
    ASSERT_TRUE(wasAcross || q->up != from.up) << "one of the two flags flips";
    ASSERT_FALSE(wasAcross && q->up != from.up) << "never both";
    EXPECT_EQ(arrow, Arrow(BossSquirrel::ArrowOf(q->right, q->up))) << "the arrow showed the target";
    if (wasAcross) {
      ++across;
      EXPECT_FLOAT_EQ(q->directionX, q->right ? 2 : -2);
      EXPECT_FLOAT_EQ(q->OffsetY(), fromY);
    } else {
      ++along;
      EXPECT_FLOAT_EQ(q->directionX, facing) << "a move along the wall keeps the facing";
      EXPECT_FLOAT_EQ(q->OffsetX(), fromX);
    }
    Tick();
    EXPECT_EQ(Picture()->StateName(), wasAcross ? "Jump" : "Idle");
    // At time scale 1: 0.67 s across, 0.87 s along.
    TickFor(wasAcross ? 0.6 : 0.8);
    EXPECT_NE(wasAcross ? q->OffsetX() : q->OffsetY(),
              wasAcross ? (q->right ? 2 : -2) : (q->up ? kUpper : kLower))
        << "still under way";
    TickFor(0.15);
    EXPECT_EQ(q->OffsetX(), q->right ? 2.0f : -2.0f) << "exactly at the target";
    EXPECT_EQ(q->OffsetY(), q->up ? kUpper : kLower);
    EXPECT_EQ(Shown(), "0000") << "the arrow was up for its second only";
    const int cries = Heard(audio->owlAttack);
    EXPECT_EQ(cries, cycle) << "the attack cry ends each cycle";
    TickUntil([&] { return Heard(audio->owlAttack) > cries; });
    EXPECT_NEAR(Now() - cycleStart, 4.3, 1.5 * kDt);
    cycleStart = Now();
    EXPECT_EQ(Heard(audio->squirrelBeforeJump), cycle + 2) << "the next cycle starts at once";
  }
  EXPECT_GT(across, 2);
  EXPECT_GT(along, 2);
  EXPECT_FALSE(q->isDefence);
}

// The moves themselves, from each place: the flags at once, and a squirrel already at the
// target only snaps to it.
TEST_F(SquirrelTest, AMoveToWhereTheSquirrelAlreadyIsOnlySnapsToIt) {
  BossSquirrel* q = SpawnSquirrel();
  Tick();
  q->StopAllRoutines();
  q->SetOffsetX(2.5f);
  q->SetOffsetY(-1.0f);
  q->StartRoutine(q->Right());
  q->StartRoutine(q->Up());
  EXPECT_FLOAT_EQ(q->OffsetX(), 2);
  EXPECT_FLOAT_EQ(q->OffsetY(), kUpper);
  EXPECT_TRUE(q->right);
  EXPECT_TRUE(q->up);
  q->SetOffsetX(-2.5f);
  q->SetOffsetY(-4.0f);
  q->StartRoutine(q->Left());
  q->StartRoutine(q->Down());
  EXPECT_FLOAT_EQ(q->OffsetX(), -2);
  EXPECT_FLOAT_EQ(q->OffsetY(), kLower);
  EXPECT_FALSE(q->right);
  EXPECT_FALSE(q->up);
  EXPECT_FLOAT_EQ(q->directionX, -2);
}

// --- frozen game --------------------------------------------------------------------------

class SquirrelFrozen : public SquirrelTest, public ::testing::WithParamInterface<FreezeCase> {};

// Frozen in the middle of a move, the cycle goes on for several rounds on real time: arrows
// shown, flags flipped, moves started that make no progress. Once the game resumes the
// squirrel goes where its flags say, never stuck halfway between two opposite moves.
TEST_P(SquirrelFrozen, TheCycleGoesOnAndAfterwardsTheSquirrelEndsWhereItsFlagsSay) {
  const FreezeCase& c = GetParam();
  int stuckBefore = 0;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Random::Seed(seed);
    main->pause = 1;
    Time::SetScale(1);
    BossSquirrel* q = SpawnSquirrel();
    Appear();
    // Frozen a fifth of a second into the first move.
    const int jumps = Heard(audio->squirrelJump);
    TickUntil([&] { return Heard(audio->squirrelJump) > jumps; });
    TickFor(0.2);
    main->pause = c.pause;
    Time::SetScale(c.timeScale);
    const float x = q->OffsetX(), y = q->OffsetY();
    const int before = Heard(audio->squirrelJump);
    bool arrowSeen = false;
    for (int i = 0; i < 64 * 20; ++i) {
      Tick();
      arrowSeen |= Shown() != "0000";
      ASSERT_FLOAT_EQ(q->OffsetX(), x) << "no progress while frozen";
      ASSERT_FLOAT_EQ(q->OffsetY(), y);
    }
    EXPECT_GE(Heard(audio->squirrelJump) - before, 4) << "four more moves started";
    EXPECT_TRUE(arrowSeen);
    stuckBefore += std::fabs(x) < 2 && std::fabs(x) > 0 && std::fabs(y) >= 0;
    main->pause = 1;
    Time::SetScale(1);
    // Resume right at the start of a move and give it time to finish, short of the next.
    const int now = Heard(audio->squirrelJump);
    TickUntil([&] { return Heard(audio->squirrelJump) > now; });
    TickFor(1.5);
    EXPECT_EQ(q->OffsetX(), q->right ? 2.0f : -2.0f);
    EXPECT_EQ(q->OffsetY(), q->up ? kUpper : kLower);
    EXPECT_FLOAT_EQ(q->directionX, q->right ? 2 : -2) << "after at least one jump across";
    Destroy(&q->owner());
    Tick();
  }
  EXPECT_GT(stuckBefore, 0) << "some seeds froze it mid-jump";
}

INSTANTIATE_TEST_SUITE_P(Freezes, SquirrelFrozen, ::testing::ValuesIn(kFreezeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- contact ------------------------------------------------------------------------------

struct TouchCase {
  const char* name;
  bool squirrel;  // a BossSquirrel, or a boss using the common contact handler
  const char* tag;
  bool hurt;
  bool thrown;  // to the other wall
};

class SquirrelTouch : public SquirrelTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(SquirrelTouch, TheSquirrelThrowsTheGelmoToTheOtherWallOtherBossesOnlyHurtIt) {
  const TouchCase& c = GetParam();
  gelmoBox->SetEnabled(true);
  player->SetAdditionPower(3);
  const Vector3 gelmoAt = Gelmo();
  SceneObject* o = BoxAt(c.squirrel ? "BossSquirrel" : "BossOwl", {gelmoAt.x, gelmoAt.y, 10}, "Boss");
  // Both held on the gelmo's spot: the squirrel places itself from the camera every step.
  const Vector3 cam = Camera::Current()->transform().position;
  Boss* boss = c.squirrel ? static_cast<Boss*>(o->Add<BossSquirrel>()) : o->Add<Boss>();
  boss->SetOffsetX(gelmoAt.x - cam.x);
  boss->SetOffsetY(gelmoAt.y - cam.y);
  player->owner().SetTag(c.tag);
  Steps(1);
  player->owner().SetTag("Player");
  EXPECT_EQ(player->AdditionPower(), c.hurt ? 2 : 3);
  FramesUntil([&] { return player->_isRight; }, 1.0 / 60.0, 120);
  EXPECT_EQ(player->_isRight, c.thrown);
  EXPECT_FLOAT_EQ(X(), c.thrown ? 2.06f : -2.06f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, SquirrelTouch,
                         ::testing::Values(TouchCase{"squirrel_player", true, "Player", true, true},
                                           TouchCase{"squirrel_other_tag", true, "Enemy", false, false},
                                           TouchCase{"owl_player", false, "Player", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A dash across to its wall strikes it once, and its touch does not hurt the dashing gelmo.
TEST_F(SquirrelTest, ADashAcrossToItsWallStrikesItAndGoesUnharmed) {
  gelmoBox->SetEnabled(true);
  player->attackPower = 1;
  GelmoAt(false, false);  // left, lower: the squirrel takes right, upper
  BossSquirrel* q = SpawnSquirrel();
  Appear();
  q->StopAllRoutines();  // hold it there
  player->_isUp = true;  // the gelmo in the squirrel's half
  player->SetOffsetY(2);
  FramesUntil([] { return false; }, kDt, 8);
  const int power = player->AdditionPower();
  platform.input.PressKey(Key::D);
  Tick();
  ASSERT_TRUE(player->_inShootSquirrel);
  TickUntil([&] { return !player->_inShootSquirrel; });
  EXPECT_EQ(q->HP(), 5);
  EXPECT_EQ(player->AdditionPower(), power);
  EXPECT_FALSE(player->_isRight) << "back on its own wall";
}

// --- the shipped squirrel -----------------------------------------------------------------

TEST_F(SceneTest, TheShippedSquirrelShowsItsArrowsOnTheRunScreenAndLeapsWithItsJumpFrames) {
  StartRun();
  ASSERT_EQ(Scenes::currentIndex(), kRunScene);
  NoDeathMode::SetEnabled(true);
  Frames(2);
  ASSERT_TRUE(UiArrowController::instance.alive());
  UiArrowController* arrows = UiArrowController::instance.get();
  const SceneData& data = ShippedData();
  struct Expect {
    SceneObject* arrow;
    Vector2 at;
  };
  for (const Expect& e : {Expect{arrows->leftUpArrow.get(), data.arrows.leftUpArrow},
                          Expect{arrows->rightUpArrow.get(), data.arrows.rightUpArrow},
                          Expect{arrows->leftDownArrow.get(), data.arrows.leftDownArrow},
                          Expect{arrows->rightDownArrow.get(), data.arrows.rightDownArrow}}) {
    ASSERT_NE(e.arrow, nullptr);
    EXPECT_FALSE(e.arrow->shownSelf()) << "hidden until shown";
    UiRect* r = e.arrow->Find<UiRect>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->position, e.at);
    ASSERT_NE(e.arrow->Find<UiImage>(), nullptr);
    EXPECT_FALSE(e.arrow->Find<UiImage>()->takesTouches) << "the arrows never take a tap";
  }
  PlayerController* gelmo = MainController::instance->PlayerController();
  const bool gelmoRight = gelmo->_isRight, gelmoUp = gelmo->_isUp;
  MainController::instance->GameController()->CreateSquirrel();
  SceneObject* o = FindTagged("Boss");
  ASSERT_NE(o, nullptr);
  BossSquirrel* q = o->Find<BossSquirrel>();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->HP(), 6);
  Frames(1);
  SceneObject* shown =
      BossSquirrel::ArrowOf(!gelmoRight, !gelmoUp) == UiArrowType::RightUp     ? arrows->rightUpArrow.get()
      : BossSquirrel::ArrowOf(!gelmoRight, !gelmoUp) == UiArrowType::RightDown ? arrows->rightDownArrow.get()
      : BossSquirrel::ArrowOf(!gelmoRight, !gelmoUp) == UiArrowType::LeftUp    ? arrows->leftUpArrow.get()
                                                                               : arrows->leftDownArrow.get();
  EXPECT_TRUE(shown->shownSelf());
  Animator* picture = o->FindInChildren<Animator>();
  ASSERT_NE(picture, nullptr);
  ASSERT_GE(picture->FindState("Jump"), 0);
  // Wait for a jump across and watch it play the leap, then settle on the idle loop.
  bool leapt = false;
  for (int i = 0; i < 60 * 40 && !leapt; ++i) {
    const bool wasRight = q->right;
    Frames(1);
    if (FindTagged("Boss") && q->right != wasRight && q->_hp > 0) {
      Frames(1);
      leapt = picture->StateName() == "Jump";
    }
  }
  EXPECT_TRUE(leapt);
  Frames(60);
  EXPECT_EQ(picture->StateName(), "Idle");
  EXPECT_EQ(o->transform().scale, (Vector3{q->directionX, 2, 0}));
}

}  // namespace
}  // namespace gelmo::testing
