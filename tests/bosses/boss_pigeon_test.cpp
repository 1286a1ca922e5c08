// The pigeon on the headless app, frame by frame: a real world controller places it, its
// cycle is timed on real time from the sounds it makes, and its body and hands are read back
// from their box areas. The fixture's template is shaped like the shipped one (body and hit
// points on the root, the animator on a child picture, two hands with talons), and one test
// drives the shipped pigeon itself.
#include "bosses/boss_pigeon.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/vibrate_controller.hpp"
#include "boss_fixture.hpp"
#include "bosses/boss_hand.hpp"
#include "scenes/scenes_fixture.hpp"
#include "stage/no_death_mode.hpp"

namespace gelmo::testing {
namespace {

constexpr double kTol = 1.5 * kDt;

class PigeonTest : public BossTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    audio->owlIdle = Clip("owl_idle");
    audio->owlAttack = Clip("owl_attack");
    VibrateController::SetIsEnable(true);
    game->_world = world;
    for (int type = 0; type < GameController::kEnemyTypeCount; ++type) {
      if (type == GameController::kPigeonType) {
        game->_objects.push_back(PigeonTemplate());
        continue;
      }
      SceneObject* t = CreateTemplate(EnemyName(type));
      t->SetTag("Enemy");
      t->Add<DynamicObject>();
      game->_objects.push_back(t);
    }
    // Out of the pigeon's way unless a test brings it in: its touch would end the run.
    gelmoBox->SetEnabled(false);
  }

  // Like the shipped pigeon, scaled by 2 with its hands near the walls. The picture starts in
  // a state of its own so that the first "Idle" shows.
  SceneObject* PigeonTemplate() {
    SceneObject* t = CreateTemplate("BossPigeon");
    t->SetTag("Boss");
    t->transform().scale = {2, 2, 1};
    BossPigeon* p = t->Add<BossPigeon>();
    p->_hp = 8;
    p->SetOffsetY(6);
    p->SetOffsetX(1.5f);  // never used: the pigeon keeps to the centre line
    t->Add<TriggerBox>()->size = {1, 0.5f};
    SceneObject* picture = CreateTemplate("BossPigeonPicture");
    picture->transform().SetParent(&t->transform());
    picture->Add<SpriteView>();
    Animator* a = picture->Add<Animator>();
    a->AddState("Arriving", {"Arriving", {}, 12, true});
    for (const char* s : {"Idle", "Defence", "Attack"})
      a->AddTransition(-1, s, a->AddState(s, {s, {}, 12, true}));
    for (float side : {-1.0f, 1.0f}) {
      SceneObject* h = CreateTemplate(side < 0 ? "leftHand" : "rightHand");
      h->transform().SetParent(&t->transform());
      h->transform().position = {1.03f * side, -1.85f, 0};
      BoxSettings box;
      box.size = {0.4f, 0.4f};
      box.offset = BossPigeon::kRestHand;
      h->Add<TriggerBox>(box);
      h->Add<BossHand>();
      SceneObject* talon = CreateTemplate("Talon");
      talon->transform().SetParent(&h->transform());
      talon->transform().position = {0, 2, 0};
    }
    return t;
  }

  BossPigeon* Spawn(int side = 1, int hp = 8) {
    game->_objects[size_t(GameController::kPigeonType)]->Find<BossPigeon>()->_hp = hp;
    EXPECT_TRUE(game->CreateEnemy(GameController::kPigeonType, side));
    pigeonObject = FindTagged("Boss");
    return pigeonObject->Find<BossPigeon>();
  }
  BossPigeon* Pigeon() const {
    SceneObject* o = pigeonObject.get();
    return o ? o->Find<BossPigeon>() : nullptr;
  }
  std::string Picture() const { return pigeonObject->FindInChildren<Animator>()->StateName(); }
  TriggerBox& Body() const { return *Pigeon()->Body(); }
  TriggerBox& Hand(const char* name) const { return *pigeonObject->FindChild(name)->Find<TriggerBox>(); }
  Vector3 Talon(const char* name) const {
    return pigeonObject->FindChild(name)->FindChild("Talon")->transform().position;
  }
  Vector3 CameraAt() const { return Camera::Current()->transform().position; }
  double Now() const { return Time::realTimeAsDouble(); }

  // Through the entry: the pigeon hovers at 4 and shows "Idle".
  void Enter() {
    TickUntil([&] { return Pigeon()->OffsetY() == BossPigeon::kHoverY; });
    Tick();
  }
  // Takes hit points until the pigeon turns aggressive; the time the defence cry came.
  double Activate() {
    BossPigeon* p = Pigeon();
    const int cries = Heard(audio->owlIdle);
    p->SetHP(p->maxHP / 2);
    TickUntil([&] { return Heard(audio->owlIdle) > cries; });
    return Now();
  }
  int Vibrations() const { return platform.device.vibrations; }

  Ref<SceneObject> pigeonObject;
};

// --- entry, placement, activation ----------------------------------------------------------

TEST_F(PigeonTest, EntersFromSixDownToFourOnTheCentreLineAndHoversWaitingToBeHit) {
  BossPigeon* p = Spawn(-1);
  Tick();
  EXPECT_EQ(p->maxHP, 8) << "taken before the first frame";
  EXPECT_EQ(Picture(), "Arriving");
  const double start = Now() - kDt;
  TickUntil([&] { return p->OffsetY() == BossPigeon::kHoverY; });
  // 2 units at 5 a second.
  EXPECT_NEAR(Now() - start, 0.4, 2 * kDt);
  Tick();
  EXPECT_EQ(Picture(), "Idle");
  EXPECT_LT(p->transform().scale.x, 0) << "a left-side spawn stays mirrored";

  // Hovering on the camera's centre line, ten in front of it, whatever its spawn offset says.
  Transform& camera = Camera::Current()->transform();
  for (int frame = 0; frame < 64 * 3; ++frame) {
    camera.position = {0.02f * float(frame % 5), 10 + 0.05f * float(frame), -10};
    Steps(1);
    const Vector3 at = p->transform().position;
    ASSERT_FLOAT_EQ(at.x, camera.position.x) << "frame " << frame;
    ASSERT_FLOAT_EQ(at.y, camera.position.y + 4) << "frame " << frame;
    ASSERT_FLOAT_EQ(at.z, 0) << "frame " << frame;
  }
  // Passive: not a sound, no defence, and every hit lands.
  EXPECT_EQ(Heard(audio->owlIdle) + Heard(audio->owlAttack) + Heard(audio->pigeonTent), 0);
  EXPECT_EQ(Vibrations(), 0);
  for (int hp = 7; hp > 4; --hp) {
    p->SetHP(hp);
    Tick();
    EXPECT_FALSE(p->isActivated);
    EXPECT_FALSE(p->isDefence);
    EXPECT_EQ(p->HP(), hp);
  }
  EXPECT_FLOAT_EQ(Body().size.y, 0.5f) << "no reach before activation";
}

struct ActivationCase {
  int hp;
  int activatesAt;  // the highest remaining hit points at which it turns aggressive
};

class PigeonActivation : public PigeonTest, public ::testing::WithParamInterface<ActivationCase> {};

// Half the starting hit points, rounded toward zero: one hit at a time, it turns aggressive at
// exactly that count and not a hit earlier, and shows its shield once.
TEST_P(PigeonActivation, TurnsAggressiveAtHalfItsHitPointsRoundedDown) {
  const ActivationCase c = GetParam();
  BossPigeon* p = Spawn(1, c.hp);
  Enter();
  for (int hp = c.hp - 1; hp > c.activatesAt; --hp) {
    p->SetHP(hp);
    Tick();
    ASSERT_FALSE(p->isActivated) << "at " << hp;
  }
  p->SetHP(c.activatesAt);
  Tick();
  EXPECT_TRUE(p->isActivated);
  EXPECT_EQ(Picture(), "Defence");
  EXPECT_TRUE(p->isDefence) << "the first defence window opens with it";
  EXPECT_EQ(Heard(audio->owlIdle), 1);
}

INSTANTIATE_TEST_SUITE_P(HitPoints, PigeonActivation,
                         ::testing::Values(ActivationCase{9, 4}, ActivationCase{10, 5}, ActivationCase{8, 4},
                                           ActivationCase{3, 1}, ActivationCase{2, 1}),
                         [](const auto& info) { return "hp" + std::to_string(info.param.hp); });

TEST_F(PigeonTest, ActivatedDuringTheEntryItStartsItsFirstDefenceWhenItSettles) {
  BossPigeon* p = Spawn();
  Tick();
  p->SetHP(4);
  Tick();
  EXPECT_TRUE(p->isActivated);
  EXPECT_FALSE(p->isDefence) << "the cycle does not run during the entry";
  EXPECT_EQ(Heard(audio->owlIdle), 0);
  TickUntil([&] { return p->isDefence; });
  EXPECT_FLOAT_EQ(p->OffsetY(), 4);
  EXPECT_EQ(Heard(audio->owlIdle), 1);
}

// --- the attack cycle ----------------------------------------------------------------------

struct Cycle {
  double defence = -1, warning = -1, attack = -1, reachStart = -1, reachEnd = -1, rest = -1, next = -1;
  float tallest = 0;
  float lowestHand = 10, highestHand = -10;
};

// Watches one cycle from its defence cry to the next one's, frame by frame.
Cycle WatchCycle(const std::function<void()>& tick, const std::function<double()>& now,
                 const std::function<int()>& idle, const std::function<int()>& warn,
                 const std::function<int()>& tent, TriggerBox& body, TriggerBox& left, TriggerBox& right) {
  Cycle c;
  c.defence = now();
  const int idles = idle(), warns = warn(), tents = tent();
  // The hands move by what the body grows or shrinks, until the reset puts both back.
  float linked = left.offset.y + body.size.y;
  while (idle() == idles) {
    tick();
    const bool reset = body.size == BossPigeon::kRestBody && left.offset == BossPigeon::kRestHand;
    if (!reset) {
      EXPECT_NEAR(left.offset.y + body.size.y, linked, 1e-4) << "at " << now() - c.defence;
    }
    linked = left.offset.y + body.size.y;
    if (c.warning < 0 && warn() > warns) c.warning = now();
    if (c.attack < 0 && tent() > tents) c.attack = now();
    if (c.reachStart < 0 && body.size.y > 0.5f) c.reachStart = now();
    if (body.size.y > c.tallest) {
      c.tallest = body.size.y;
      c.reachEnd = now();
    }
    if (c.rest < 0 && c.reachStart > 0 && body.size.y == 0.5f) c.rest = now();
    EXPECT_EQ(left.offset.y, right.offset.y);
    EXPECT_EQ(left.offset.x, 0);
    EXPECT_FLOAT_EQ(body.size.x, 1) << "the reach only stretches the body";
    EXPECT_EQ(body.offset, (Vector2{0, 0}));
    c.lowestHand = std::min(c.lowestHand, left.offset.y);
    c.highestHand = std::max(c.highestHand, left.offset.y);
    if (now() > c.defence + 20) break;
  }
  c.next = now();
  return c;
}

class PigeonCycleTest : public PigeonTest {
 protected:
  Cycle Watch() {
    return WatchCycle([&] { Tick(); }, [&] { return Now(); }, [&] { return Heard(audio->owlIdle); },
                      [&] { return Heard(audio->owlAttack); }, [&] { return Heard(audio->pigeonTent); },
                      Body(), Hand("leftHand"), Hand("rightHand"));
  }
};

TEST_F(PigeonCycleTest, DefendsWarnsThenReachesDownTheShaftAndBackOnItsRhythm) {
  BossPigeon* p = Spawn();
  Enter();
  Activate();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("cycle " + std::to_string(round));
    const int vibrations = Vibrations();
    const Cycle c = Watch();
    EXPECT_NEAR(c.warning - c.defence, 4.0, kTol);
    EXPECT_NEAR(c.attack - c.warning, 0.5, kTol);
    EXPECT_NEAR(c.reachStart - c.attack, 0.7, kTol) << "the body waits before it reaches";
    // 3.9 units at 10 a second each way (one step may overshoot).
    EXPECT_NEAR(c.reachEnd - c.reachStart, 0.39, 2 * kDt);
    EXPECT_GE(c.tallest, 4.4f);
    EXPECT_LT(c.tallest, 4.4f + 10 * kDt + 1e-4f);
    EXPECT_NEAR(c.rest - c.reachEnd, 0.39, 2 * kDt);
    EXPECT_NEAR(c.next - c.rest, 0.25, kTol);
    EXPECT_NEAR(c.next - c.defence, 4 + 0.5 + 0.7 + 0.78 + 0.25, 4 * kDt);
    // The hands go down by what the body grew, and no higher than where they rest.
    EXPECT_NEAR(c.lowestHand, 2 - (c.tallest - 0.5f), 1e-3);
    EXPECT_FLOAT_EQ(c.highestHand, 2);
    EXPECT_EQ(Vibrations(), vibrations + 1) << "one buzz with the warning";
    // Reset after every cycle.
    EXPECT_EQ(Body().size, BossPigeon::kRestBody);
    EXPECT_EQ(Hand("leftHand").offset, BossPigeon::kRestHand);
    EXPECT_EQ(Hand("rightHand").offset, BossPigeon::kRestHand);
    EXPECT_TRUE(p->isDefence);
  }
  EXPECT_EQ(Heard(audio->owlAttack), 3);
  EXPECT_EQ(Heard(audio->pigeonTent), 3);
}

// Hits glance off during the defence window and the warning, and land from the attack to the
// end of the rest; the picture follows the triggers.
TEST_F(PigeonCycleTest, HitsLandOnlyFromTheAttackToTheNextDefenceWindow) {
  BossPigeon* p = Spawn(1, 20);
  Enter();
  const double t0 = Activate();
  ASSERT_EQ(p->HP(), 10);
  int expected = 10;
  int landed = 0, glanced = 0;
  while (Heard(audio->owlIdle) < 3) {
    const double since = std::fmod(Now() - t0, 6.25);
    const bool defended = p->isDefence;
    p->SetHP(p->HP() - 1);
    if (!defended) --expected;
    ASSERT_EQ(p->HP(), expected) << "at " << Now() - t0;
    // Clear of the edges of the windows by a frame or two.
    if (since > 0.1 && since < 4.4) {
      ASSERT_TRUE(defended) << "in the defence window or the warning, at " << since;
      ++glanced;
    }
    if (since > 4.6 && since < 6.1) {
      ASSERT_FALSE(defended) << "in the attack, at " << since;
      ASSERT_EQ(Picture(), "Attack");
      ++landed;
    }
    if (expected < 3) {
      p->_hp = 9;  // keep it alive: the defeat is not under test here
      expected = 9;
    }
    TickFor(0.125);
  }
  EXPECT_GT(landed, 10);
  EXPECT_GT(glanced, 50);
}

// A body already past the end of a phase skips it: taller than the reach goes straight into
// the retract, already rest-height retracts at once to the reset.
struct BodyStartCase {
  const char* name;
  float height;  // the body's height when the reach begins
  bool reaches;  // the hands go down first
};

class PigeonBodyStart : public PigeonCycleTest, public ::testing::WithParamInterface<BodyStartCase> {};

TEST_P(PigeonBodyStart, TheReachAndTheRetractTestTheHeightBeforeEveryStep) {
  const BodyStartCase c = GetParam();
  Spawn();
  Enter();
  Activate();
  Body().size.y = c.height;
  const Cycle cycle = Watch();
  if (c.reaches) {
    EXPECT_GE(cycle.tallest, 4.4f);
    EXPECT_LT(cycle.lowestHand, 2 - 3.5f);
  } else {
    EXPECT_FLOAT_EQ(cycle.tallest, c.height) << "no reach step";
    EXPECT_FLOAT_EQ(cycle.lowestHand, 2) << "the hands never went down";
  }
  EXPECT_EQ(Body().size, BossPigeon::kRestBody);
  EXPECT_EQ(Hand("leftHand").offset, BossPigeon::kRestHand);
}

INSTANTIATE_TEST_SUITE_P(Heights, PigeonBodyStart,
                         ::testing::Values(BodyStartCase{"short", 0.2f, true},
                                           BodyStartCase{"rest", 0.5f, true},
                                           BodyStartCase{"at_reach", 4.4f, false},
                                           BodyStartCase{"past_reach", 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The reach and the entry run on frame time, the windows on real time.
class PigeonTimeScale : public PigeonCycleTest, public ::testing::WithParamInterface<float> {};

TEST_P(PigeonTimeScale, ScalesTheMovesButNotTheWaits) {
  const float scale = GetParam();
  Time::SetScale(scale);
  BossPigeon* p = Spawn();
  Tick();
  const double start = Now() - kDt;
  TickUntil([&] { return p->OffsetY() == BossPigeon::kHoverY; });
  EXPECT_NEAR(Now() - start, 0.4 / scale, 2 * kDt);
  Tick();
  Activate();
  const Cycle c = Watch();
  EXPECT_NEAR(c.warning - c.defence, 4.0, kTol);
  EXPECT_NEAR(c.attack - c.warning, 0.5, kTol);
  EXPECT_NEAR(c.reachStart - c.attack, 0.7, kTol);
  EXPECT_NEAR(c.reachEnd - c.reachStart, 0.39 / scale, 2 * kDt);
  EXPECT_NEAR(c.rest - c.reachEnd, 0.39 / scale, 2 * kDt);
  EXPECT_NEAR(c.next - c.rest, 0.25, kTol);
}

INSTANTIATE_TEST_SUITE_P(Scales, PigeonTimeScale, ::testing::Values(1.0f, 1.25f, 0.5f),
                         [](const auto& info) { return "x" + std::to_string(int(info.param * 100)); });

// --- frozen game ---------------------------------------------------------------------------

class PigeonFrozen : public PigeonCycleTest, public ::testing::WithParamInterface<FreezeCase> {};

// Frozen, the cycle walks through its windows on real time but the entry, the reach and the
// retract stand still; thawed, they carry on from where they stood.
TEST_P(PigeonFrozen, TheWindowsRunOnButTheReachStandsStill) {
  const FreezeCase& c = GetParam();
  BossPigeon* p = Spawn();
  Tick();
  const float entry = p->OffsetY();
  main->pause = c.pause;
  Time::SetScale(c.timeScale);
  TickFor(2);
  EXPECT_FLOAT_EQ(p->OffsetY(), entry) << "the entry stands still";
  main->pause = 1;
  Time::SetScale(1);
  Enter();

  main->pause = c.pause;
  Time::SetScale(c.timeScale);
  const double t0 = Activate();
  TickUntil([&] { return Heard(audio->pigeonTent) > 0; });
  EXPECT_NEAR(Now() - t0, 4.5, kTol) << "defence and warning on real time";
  EXPECT_FALSE(p->isDefence);
  TickFor(10);
  EXPECT_FLOAT_EQ(Body().size.y, 0.5f) << "no reach while frozen";
  EXPECT_EQ(Hand("leftHand").offset, BossPigeon::kRestHand);
  EXPECT_EQ(Heard(audio->owlIdle), 1) << "the cycle waits in its reach";

  // Thaw in the middle of the reach, freeze again: it holds that height.
  main->pause = 1;
  Time::SetScale(1);
  TickUntil([&] { return Body().size.y > 2; });
  const float height = Body().size.y;
  const float hand = Hand("rightHand").offset.y;
  main->pause = c.pause;
  Time::SetScale(c.timeScale);
  TickFor(3);
  EXPECT_FLOAT_EQ(Body().size.y, height);
  EXPECT_FLOAT_EQ(Hand("rightHand").offset.y, hand);
  main->pause = 1;
  Time::SetScale(1);
  TickUntil([&] { return Heard(audio->owlIdle) == 2; });
  EXPECT_EQ(Body().size, BossPigeon::kRestBody);
}

INSTANTIATE_TEST_SUITE_P(Freezes, PigeonFrozen, ::testing::ValuesIn(kFreezeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the hands and the defeat --------------------------------------------------------------

// The hands rest by the walls above the gelmo and reach down to its height: at rest they pass
// it by, in the reach the one on its wall strikes it. The talons follow their areas.
TEST_F(PigeonCycleTest, TheReachingHandOnTheGelmosWallStrikesIt) {
  gelmoBox->SetEnabled(true);
  gelmoBox->size = {0.5f, 0.5f};
  Spawn();
  Enter();
  Activate();
  TickFor(1);
  const int power = player->AdditionPower();
  EXPECT_EQ(Heard(audio->gelmoDamage), 0) << "the resting hands are above the gelmo";
  TickUntil([&] { return Heard(audio->gelmoDamage) > 0; });
  EXPECT_LT(player->AdditionPower(), power);
  EXPECT_GT(Body().size.y, 2.5f) << "struck by the reach, well down the shaft";
  for (const char* name : {"leftHand", "rightHand"}) {
    EXPECT_FLOAT_EQ(Talon(name).y, Hand(name).offset.y) << name;
    EXPECT_FLOAT_EQ(Talon(name).x, Hand(name).offset.x) << name;
  }
}

TEST_F(PigeonCycleTest, BeatenDuringAnAttackItUnlocksItsSkinAndItsCycleEndsWithIt) {
  BossPigeon* p = Spawn();
  Enter();
  Activate();
  TickUntil([&] { return !p->isDefence; });
  p->SetHP(0);
  Tick();
  EXPECT_FALSE(pigeonObject.alive());
  EXPECT_EQ(store.GetInt("skin_12"), 1);
  EXPECT_EQ(Heard(audio->pigeonDeath), 1);
  EXPECT_EQ(game->GameState(), 1);
  TickFor(10);
  EXPECT_EQ(Heard(audio->owlIdle), 1) << "no further cycle";
  EXPECT_EQ(Heard(audio->pigeonTent), 1);
}

// --- the shipped pigeon --------------------------------------------------------------------

class ShippedPigeonTest : public SceneTest {};

TEST_F(ShippedPigeonTest, IsABossPigeonWhosePictureShowsItsShieldAndItsAttacks) {
  StartRun();
  ASSERT_EQ(Scenes::currentIndex(), kRunScene);
  NoDeathMode::SetEnabled(true);
  MainController::instance->GameController()->CreatePigeon();
  SceneObject* o = FindTagged("Boss");
  ASSERT_NE(o, nullptr);
  BossPigeon* p = o->Find<BossPigeon>();
  ASSERT_NE(p, nullptr);
  Frames(60);
  EXPECT_EQ(p->maxHP, 8);
  EXPECT_FLOAT_EQ(p->OffsetY(), 4);
  ASSERT_NE(p->leftBox.get(), nullptr);
  ASSERT_NE(p->rightBox.get(), nullptr);
  EXPECT_EQ(&p->leftBox->owner(), o->FindChild("leftHand"));
  EXPECT_EQ(p->Body(), o->Find<TriggerBox>());
  Animator* picture = o->FindInChildren<Animator>();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->StateName(), "Idle");
  EXPECT_NEAR(o->transform().position.x, Camera::Current()->transform().position.x, 1e-4);

  p->SetHP(4);
  Frames(2);
  EXPECT_EQ(picture->StateName(), "Defence");
  EXPECT_TRUE(p->isDefence);
  Frames(60 * 5);
  EXPECT_EQ(picture->StateName(), "Attack");
  EXPECT_FALSE(p->isDefence);
  Frames(60 * 2);
  EXPECT_EQ(picture->StateName(), "Defence") << "the attack plays once, back behind the shield";
  EXPECT_TRUE(p->isDefence);
}

}  // namespace
}  // namespace gelmo::testing
