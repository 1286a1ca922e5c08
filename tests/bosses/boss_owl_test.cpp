// The owl on the headless app, frame by frame: a real world controller places it and its
// hazards, and every hazard the owl asks for is logged with its type, wall and real time, so
// the patterns, their rhythm and the pauses of the swoops can be read back from the log.
#include "bosses/boss_owl.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "boss_fixture.hpp"
#include "scenes/scenes_fixture.hpp"
#include "stage/no_death_mode.hpp"

namespace gelmo::testing {
namespace {

constexpr float kNo = -1;
// Where the entry is after its first frame: one step when it starts, one at the frame's end.
constexpr float kFirstFrameY = float(6 - 2 * 5 * kDt);

// The owl's five spawn patterns, one step per pass: the enemy type spawned on the right wall and
// on the left wall (kNo: nothing there this step). The test checks the owl plays them in order.
// clang-format off
const std::vector<std::vector<Vector2>> kPatterns = {
    {{1, kNo}, {kNo, kNo}, {kNo, 1}, {kNo, kNo}, {1, kNo}, {kNo, kNo}, {kNo, 1}, {kNo, kNo}, {0, 0}, {kNo, kNo},
     {kNo, kNo}, {3, 3}},
    {{1, kNo}, {kNo, kNo}, {kNo, 2}, {kNo, kNo}, {1, 0}, {kNo, kNo}, {kNo, 2}, {kNo, kNo}, {1, kNo}},
    {{1, kNo}, {kNo, kNo}, {kNo, kNo}, {kNo, 5}, {kNo, kNo}, {2, kNo}, {kNo, kNo}, {0, 0}, {kNo, kNo}, {1, 1},
     {kNo, kNo}, {kNo, kNo}, {6, kNo}},
    {{2, 1}, {kNo, kNo}, {0, kNo}, {kNo, kNo}, {kNo, kNo}, {3, kNo}, {kNo, kNo}, {2, 1}, {kNo, kNo}, {kNo, kNo},
     {3, kNo}, {kNo, kNo}, {kNo, 2}},
    {{6, kNo}, {kNo, kNo}, {kNo, 1}, {kNo, kNo}, {1, 0}, {kNo, kNo}, {kNo, kNo}, {1, 3}, {kNo, kNo}, {1, 0},
     {kNo, kNo}, {kNo, kNo}, {5, 3}},
};
// clang-format on

struct Spawn {
  int type;
  bool right;
  double at;  // real time
};

class OwlTest : public BossTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    audio->owlIdle = Clip("owl_idle");
    audio->owlAttack = Clip("owl_attack");
    audio->owlFall = Clip("owl_fall");
    game->_world = world;
    for (int type = 0; type < GameController::kEnemyTypeCount; ++type) {
      if (type == GameController::kOwlType) {
        game->_objects.push_back(OwlTemplate());
        continue;
      }
      SceneObject* t = CreateTemplate(EnemyName(type));
      t->SetTag("Enemy");
      DynamicObject* d = t->Add<DynamicObject>();
      d->SetOffsetX(2.06f);
      d->SetOffsetY(7);
      game->_objects.push_back(t);
    }
    audio->BossTheme();
    // Out of the owl's way unless a test brings it in: its touch would end the run.
    gelmoBox->SetEnabled(false);
  }

  // Like the shipped owl: body, box and hit points on the root, the animator on a child
  // picture. The picture starts in a state of its own so that the first "Idle" shows.
  SceneObject* OwlTemplate() {
    SceneObject* t = CreateTemplate("BossOwl");
    t->SetTag("Boss");
    t->transform().scale = {2, 2, 1};
    BossOwl* owl = t->Add<BossOwl>();
    owl->_hp = 5;
    owl->SetOffsetY(6);
    t->Add<TriggerBox>()->size = {0.6f, 0.5f};
    SceneObject* picture = CreateTemplate("BossOwlPicture");
    picture->transform().SetParent(&t->transform());
    picture->Add<SpriteView>();
    Animator* a = picture->Add<Animator>();
    a->AddState("Arriving", {"Arriving", {}, 12, true});
    for (const char* s : {"Idle", "Attack"}) a->AddTransition(-1, s, a->AddState(s, {s, {}, 12, true}));
    return t;
  }

  // Places an owl the way the score counter's boss request does, on a fixed side.
  BossOwl* SpawnOwl(int side = 1) {
    EXPECT_TRUE(game->CreateEnemy(GameController::kOwlType, side));
    SceneObject* o = FindTagged("Boss");
    owlObject = o;
    return o->Find<BossOwl>();
  }
  BossOwl* Owl() const {
    SceneObject* o = owlObject.get();
    return o ? o->Find<BossOwl>() : nullptr;
  }
  Animator* Picture() const { return owlObject->FindInChildren<Animator>(); }
  Vector3 CameraAt() const { return Camera::Current()->transform().position; }

  // One frame, then the log of the hazards that appeared in it.
  void Tick() override {
    app->Frame(kDt);
    World::Current().ForEachObject([&](SceneObject& o) {
      if (o.isTemplate() || o.name().rfind("Enemy", 0) != 0 || !seen.insert(o.serial()).second) return;
      spawns.push_back(
          {std::stoi(o.name().substr(5)), o.Find<DynamicObject>()->IsRight(), Time::realTimeAsDouble()});
    });
  }
  // Ticks through the entry; returns the real time at which the owl settled.
  double Enter() {
    TickUntil([&] { return Heard(audio->owlIdle) > 0; });
    return Time::realTimeAsDouble();
  }
  size_t SpawnsSince(double t) const {
    size_t n = 0;
    for (const Spawn& s : spawns) n += s.at > t;
    return n;
  }

  Ref<SceneObject> owlObject;
  std::set<uint64_t> seen;
  std::vector<Spawn> spawns;
};

// --- entry and placement ------------------------------------------------------------------

TEST_F(OwlTest, EntersFromSixAboveTheCameraDownToFourThenIdlesAndStartsSpawning) {
  BossOwl* owl = SpawnOwl(-1);
  Tick();
  EXPECT_FLOAT_EQ(owl->OffsetX(), 0);
  EXPECT_NEAR(owl->OffsetY(), kFirstFrameY, 1e-5);
  EXPECT_NEAR(owl->transform().position.y, CameraAt().y + 6 - 5 * kDt, 1e-5)
      << "placed after the entry's first step";
  EXPECT_EQ(Picture()->StateName(), "Arriving");
  const double arrived = Time::realTimeAsDouble() - kDt;
  while (Heard(audio->owlIdle) == 0 && Time::realTimeAsDouble() < arrived + 2) {
    EXPECT_TRUE(spawns.empty()) << "nothing spawns during the entry";
    Tick();
  }
  // 2 units at 5 a second.
  EXPECT_NEAR(Time::realTimeAsDouble() - arrived, 0.4, 2 * kDt);
  EXPECT_FLOAT_EQ(owl->OffsetY(), 4);
  EXPECT_FLOAT_EQ(owl->OffsetX(), 0);
  EXPECT_FALSE(spawns.empty()) << "the first pattern step comes with the end of the entry";
  Tick();
  EXPECT_EQ(Picture()->StateName(), "Idle");
  EXPECT_EQ(Heard(audio->owlIdle), 1);
  EXPECT_EQ(Heard(audio->owlAttack), 0);
  EXPECT_FALSE(owl->isAttack);
  EXPECT_LT(owl->transform().scale.x, 0) << "a left-side spawn stays mirrored";
}

TEST_F(OwlTest, HoldsItsPlaceRelativeToTheMovingCameraEveryFrame) {
  BossOwl* owl = SpawnOwl(-1);
  Transform& camera = Camera::Current()->transform();
  // Through the entry, the hover and a whole swoop, with the camera rising and drifting.
  // The routines move the offsets at the end of a frame, so a frame shows the offsets the
  // previous one left.
  Tick();
  for (int frame = 1; frame < 64 * 14; ++frame) {
    camera.position = {0.01f * float(frame % 7), 10 + 0.08f * float(frame), -10};
    const float x = owl->OffsetX(), y = owl->OffsetY();
    Tick();
    const Vector3 at = owl->transform().position;
    ASSERT_FLOAT_EQ(at.x, camera.position.x + x) << "frame " << frame;
    ASSERT_FLOAT_EQ(at.y, camera.position.y + y) << "frame " << frame;
    ASSERT_FLOAT_EQ(at.z, 0) << "ten in front of the camera";
  }
  EXPECT_GT(Heard(audio->owlAttack), 0) << "the run covered a swoop";
}

// --- the patterns -------------------------------------------------------------------------

class OwlPattern : public OwlTest, public ::testing::WithParamInterface<int> {};

// Every step of the pattern on its walls, 0.5 s apart, rests included; then the next pattern
// (drawn afresh) begins at its first step one second after the last one.
TEST_P(OwlPattern, SpawnsEachStepOnItsWallsHalfASecondApartThenANewPatternASecondLater) {
  const int p = GetParam();
  BossOwl* owl = SpawnOwl();
  Tick();
  owl->_currentPattern = p;  // drawn at OnStart; the first step is read when the entry ends
  const double t0 = Enter();
  const auto& steps = kPatterns[size_t(p)];
  const double last = t0 + 0.5 * double(steps.size() - 1);
  TickUntil([&] { return Time::realTimeAsDouble() >= last + 0.25; });
  ASSERT_FALSE(owl->isAttack) << "a pattern ends before the first swoop";
  EXPECT_EQ(owl->_currentEnemy, 0) << "the pattern is over";

  std::vector<Spawn> expected;
  for (size_t k = 0; k < steps.size(); ++k) {
    const double at = t0 + 0.5 * double(k);
    if (steps[k].x != kNo) expected.push_back({int(steps[k].x), true, at});
    if (steps[k].y != kNo) expected.push_back({int(steps[k].y), false, at});
  }
  ASSERT_EQ(spawns.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(spawns[i].type, expected[i].type) << "spawn " << i;
    EXPECT_EQ(spawns[i].right, expected[i].right) << "spawn " << i;
    EXPECT_NEAR(spawns[i].at, expected[i].at, 1.5 * kDt) << "spawn " << i;
  }
  // Mirrored to its wall like every copy the world controller places.
  for (SceneObject* o : Named("Enemy"))
    EXPECT_EQ(o->transform().position.x > 0, o->Find<DynamicObject>()->IsRight());

  const int next = owl->_currentPattern;
  const size_t before = spawns.size();
  TickUntil([&] { return spawns.size() > before; });
  EXPECT_NEAR(spawns[before].at - spawns[before - 1].at, 1.0, 1.5 * kDt);
  const Vector2 first = kPatterns[size_t(next)][0];
  EXPECT_EQ(spawns[before].type, int(first.x)) << "the next pattern starts at its first step";
  EXPECT_TRUE(spawns[before].right);
  EXPECT_EQ(owl->_currentEnemy, 1);
}

INSTANTIATE_TEST_SUITE_P(All, OwlPattern, ::testing::Range(0, 5));

TEST_F(OwlTest, TheFirstPatternIsDrawnAtRandomAndEveryPatternIsDrawnInTime) {
  std::set<int> firsts;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Random::Seed(seed);
    BossOwl* owl = SpawnOwl();
    Tick();
    ASSERT_GE(owl->_currentPattern, 0);
    ASSERT_LT(owl->_currentPattern, 5);
    EXPECT_EQ(owl->_currentEnemy, 0);
    firsts.insert(owl->_currentPattern);
    Destroy(&owl->owner());
    Tick();
  }
  EXPECT_EQ(firsts.size(), 5u);
}

// --- the swoops ---------------------------------------------------------------------------

struct Swoop {
  double start = 0;  // isAttack set
  double end = 0;    // isAttack cleared
  bool left = false;
  float lowest = 10;
  int fallSounds = 0;  // heard during the swoop
  size_t spawnsDuring = 0;
  int stepBefore = -1, stepAfter = -1;
};

TEST_F(OwlTest, SwoopsToAWallDivesAndReturnsOnASevenSecondRhythmWhileTheSpawningWaits) {
  Random::Seed(7);
  BossOwl* owl = SpawnOwl();
  const double entered = Enter();
  std::vector<Swoop> swoops;
  double attackCry = -1;
  while (swoops.size() < 8 || swoops.back().end == 0) {
    const int cries = Heard(audio->owlAttack);
    Tick();
    if (attackCry < 0 && Heard(audio->owlAttack) > cries) attackCry = Time::realTimeAsDouble();
    ASSERT_FALSE(owl->isDefence) << "every hit lands, also during a swoop";
    ASSERT_LE(std::fabs(owl->OffsetX()), 1.75f + 3 * kDt) << "at most one step past the wall";
    if (owl->isAttack && (swoops.empty() || swoops.back().end > 0)) {
      Swoop s;
      s.start = Time::realTimeAsDouble();
      s.stepBefore = owl->_currentEnemy;
      s.fallSounds = Heard(audio->owlFall);
      swoops.push_back(s);
    }
    if (swoops.empty() || swoops.back().end > 0) continue;
    Swoop& s = swoops.back();
    s.lowest = std::min(s.lowest, owl->OffsetY());
    if (owl->OffsetX() < 0) s.left = true;
    if (owl->OffsetY() < 3.5f) {
      EXPECT_EQ(std::fabs(owl->OffsetX()), 1.75f) << "the dive runs along the wall";
      EXPECT_EQ(Picture()->StateName(), "Attack");
    }
    if (!owl->isAttack) {
      s.end = Time::realTimeAsDouble();
      s.fallSounds = Heard(audio->owlFall) - s.fallSounds;
      s.spawnsDuring = SpawnsSince(s.start);
      s.stepAfter = owl->_currentEnemy;
      EXPECT_FLOAT_EQ(owl->OffsetY(), 4);
      EXPECT_FLOAT_EQ(owl->OffsetX(), 0);
      Tick();
      EXPECT_EQ(Picture()->StateName(), "Idle");
    }
  }
  // The first cry 7 s after the entry, the first swoop half a second later.
  EXPECT_NEAR(attackCry - entered, 7.0, 1.5 * kDt);
  EXPECT_NEAR(swoops[0].start - entered, 7.5, 1.5 * kDt);
  int lefts = 0;
  for (size_t i = 0; i < swoops.size(); ++i) {
    const Swoop& s = swoops[i];
    SCOPED_TRACE("swoop " + std::to_string(i) + (s.left ? " left" : " right"));
    lefts += s.left;
    // 0.58 s to the wall, 1 s of dive, 3 s away, 0.4 s back.
    EXPECT_NEAR(s.end - s.start, 5.0, 0.1);
    EXPECT_LE(s.lowest, -6) << "down past the bottom of the view";
    EXPECT_GT(s.lowest, -6.2f) << "and no further than the last step took it";
    EXPECT_EQ(s.fallSounds, s.left ? 1 : 0) << "only the slide to the left wall makes the fall sound";
    EXPECT_EQ(s.spawnsDuring, 0u) << "the pattern waits";
    EXPECT_EQ(s.stepAfter, s.stepBefore) << "a swoop delays the pattern, it does not restart it";
    if (i > 0) {
      const double gap = s.start - swoops[i - 1].end;
      EXPECT_GE(gap, 7.5 - 1.5 * kDt);
      EXPECT_LE(gap, 8.0 + 1.5 * kDt);
    }
  }
  EXPECT_GT(lefts, 0);
  EXPECT_LT(lefts, int(swoops.size())) << "both walls";
  EXPECT_EQ(Heard(audio->owlAttack), int(swoops.size())) << "one cry per swoop";
  EXPECT_FALSE(spawns.empty());
}

// --- frozen game --------------------------------------------------------------------------

class OwlFrozen : public OwlTest, public ::testing::WithParamInterface<FreezeCase> {};

// Its waits run on real time, its moves on frame time x pause factor: frozen, the owl stands
// still but keeps placing hazards and keeps its swoop rhythm.
TEST_P(OwlFrozen, KeepsItsRhythmOnRealTimeButDoesNotMove) {
  const FreezeCase& c = GetParam();
  BossOwl* owl = SpawnOwl();
  Tick();
  main->pause = c.pause;
  Time::SetScale(c.timeScale);
  TickFor(2);
  EXPECT_NEAR(owl->OffsetY(), kFirstFrameY, 1e-5) << "the entry stands still";
  EXPECT_TRUE(spawns.empty());
  main->pause = 1;
  Time::SetScale(1);
  const double entered = Enter();

  main->pause = c.pause;
  Time::SetScale(c.timeScale);
  TickFor(5);
  EXPECT_GE(SpawnsSince(entered), 5u) << "the patterns go on, ten steps in five seconds";
  EXPECT_FALSE(owl->isAttack);
  TickUntil([&] { return owl->isAttack; });
  EXPECT_NEAR(Time::realTimeAsDouble() - entered, 7.5, 1.5 * kDt) << "the swoop rhythm goes on";
  const size_t before = spawns.size();
  TickFor(10);
  EXPECT_TRUE(owl->isAttack) << "a frozen swoop makes no progress";
  EXPECT_FLOAT_EQ(owl->OffsetX(), 0);
  EXPECT_FLOAT_EQ(owl->OffsetY(), 4);
  EXPECT_EQ(spawns.size(), before) << "and the patterns wait for it";

  const int step = owl->_currentEnemy;
  main->pause = 1;
  Time::SetScale(1);
  TickUntil([&] { return !owl->isAttack; });
  EXPECT_FLOAT_EQ(owl->OffsetY(), 4);
  Tick();
  EXPECT_NE(owl->_currentEnemy, step) << "the waiting step comes at once";
  TickFor(2);  // past a rest or two
  EXPECT_GT(spawns.size(), before) << "spawning resumes after the swoop";
}

INSTANTIATE_TEST_SUITE_P(Freezes, OwlFrozen, ::testing::ValuesIn(kFreezeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- defeat -------------------------------------------------------------------------------

// The gelmo's shots bring the owl down; the setting moves on, the owl's spawning stops with it
// and the regular spawner, idle while the owl lived, places hazards again.
TEST_F(OwlTest, ShotsBeatItAndTheRegularSpawnerTakesOver) {
  gelmoBox->SetEnabled(true);
  NoDeathMode::SetEnabled(true);
  game->InitDelays();
  game->_objectsChances = {1, 1, 1, 1, 1, 1};
  game->_objectsDelays = {1, 1, 1, 1, 1, 1};
  BossOwl* owl = SpawnOwl();
  owl->_hp = 3;
  player->attackPower = 1;
  Enter();
  for (int pass = 0; pass < 5; ++pass) EXPECT_FALSE(game->SpawnPass()) << "idle while the owl lives";
  int hp = owl->HP();
  while (owlObject.alive()) {
    ASSERT_LT(Time::realTimeAsDouble(), 120) << "the shots never reached the owl";
    if (player->cooldown == 0 && !player->_block) player->Shoot();
    Tick();
    if (owlObject.alive() && owl->HP() != hp) {
      EXPECT_EQ(owl->HP(), hp - 1) << "one strike per shot";
      hp = owl->HP();
    }
  }
  NoDeathMode::SetEnabled(false);
  EXPECT_EQ(hp, 1) << "two strikes left it at 1, the third beat it";
  EXPECT_EQ(store.GetInt("skin_4"), 1);
  EXPECT_EQ(game->GameState(), 1);
  EXPECT_EQ(audio->musicPlayer->clip, audio->gameLoop);
  EXPECT_FALSE(game->IsOwlAlive());

  const size_t owlSpawns = spawns.size();
  TickFor(3);
  EXPECT_EQ(spawns.size(), owlSpawns) << "the owl's patterns ended with it";
  EXPECT_TRUE(game->SpawnPass()) << "the regular spawner places hazards again";
}

TEST_F(OwlTest, BeatenInTheMiddleOfADiveItIsGoneAtTheEndOfThatFrame) {
  BossOwl* owl = SpawnOwl();
  Enter();
  TickUntil([&] { return owl->isAttack && owl->OffsetY() < 0; });
  const size_t before = spawns.size();
  owl->SetHP(0);
  EXPECT_TRUE(owlObject.alive()) << "until the end of the frame";
  Tick();
  EXPECT_FALSE(owlObject.alive());
  EXPECT_EQ(game->GameState(), 1);
  TickFor(10);
  EXPECT_EQ(spawns.size(), before);
  EXPECT_EQ(Heard(audio->owlAttack), 1) << "its swoop rhythm stopped with it";
}

// --- the shipped owl ----------------------------------------------------------------------

TEST_F(SceneTest, TheShippedOwlIsABossOwlThatEntersAndSpawnsItsPatterns) {
  StartRun();
  ASSERT_EQ(Scenes::currentIndex(), kRunScene);
  NoDeathMode::SetEnabled(true);
  MainController::instance->GameController()->CreateOwl();
  SceneObject* o = FindTagged("Boss");
  ASSERT_NE(o, nullptr);
  BossOwl* owl = o->Find<BossOwl>();
  ASSERT_NE(owl, nullptr);
  EXPECT_EQ(owl->HP(), 5);
  Frames(60);
  EXPECT_FLOAT_EQ(owl->OffsetY(), 4);
  Animator* picture = o->FindInChildren<Animator>();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->StateName(), "Idle");
  const Vector3 cam = Camera::Current()->transform().position;
  EXPECT_NEAR(o->transform().position.y, cam.y + 4, 0.2f) << "the camera rises between update and now";
  EXPECT_TRUE(MainController::instance->GameController()->IsOwlAlive());
}

}  // namespace
}  // namespace gelmo::testing
