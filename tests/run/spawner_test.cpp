/*
 * Checks the enemy spawner: when a slot becomes ready, which enemy it makes, on which side, and
 * how passes are timed. Most tests keep the run start off and call SpawnPass themselves. A pass
 * visits the slots, spawns from those whose delay is 0 and whose chance succeeds, then lowers the
 * delays by one, also when nothing was spawned. The last group lets the real routine run and
 * watches its timing through the delays and the number of copies. InitDelays must come before
 * counting passes, because the expected numbers rest on its first delays.
 */
#include <gtest/gtest.h>

#include <map>

#include "run/run_fixture.hpp"

namespace gelmo::testing {
namespace {

class SpawnerTest : public GameTest {
 protected:
  // The world controller's run start does not run: the test drives passes itself.
  void SetUp() override {
    GameTest::SetUp();
    build1 = [this] { s = RunScene::Build(false); };
    app->LoadNow(1);
    s.game->InitDelays();
  }
  // Runs passes until one spawns something, returns the number of passes it took.
  int PassesUntilSpawn(int limit = 50) {
    // Counts tagged objects instead of trusting SpawnPass's result, which can be false although
    // slot 0 placed a copy. Passes are numbered from 1, and -1 means the limit was reached.
    for (int pass = 1; pass <= limit; ++pass) {
      int before = int(World::Current().CountTagged("Enemy") + World::Current().CountTagged("Boss"));
      s.game->SpawnPass();
      int after = int(World::Current().CountTagged("Enemy") + World::Current().CountTagged("Boss"));
      if (after > before) return pass;
    }
    return -1;
  }
  RunScene s;
};

TEST_F(SpawnerTest, FirstDelaysCountPassesAndStopAtZero) {
  EXPECT_EQ(s.game->Delays(), (std::map<int, int>{{0, 2}, {1, 5}, {2, 4}, {3, 2}, {4, 7}, {5, 7}}));
  for (int i = 0; i < 5; ++i) s.game->DecreaseDelays();
  // Five steps take 7 down to 2, while 2, 4 and 5 stop at 0 and never go negative.
  EXPECT_EQ(s.game->Delays(), (std::map<int, int>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 2}, {5, 2}}));
}

TEST_F(SpawnerTest, SlotZeroLetsThePassGoOnAndTheNextSpawnEndsIt) {
  s.game->_objectsChances = {1, 1, 1, 1, 1, 1};
  s.game->_objectsDelays = {9, 9, 9, 9, 9, 9};
  // A pass looks at the delays before lowering them. Slot 0 starts at 2, so the passes see 2, 1
  // and then 0, and the third one spawns.
  EXPECT_FALSE(s.game->SpawnPass());
  EXPECT_FALSE(s.game->SpawnPass());
  // Third pass: slots 0 and 3 are ready (both started at 2); slot 0 spawns and the pass goes
  // on, slot 3 spawns and ends it.
  EXPECT_TRUE(s.game->SpawnPass());
  EXPECT_EQ(CountNamed(EnemyName(0)), 1);
  EXPECT_EQ(CountNamed(EnemyName(3)), 1);
  EXPECT_EQ(World::Current().CountTagged("Enemy"), 2u);
  // Both took their reset delay, already lowered once by the same pass.
  EXPECT_EQ(s.game->Delays().at(0), 8);
  EXPECT_EQ(s.game->Delays().at(3), 8);
  // Slot 1 is visited before slot 2 but becomes ready later, so pass 5 spawns slot 2 alone.
  EXPECT_FALSE(s.game->SpawnPass());
  EXPECT_TRUE(s.game->SpawnPass());
  EXPECT_EQ(CountNamed(EnemyName(2)), 1);
  // Pass 6: slot 1 is ready and spawns; slots 4 and 5 wait behind it.
  EXPECT_TRUE(s.game->SpawnPass());
  EXPECT_EQ(CountNamed(EnemyName(1)), 1);
  EXPECT_EQ(CountNamed(EnemyName(4)), 0);
}

TEST_F(SpawnerTest, AResetDelayOfDIsReadyAgainDPassesLater) {
  for (int d : {1, 2, 3}) {
    s.game->InitDelays();
    s.game->_objectsChances = {1, 0, 0, 0, 0, 0};
    s.game->_objectsDelays = {d, 0, 0, 0, 0, 0};
    EXPECT_EQ(PassesUntilSpawn(), 3) << "slot 0 starts at 2";
    // The spawning pass sets the delay to d and lowers it to d - 1 at once, so it reads 0 again d
    // passes later. With d = 1 the slot is ready in the very next pass.
    EXPECT_EQ(PassesUntilSpawn(), d) << "reset delay " << d;
    EXPECT_EQ(PassesUntilSpawn(), d) << "reset delay " << d;
  }
}

TEST_F(SpawnerTest, ChanceOneFiresWheneverReadyAndChanceZeroPracticallyNever) {
  s.game->_objectsChances = {0, 0, 0, 0, 0, 0};
  for (int pass = 0; pass < 2000; ++pass) s.game->SpawnPass();
  EXPECT_EQ(World::Current().CountTagged("Enemy"), 0u);
  EXPECT_EQ(s.game->Delays().at(0), 0) << "a ready slot that fails its chance stays ready";

  s.game->_objectsChances = {1, 0, 0, 0, 0, 0};
  s.game->_objectsDelays = {1, 1, 1, 1, 1, 1};
  // Slot 0 is already at 0 from the passes above, and a reset delay of 1 is lowered to 0 in the
  // same pass, so no pass is skipped.
  for (int pass = 0; pass < 20; ++pass) EXPECT_TRUE(s.game->SpawnPass());
  EXPECT_EQ(CountNamed(EnemyName(0)), 20);
}

TEST_F(SpawnerTest, AHalfChanceFiresAboutHalfOfTheReadyPasses) {
  s.game->_objectsChances = {0.5f, 0, 0, 0, 0, 0};
  s.game->_objectsDelays = {1, 1, 1, 1, 1, 1};
  // Takes slot 0 from 2 to 0, so that all 2000 passes below are ready ones.
  for (int i = 0; i < 2; ++i) s.game->DecreaseDelays();
  for (int pass = 0; pass < 2000; ++pass) s.game->SpawnPass();
  const int spawned = CountNamed(EnemyName(0));
  // 1000 are expected with a standard deviation of about 22, so a margin of 100 is over four
  // deviations wide.
  EXPECT_GT(spawned, 900);
  EXPECT_LT(spawned, 1100);
}

TEST_F(SpawnerTest, EachSettingPicksItsVariantOfEverySlot) {
  // Rows are slots and columns are settings: slot 1 makes type 1, 8 or 9 in settings 0, 1 and 2.
  const int types[6][3] = {{0, 0, 0}, {1, 8, 9}, {2, 11, 12}, {3, 3, 16}, {4, 4, 14}, {5, 5, 15}};
  for (int setting = 0; setting < 3; ++setting) {
    for (int slot = 0; slot < 6; ++slot) {
      s.game->SetGameState(setting);
      s.game->InitDelays();
      s.game->_objectsChances = {0, 0, 0, 0, 0, 0};
      s.game->_objectsChances[size_t(slot)] = 1;
      const std::string name = EnemyName(types[slot][setting]);
      // Names are matched by containment. The underscore that ends "Enemy1_" keeps it from
      // matching "Enemy11_" as well.
      const int before = CountNamed(name);
      // The longest first delay is 7, so the slot fires by pass 8, well inside the limit of 50.
      ASSERT_GT(PassesUntilSpawn(), 0);
      EXPECT_EQ(CountNamed(name), before + 1) << "setting " << setting << " slot " << slot;
    }
  }
}

TEST_F(SpawnerTest, NothingIsSpawnedWhileTheOwlLivesButDelaysKeepCounting) {
  s.game->CreateOwl();
  ASSERT_TRUE(s.game->IsOwlAlive());
  s.game->_objectsChances = {1, 1, 1, 1, 1, 1};
  for (int pass = 0; pass < 10; ++pass) EXPECT_FALSE(s.game->SpawnPass());
  EXPECT_EQ(World::Current().CountTagged("Enemy"), 0u);
  // Ten passes are enough to bring the longest first delay, 7, down to 0.
  for (auto [slot, delay] : s.game->Delays()) EXPECT_EQ(delay, 0) << "slot " << slot;
}

TEST_F(SpawnerTest, RandomSidesStayBalanced) {
  // Side balance: from 0 the side is surely right, from 3 surely left; the balance is always
  // 1 + rights - lefts, and no more than three random spawns in a row share a side.
  int rights = 0, lefts = 0, run = 0, lastSide = 0;
  bool sawLeftFromOne = false;
  for (int i = 0; i < 400; ++i) {
    // The balance starts at 1; a right spawn adds one and a left spawn takes one away, which keeps
    // it from 0 to 3.
    const int before = s.game->CurrentChance();
    const int side = s.game->GetRandomOffset();
    ASSERT_TRUE(side == -1 || side == 1);
    if (before == 0) {
      EXPECT_EQ(side, 1);
    }
    if (before == 3) {
      EXPECT_EQ(side, -1);
    }
    if (before == 1 && side == -1 && !sawLeftFromOne) {
      sawLeftFromOne = true;
      EXPECT_EQ(s.game->CurrentChance(), 0);
      EXPECT_EQ(s.game->GetRandomOffset(), 1) << "a left spawn from 1 forces the next one right";
      // The check above drew a second side, so both draws are counted here. They cancel out in the
      // balance, and the streak restarts with that right spawn.
      ++lefts, ++rights;
      run = 1, lastSide = 1;
      continue;
    }
    (side == 1 ? rights : lefts)++;
    run = side == lastSide ? run + 1 : 1;
    lastSide = side;
    // The longest streak goes from one end to the other: three rights take the balance from 0 to
    // 3, where a left must follow.
    EXPECT_LE(run, 3);
    EXPECT_EQ(s.game->CurrentChance(), 1 + rights - lefts);
  }
  EXPECT_TRUE(sawLeftFromOne);
  // The balance stays within 0 to 3, so the two counts differ by at most 2 and each comes near
  // 200. The limit is deliberately loose.
  EXPECT_GT(lefts, 100);
  EXPECT_GT(rights, 100);
}

TEST_F(SpawnerTest, ACopyIsPlacedAboveTheCameraOnItsSideAndMirroredOnTheLeft) {
  s.cameraObject->transform().position.y = 42;
  for (int side : {-1, 1}) {
    ASSERT_TRUE(s.game->CreateEnemy(2, side));
    // The last match must be the newest copy, so this relies on ForEachObject visiting objects in
    // the order they were created.
    SceneObject* copy = Named(EnemyName(2)).back();
    EXPECT_EQ(copy->parent(), s.world);
    // The template's scale is {2, 3, 1}: the copy takes the sign of its side in x, keeps y, and
    // gets 0 in z.
    EXPECT_EQ(copy->transform().scale, (Vector3{2.0f * float(side), 3, 0}));
    EXPECT_EQ(copy->transform().position,
              (Vector3{RunScene::kOffsetX * float(side), 42 + RunScene::kOffsetY, 1}));
    EXPECT_EQ(copy->Find<DynamicObject>()->IsRight(), side == 1);
  }
  EXPECT_EQ(s.game->CurrentChance(), 1) << "a fixed side leaves the balance alone";
}

TEST_F(SpawnerTest, TheSquirrelsWallRefusesSpawnsOnItsSide) {
  s.game->CreateSquirrel();
  ASSERT_TRUE(s.game->IsSquirrelAlive());
  BossSquirrel* squirrel = FindTagged("Boss")->Find<BossSquirrel>();
  for (bool right : {true, false}) {
    squirrel->right = right;
    const int refused = right ? 1 : -1;
    const size_t before = World::Current().CountTagged("Enemy");
    EXPECT_FALSE(s.game->CreateEnemy(1, refused));
    EXPECT_TRUE(s.game->CreateEnemy(1, -refused));
    EXPECT_EQ(World::Current().CountTagged("Enemy"), before + 1);
    // Random sides: every one on the squirrel's side is refused, and the balance still moves.
    for (int i = 0; i < 50; ++i) {
      const int chance = s.game->CurrentChance();
      const size_t count = World::Current().CountTagged("Enemy");
      // Side 0 asks for a random side, which moves the balance; 1 and -1 fix the side and leave it
      // alone.
      const bool placed = s.game->CreateEnemy(1, 0);
      // A refused spawn leaves no copy to inspect, so the drawn side is read from the balance: up
      // one is right, down one is left.
      const int side = s.game->CurrentChance() - chance;
      EXPECT_EQ(placed, side != refused);
      EXPECT_EQ(World::Current().CountTagged("Enemy"), count + (placed ? 1 : 0));
      if (placed) {
        EXPECT_EQ(Named(EnemyName(1)).back()->Find<DynamicObject>()->IsRight(), side == 1);
      }
    }
  }
}

TEST_F(SpawnerTest, APassReportsTheLastSpawnEvenWhenSlotZeroWasPlaced) {
  s.game->CreateSquirrel();
  FindTagged("Boss")->Find<BossSquirrel>()->right = true;
  s.game->_objectsChances = {1, 0, 0, 1, 0, 0};
  s.game->_objectsDelays = {1, 1, 1, 1, 1, 1};
  // Slots 0 and 3 both start at 2, so two passes bring them to 0 together.
  s.game->SpawnPass();
  s.game->SpawnPass();
  // From here slots 0 and 3 fire in every pass; the result follows slot 3's placement only.
  int slot0Placed = 0, refusedAfterSlot0 = 0;
  for (int pass = 0; pass < 60; ++pass) {
    const int zeros = CountNamed(EnemyName(0)), threes = CountNamed(EnemyName(3));
    const bool result = s.game->SpawnPass();
    const bool zeroPlaced = CountNamed(EnemyName(0)) > zeros;
    const bool threePlaced = CountNamed(EnemyName(3)) > threes;
    EXPECT_EQ(result, threePlaced);
    slot0Placed += zeroPlaced;
    refusedAfterSlot0 += zeroPlaced && !threePlaced;
    // The reset delay of 1 is taken and lowered to 0 in the same pass, placed or refused, so slot
    // 3 fires again next time.
    EXPECT_EQ(s.game->Delays().at(3), 0) << "a refused slot still takes its delay";
  }
  // Without at least one pass where slot 0 was placed and slot 3 refused, the loop would not have
  // tested the difference.
  EXPECT_GT(refusedAfterSlot0, 0) << "the seed should produce the case";
  EXPECT_GT(slot0Placed, 0);
}

class SpawnerRoutineTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    build1 = [this] {
      s = RunScene::Build(true);
      // Set inside the build, so the values are in place before the routine's first pass at 3 s.
      s.game->_objectsChances = {1, 0, 0, 0, 0, 0};
      s.game->_objectsDelays = {1, 1, 1, 1, 1, 1};
    };
    app->LoadNow(1);
  }
  int Spawned() const { return CountNamed(EnemyName(0)); }
  RunScene s;
};

TEST_F(SpawnerRoutineTest, PassesWaitATenthWithoutASpawnAndASecondAfterOne) {
  // Frames of 1/64 s: pass 1 at 3.0 s, then passes ~0.11 s apart until slot 0 (ready at pass
  // 3) fires, then one pass a second.
  RunFor(2.95);
  EXPECT_EQ(s.game->Delays().at(0), 2) << "nothing runs in the first 3 s";
  RunFor(0.1);  // 3.05
  EXPECT_EQ(s.game->Delays().at(0), 1);
  EXPECT_EQ(Spawned(), 0);
  RunFor(0.25);  // 3.3
  // The passes near 3.0, 3.11 and 3.22 s see slot 0's delay at 2, 1 and 0, so the third one
  // spawns.
  EXPECT_EQ(Spawned(), 1);
  RunFor(0.8);  // 4.1
  EXPECT_EQ(Spawned(), 1);
  RunFor(0.3);  // 4.4
  EXPECT_EQ(Spawned(), 2);
  RunFor(2.0);  // 6.4
  // After the spawn near 4.2 s, two more follow at about 5.2 and 6.3 s.
  EXPECT_EQ(Spawned(), 4);
}

TEST_F(SpawnerRoutineTest, SpawningRunsOnRealTimeWhateverTheTimeScale) {
  // At this scale 6.4 real seconds are only 0.064 s of game time, too short for even the first
  // wait. The count must equal the one reached after 6.4 s at normal speed.
  Time::SetScale(0.01f);
  RunFor(6.4);
  EXPECT_EQ(Spawned(), 4);
}

TEST_F(SpawnerRoutineTest, NoPassRunsWhileTheTutorialIsActiveOrThePauseIsNotExactlyOne) {
  struct Case {
    bool tutorial;
    // 0.999 still stops the spawner, although the game timer already counts at a pause of 0.001.
    float pause;
  } cases[] = {{true, 1}, {false, 0}, {false, 0.5f}, {false, 0.999f}};
  for (const Case& c : cases) {
    s.game->InitDelays();
    TutorialController::isActive = c.tutorial;
    s.main->pause = c.pause;
    RunFor(5);
    // Slot 4 starts at 7, so a single pass would already show here as 6. The 5 s run also outlasts
    // the opening wait of 3 s.
    EXPECT_EQ(s.game->Delays().at(4), 7) << "delays do not count down";
    EXPECT_EQ(Spawned(), 0);
  }
  // Back to play: passes resume within a second (the waits were 1 s each).
  TutorialController::isActive = false;
  s.main->pause = 1;
  RunFor(1.0);
  EXPECT_LT(s.game->Delays().at(4), 7);
}

}  // namespace
}  // namespace gelmo::testing
