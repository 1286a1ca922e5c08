/*
 * Drives GameController in a small run scene and checks the walls it lays, the setting it shows,
 * the bosses it creates and the timer that speeds the game up. The tests load scene 1 through a
 * builder they set just before, act on the controller, then look at the result by object name,
 * tag, sprite or time scale. Timer ticks come either from direct calls, which need no clock, or
 * from simulated time. The time scale, the start setting and the MainController instance are
 * static, so they are shared beyond a single scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/audio_controller.hpp"
#include "run/run_fixture.hpp"

namespace gelmo::testing {
namespace {

class GameControllerTest : public GameTest {
 protected:
  // The builder writes into a local through a reference, which works because LoadNow runs it
  // before returning. Loading scene 1 again needs a new builder, so go through this method each
  // time.
  RunScene LoadRun(bool startGame) {
    RunScene scene;
    build1 = [&] { scene = RunScene::Build(startGame); };
    app->LoadNow(1);
    return scene;
  }
};

TEST_F(GameControllerTest, RunStartLaysPairsAtSlotThreeThenSixWithTheSettingOfTheirTime) {
  RunScene s = LoadRun(true);
  Frames(1);
  EXPECT_EQ(s.game->GameState(), 0);
  EXPECT_EQ(s.background->sprite, RunScene::kBackgrounds[0]);
  auto left = Named("LeftWall0_"), right = Named("RightWall0_");
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(right.size(), 1u);
  // Slot 3 times a wall height of 10.24 puts the pair at y = 30.72. Both sides share this
  // position, so left and right are told apart by name.
  const Vector3 first{0, 3.0f * 10.24f, -1};
  EXPECT_EQ(left[0]->transform().position, first);
  EXPECT_EQ(right[0]->transform().position, first);
  EXPECT_EQ(left[0]->parent(), s.world);
  // The count is the next free slot, not the number of walls: laying the pair at slot 3 moves it
  // to 6, and the pair at 6 moves it to 9.
  EXPECT_EQ(s.game->WallCount(), 6u);

  // A setting change shows its background at once and reaches only the pairs laid after it.
  s.game->SetCity();
  EXPECT_EQ(s.background->sprite, RunScene::kBackgrounds[2]);
  s.game->CreateWalls();
  EXPECT_EQ(CountNamed("LeftWall0_"), 1);
  auto cityLeft = Named("LeftWall2_"), cityRight = Named("RightWall2_");
  ASSERT_EQ(cityLeft.size(), 1u);
  ASSERT_EQ(cityRight.size(), 1u);
  EXPECT_EQ(cityLeft[0]->transform().position, (Vector3{0, 6.0f * 10.24f, -1}));
  EXPECT_EQ(cityRight[0]->transform().position, (Vector3{0, 6.0f * 10.24f, -1}));
  EXPECT_EQ(s.game->WallCount(), 9u);
}

TEST_F(GameControllerTest, ARunStartedInALaterSettingHasTheBossesBeforeItBehindIt) {
  struct Case {
    int setting;
    const char* nextBoss;
  };
  for (const Case& c : {Case{1, "Squirrel"}, Case{2, "Pigeon"}}) {
    GameController::startSetting = c.setting;
    RunScene s = LoadRun(true);
    Frames(1);
    // The start setting is static and would carry over into later loads, so it goes back to 0 once
    // the run has started.
    GameController::startSetting = 0;
    EXPECT_EQ(s.game->GameState(), c.setting);
    EXPECT_EQ(s.background->sprite, RunScene::kBackgrounds[size_t(c.setting)]);
    EXPECT_EQ(CountNamed("LeftWall0_"), 0) << "the walls are the setting's from the first pair on";
    EXPECT_EQ(CountNamed("LeftWall" + std::to_string(c.setting) + "_"), 1);
    EXPECT_EQ(FindTagged("Boss"), nullptr) << "the beaten ones do not come back";
    // The start must leave the selection one below the setting: for setting 2 it is 1, so adding
    // one selects 2, the Pigeon.
    s.game->SetSelectBoss(s.game->SelectBoss() + 1);  // the score counter's default choice
    EXPECT_EQ(CountNamed(c.nextBoss), 1) << c.setting;
  }
}

TEST_F(GameControllerTest, RunStartPlaysTheRunThemeOnTheLiveAudioController) {
  SceneObject* audioObject = nullptr;
  build1 = [&] {
    audioObject = CreateObject("Audio");
    // The players and clips are assigned while the object is hidden, so they are in place before
    // the run starts and asks for its theme.
    audioObject->SetShown(false);
    auto* music = audioObject->Add<SoundPlayer>();
    auto* ambient = audioObject->Add<SoundPlayer>();
    auto* audio = audioObject->Add<AudioController>();
    audio->musicPlayer = music;
    audio->ambientSource = ambient;
    audio->gameLoop = 7;
    audio->bossFight = 8;
    audioObject->SetShown(true);
    RunScene::Build(true);
  };
  app->LoadNow(1);
  Frames(1);
  SoundPlayer* music = AudioController::Instance()->musicPlayer;
  EXPECT_EQ(music->clip, 7u);
  EXPECT_EQ(platform.audio.channel(music->channel()).plays, 1);
  // Spawning a boss switches to the boss theme.
  GameController* game = Camera::Current()->owner().Find<GameController>();
  game->CreateOwl();
  EXPECT_EQ(music->clip, 8u);
}

TEST_F(GameControllerTest, GameStateWrapsOnlyAboveTwo) {
  RunScene s = LoadRun(false);
  struct Case {
    int written, stored;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {7, 0}};
  // Anything above 2 is stored as 0 rather than as a remainder: 7 becomes 0, where a remainder by
  // three would give 1.
  for (const Case& c : cases) {
    s.game->SetGameState(c.written);
    EXPECT_EQ(s.game->GameState(), c.stored) << "written " << c.written;
    EXPECT_EQ(s.background->sprite, RunScene::kBackgrounds[c.stored]) << "written " << c.written;
  }
  // Three boss defeats bring the setting back to default.
  s.game->SetDefault();
  // The states written are 1, 2 and 3, and the 3 is stored as 0.
  for (int defeat = 0; defeat < 3; ++defeat) s.game->SetGameState(s.game->GameState() + 1);
  EXPECT_EQ(s.game->GameState(), 0);
}

TEST_F(GameControllerTest, SelectBossCreatesTheSelectedBossAndWrapsOnlyThree) {
  RunScene s = LoadRun(false);
  struct Case {
    int written, stored;
    const char* boss;  // null: nothing created
  } cases[] = {{0, 0, "Owl"},     {1, 1, "Squirrel"}, {2, 2, "Pigeon"}, {3, 0, "Owl"},
               {-1, -1, nullptr}, {4, 4, nullptr},    {5, 5, nullptr}};
  // Only 3 wraps to the Owl; -1, 4 and 5 are kept as written and create no boss.
  for (const Case& c : cases) {
    for (const char* name : {"Owl", "Squirrel", "Pigeon"})
      for (SceneObject* o : Named(name)) Destroy(o);
    // A frame passes so that the previous case's boss is gone before the count and the alive flags
    // are read.
    Frames(1);
    s.game->SetSelectBoss(c.written);
    EXPECT_EQ(s.game->SelectBoss(), c.stored) << "written " << c.written;
    EXPECT_EQ(s.game->IsBossAlive(), c.boss != nullptr) << "written " << c.written;
    if (c.boss) {
      EXPECT_EQ(CountNamed(c.boss), 1) << "written " << c.written;
      // For the Pigeon both of these flags must be false while IsBossAlive is true.
      EXPECT_EQ(s.game->IsOwlAlive(), std::string(c.boss) == "Owl");
      EXPECT_EQ(s.game->IsSquirrelAlive(), std::string(c.boss) == "Squirrel");
    }
  }
}

TEST_F(GameControllerTest, DefaultBossOrderComesBackToTheOwl) {
  RunScene s = LoadRun(false);
  const char* expected[] = {"Owl", "Squirrel", "Pigeon", "Owl"};
  for (const char* boss : expected) {
    s.game->SetSelectBoss(s.game->SelectBoss() + 1);  // the score counter's default choice
    EXPECT_EQ(CountNamed(boss), 1) << boss;
    SceneObject* created = FindTagged("Boss");
    ASSERT_NE(created, nullptr);
    Destroy(created);
    Frames(1);
  }
}

TEST_F(GameControllerTest, SpeedUpEverySixtyCountedTicksIsCappedAtOnePointTwoFive) {
  RunScene s = LoadRun(false);
  struct Case {
    float start, after;
  } cases[] = {{1.0f, 1.04f}, {0.75f, 0.79f}, {1.24f, 1.25f}, {1.25f, 1.25f}};
  // A speed-up adds 0.04 up to the cap: 1.24 would give 1.28 and is held at 1.25. No frames run
  // here, so only the direct calls count.
  for (const Case& c : cases) {
    Time::SetScale(c.start);
    for (int tick = 0; tick < 59; ++tick) s.game->IncreaseTimer();
    EXPECT_FLOAT_EQ(Time::scale(), c.start) << "59 ticks do not speed up";
    EXPECT_EQ(s.game->TimerSeconds(), 59);
    s.game->IncreaseTimer();
    EXPECT_FLOAT_EQ(Time::scale(), c.after) << "from " << c.start;
    EXPECT_EQ(s.game->TimerSeconds(), 0);
  }
}

TEST_F(GameControllerTest, TicksAreNotCountedWhileTheRunIsPausedOrOver) {
  RunScene s = LoadRun(false);
  Time::SetScale(1.1f);
  for (float pause : {0.0f, 0.0001f}) {
    s.main->pause = pause;
    // Twice the ticks a speed-up takes, so ticks counted by mistake would show in the scale too.
    for (int tick = 0; tick < 120; ++tick) s.game->IncreaseTimer();
    EXPECT_EQ(s.game->TimerSeconds(), 0) << "pause " << pause;
    EXPECT_FLOAT_EQ(Time::scale(), 1.1f);
  }
  // A pause of 0.0001 stops the count and 0.001 does not, so the limit lies between them and not
  // at exactly zero.
  s.main->pause = 0.001f;
  s.game->IncreaseTimer();
  EXPECT_EQ(s.game->TimerSeconds(), 1);
}

TEST_F(GameControllerTest, TheTimerTicksOncePerSecondOfGameTime) {
  RunScene s = LoadRun(true);
  // The extra half second keeps the check away from a tick's edge, and steps of 1/64 add up
  // without rounding error.
  RunFor(10.5, 1.0 / 64.0);
  EXPECT_EQ(s.game->TimerSeconds(), 10);
  // Game time stands still at time scale 0, and so does the timer.
  Time::SetScale(0);
  RunFor(5.0);
  EXPECT_EQ(s.game->TimerSeconds(), 10);
  Time::SetScale(2);
  RunFor(2.0);
  // Two seconds at double speed are four of game time: 10.5 becomes 14.5, which makes 14 ticks.
  EXPECT_EQ(s.game->TimerSeconds(), 14);
}

TEST_F(GameControllerTest, ARunStartedAfterGoToMenuSpeedsUpFromThreeQuarters) {
  // Set before the load, because the run has to keep the scale it finds.
  Time::SetScale(0.75f);
  RunScene s = LoadRun(true);
  // 60 ticks take 80 s of real time at 0.75.
  RunFor(79.5, 1.0 / 32.0);
  // 79.5 s at 0.75 is 59.625 s of game time, just short of the 60th tick; one more second brings
  // it to 60.375.
  EXPECT_FLOAT_EQ(Time::scale(), 0.75f);
  RunFor(1.0, 1.0 / 32.0);
  EXPECT_FLOAT_EQ(Time::scale(), 0.79f);
}

TEST_F(GameControllerTest, RestartResetsTheTimeScaleAndLoadsTheMenu) {
  int menuBuilds = 0;
  build0 = [&] { ++menuBuilds; };
  RunScene s = LoadRun(false);
  Time::SetScale(0.75f);
  s.game->Restart();
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
  // The menu is built by the end of this frame, and the run's objects held in s must not be used
  // after it.
  Frames(1);
  EXPECT_EQ(menuBuilds, 1);
  EXPECT_EQ(Scenes::currentIndex(), 0);
  EXPECT_FALSE(MainController::instance) << "the run's registry went with its scene";
}

TEST_F(GameControllerTest, EachRunSceneLoadRegistersItsFreshRegistry) {
  RunScene first = LoadRun(false);
  // The Ref is taken before the second load because it can still be asked whether its object lives
  // once the scene is gone.
  Ref<MainController> firstMain = first.main;
  EXPECT_EQ(MainController::instance, first.main);
  EXPECT_EQ(MainController::instance->GameController(), first.game);
  RunScene second = LoadRun(false);
  EXPECT_FALSE(firstMain.alive());
  EXPECT_EQ(MainController::instance, second.main);
  EXPECT_EQ(MainController::instance->ShakeController(), second.shake);
  EXPECT_EQ(MainController::instance->PlayerController(), nullptr);
}

}  // namespace
}  // namespace gelmo::testing
