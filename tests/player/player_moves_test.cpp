#include <gtest/gtest.h>

#include <cmath>

#include "bosses/boss_squirrel.hpp"
#include "player_fixture.hpp"

namespace gelmo::testing {
namespace {

constexpr double kDt = 1.0 / 60.0;

struct TimingCase {
  const char* name;
  Key key;
  bool startRight;  // start on the right wall
  bool startUp;     // start in the upper position
  float timeScale;
  double seconds;  // real time until the move ends (_block clear and fields rebuilt)
};

class MoveTiming : public PlayerTest, public ::testing::WithParamInterface<TimingCase> {};

// _speed is 8: a jump covers 2 x 1.86 units at 8 units per second of frame time, a crossing
// 4.12 units at 1.5 x 8 units per second of real time, a shift lasts 0.5 s of frame time.
// Measured: real time from the request until input is accepted again.
TEST_P(MoveTiming, EachMoveTakesItsTimeOnTheRightClock) {
  const TimingCase& c = GetParam();
  // The position and its flag are changed together, because the moves rely on both; the fixture
  // starts the gelmo on the left wall in the lower position.
  if (c.startRight) {
    player->transform().position.x = 2.06f;
    player->_isRight = true;
  }
  if (c.startUp) {
    player->SetOffsetY(2);
    player->_isUp = true;
  }
  Time::SetScale(c.timeScale);
  platform.input.PressKey(c.key);
  Frames(1);
  ASSERT_TRUE(player->_block) << "the move started";
  // The frame that took the key press already belongs to the move, hence the 1.
  int frames = 1 + FramesUntil([&] { return !player->_block; }, kDt);
  EXPECT_NEAR(frames * kDt, c.seconds, 2.5 * kDt) << c.name;
}

// Worked out: a jump takes 3.72 / 8 = 0.465 s, and 0.372 s at scale 1.25, because it follows the
// scaled clock. A crossing takes 3.86 / 12 = 0.322 s at every scale. A shift follows the scaled
// clock too, so 0.35 s becomes 0.28 s at 1.25.
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveTiming,
    ::testing::Values(TimingCase{"jump_left", Key::Q, false, false, 1.0f, 3.72 / 8},
                      TimingCase{"jump_right", Key::Q, true, false, 1.0f, 3.72 / 8},
                      TimingCase{"jump_fast", Key::Q, false, false, 1.25f, 3.72 / 8 / 1.25},
                      TimingCase{"jump_slow", Key::Q, false, false, 0.75f, 3.72 / 8 / 0.75},
                      // Crossings clear _block once past 1.8: 4.12 - 0.26 units at 12 units/s.
                      TimingCase{"cross_right", Key::D, false, false, 1.0f, 3.86 / 12},
                      TimingCase{"cross_right_slow", Key::D, false, false, 0.75f, 3.86 / 12},
                      TimingCase{"cross_right_fast", Key::D, false, false, 1.25f, 3.86 / 12},
                      TimingCase{"cross_left_fast", Key::A, true, false, 1.25f, 3.86 / 12},
                      // Shifts block for their first 0.35 s of frame time.
                      TimingCase{"up", Key::W, false, false, 1.0f, 0.35},
                      TimingCase{"up_fast", Key::W, false, false, 1.25f, 0.35 / 1.25},
                      TimingCase{"down", Key::S, false, true, 1.0f, 0.35}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, AJumpFromTheRightWallTurnsAtTheMiddleAndLandsExactlyOnTheWall) {
  player->transform().position.x = 2.06f;
  player->_isRight = true;
  platform.input.PressKey(Key::Q);
  Frames(1);
  EXPECT_EQ(Heard(jumpClip), 1);
  float lowest = X();
  while (player->_block) {
    Frames(1);
    lowest = std::min(lowest, X());
  }
  EXPECT_LE(lowest, 0.2f);
  // The jump turns back on the first frame at or below 0.2. One frame covers 8 / 60 = 0.133 units,
  // so the lowest point lies between about 0.067 and 0.2.
  EXPECT_GT(lowest, 0.2f - 8 * kDt - 1e-4f);
  EXPECT_FLOAT_EQ(X(), 2.06f);
  EXPECT_TRUE(player->_isRight);
  EXPECT_GT(Heard(landingClip), 0);
  Frames(1);
  EXPECT_EQ(animator->StateName(), "Idle");
  EXPECT_FALSE(player->JumpCoroutine.done()) << "a fresh jump waits in the field";
}

TEST_F(PlayerTest, ASecondTapDuringAJumpIsIgnoredAndATapAfterItJumpsAgain) {
  platform.input.PressKey(Key::Q);
  // Five frames are about 0.08 s of a 0.465 s jump, so the second key arrives well inside it.
  Frames(5);
  platform.input.PressKey(Key::Q);
  Frames(1);
  EXPECT_EQ(Heard(jumpClip), 1) << "_block holds the input";
  FramesUntil([&] { return !player->_block; });
  platform.input.Down({100, 100});
  platform.input.Up({102, 101});
  Frames(2);  // Began, then Ended with a 2-pixel last movement: a tap
  EXPECT_EQ(Heard(jumpClip), 2);
  EXPECT_TRUE(player->_block);
}

TEST_F(PlayerTest, ADiagonalSwipeIsSidewaysWithinHalfASecondAndUpAfterIt) {
  // Equal movement both ways makes the swipe ambiguous, so the time since the touch began decides
  // how it is read.
  Swipe({30, 30});
  EXPECT_TRUE(player->_block);
  EXPECT_FALSE(player->_isUp);
  // Both conditions are needed: _block clears past 1.8, a little before the crossing sets _isRight
  // at the wall.
  FramesUntil([&] { return player->_isRight && !player->_block; });
  Release();
  EXPECT_EQ(player->touchTimer, 0);

  FramesUntil([&] { return !player->_block; });
  platform.input.Down({270, 480});
  // 40 frames are 0.67 s, past the half-second limit. The earlier Release set the timer back to 0,
  // so this time comes from the new touch alone.
  Frames(40);  // hold still for two thirds of a second
  platform.input.MoveTo({300, 510});
  Frames(1);
  EXPECT_TRUE(player->_isUp) << "after 0.5 s only the vertical reading counts";
  EXPECT_TRUE(player->_isRight);
}

TEST_F(PlayerTest, ACancelledTouchKeepsTheTimerRunningAndPauseStopsIt) {
  platform.input.Down({270, 480});
  Frames(10);
  platform.input.Cancel();
  Frames(1);
  // Ten frames give about 0.167 s. A value still above 0.15 after the cancel shows that cancelling
  // does not clear the timer, as lifting the finger does.
  float t = player->touchTimer;
  EXPECT_GT(t, 0.15f);
  main->pause = 0;
  platform.input.Down({270, 480});
  Frames(10);
  EXPECT_FLOAT_EQ(player->touchTimer, t) << "the pause factor stops the timer";
}

TEST_F(PlayerTest, ALeftCrossingClearsTheBlockPastMinusOnePointEightAndLandsTwice) {
  player->transform().position.x = 2.06f;
  player->_isRight = true;
  platform.input.PressKey(Key::A);
  Frames(1);
  EXPECT_LT(player->transform().scale.x, 0) << "it faces left";
  // From -1.8 to -2.06 the gelmo already takes input although the crossing still runs, so a new
  // move can cut it short there.
  int frames = FramesUntil([&] { return !player->_block; });
  EXPECT_LT(X(), -1.8f);
  EXPECT_TRUE(player->_isRight) << "the crossing has not ended yet";
  EXPECT_GT(frames, 0);
  FramesUntil([&] { return !player->_isRight; });
  EXPECT_FLOAT_EQ(X(), -2.06f);
  // No landing sound came before this crossing, so the total is its own count. The crossing back
  // has to be measured as a difference, because the count keeps growing.
  int leftLandings = Heard(landingClip);

  // The same crossing to the right lands one sound fewer.
  int before = Heard(landingClip);
  platform.input.PressKey(Key::D);
  Frames(1);
  FramesUntil([&] { return player->_isRight; });
  int rightLandings = Heard(landingClip) - before;
  EXPECT_EQ(leftLandings, rightLandings + 1);
}

TEST_F(PlayerTest, ASidewaysRequestTowardTheCurrentWallOnlyPlaysTheJumpSound) {
  // Each press is accepted because none of them sets _block: three presses, three sounds, no
  // movement.
  for (int i = 0; i < 3; ++i) {
    platform.input.PressKey(Key::A);
    Frames(1);
  }
  EXPECT_EQ(Heard(jumpClip), 3);
  EXPECT_FALSE(player->_block);
  EXPECT_FLOAT_EQ(X(), -2.06f);
}

TEST_F(PlayerTest, AShiftInTheUpperPositionRunsItsFullTimeWithoutMoving) {
  player->SetOffsetY(2);
  player->_isUp = true;
  platform.input.PressKey(Key::W);
  Frames(1);
  int blocked = 1 + FramesUntil([&] { return !player->_block; });
  EXPECT_NEAR(blocked * kDt, 0.35, 2 * kDt);
  EXPECT_FLOAT_EQ(player->offsetY(), 2);
  // The camera is at y = 10, so the gelmo ends at 8.5. In the lower position it hangs 3.5 below
  // the camera instead.
  EXPECT_FLOAT_EQ(player->transform().position.y, 10 - 1.5f) << "1.5 below the camera";
}

TEST_F(PlayerTest, StartingAShiftAgainInItsLastStepsDrivesItTwice) {
  platform.input.PressKey(Key::W);
  Frames(1);
  FramesUntil([&] { return !player->_block; });
  // Keeps hold of this very routine: a finished move can leave a fresh one in its field, and
  // asking the field would then never report the end.
  Routine running = player->UpCoroutine;
  ASSERT_FALSE(running.done());
  platform.input.PressKey(Key::W);  // same object, still running
  int frames = 1 + FramesUntil([&] { return running.done(); });
  // 0.15 s of steps left at two steps per frame.
  EXPECT_LE(frames, 6);
  EXPECT_TRUE(player->_isUp);
  EXPECT_FLOAT_EQ(player->offsetY(), 2);
}

TEST_F(PlayerTest, AMoveThatStopsAnotherLeavesTheStoppedMovesFlags) {
  platform.input.PressKey(Key::D);
  Frames(1);
  FramesUntil([&] { return !player->_block; });  // past 1.8, still crossing
  ASSERT_FALSE(player->_isRight);
  platform.input.PressKey(Key::W);
  // The crossing had at most 0.26 units left, about two frames at 12 units per second, so within
  // 30 frames it would have ended if the shift had not stopped it.
  Frames(30);
  EXPECT_FALSE(player->_isRight) << "the stopped crossing never ran its end";
  EXPECT_NE(X(), 2.06f) << "nor snapped to the wall";
  EXPECT_TRUE(player->_isUp);
}

TEST_F(PlayerTest, WhileBlockedNeitherTouchNorKeyStartsAnything) {
  // No move stands behind this flag, so nothing clears it while the test runs.
  player->_block = true;
  platform.input.PressKey(Key::Q);
  Swipe({40, 0});
  Frames(5);
  EXPECT_EQ(Heard(jumpClip), 0);
  EXPECT_FLOAT_EQ(X(), -2.06f);
}

TEST_F(PlayerTest, AJumpWhileThePauseFactorIsZeroHoldsTheBlockUntilTheRunResumes) {
  main->pause = 0;
  platform.input.PressKey(Key::Q);
  // A jump needs about 28 frames, so after 60 only the pause factor can be what keeps it from
  // ending. The request itself was accepted, as the set _block shows.
  Frames(60);
  EXPECT_TRUE(player->_block);
  EXPECT_FLOAT_EQ(X(), -2.06f);
  main->pause = 1;
  FramesUntil([&] { return !player->_block; });
  EXPECT_FLOAT_EQ(X(), -2.06f);
}

// While the time scale is 0 a crossing under way carries on in real time at its usual pace
// and ends at its wall with its normal ending steps.
TEST_F(PlayerTest, ACrossingUnderWayFinishesWhileTheTimeScaleIsZero) {
  platform.input.PressKey(Key::D);
  // Three frames at 12 units per second are about 0.6 units, so the crossing is clearly under way
  // when the clock stops.
  Frames(3);
  Time::SetScale(0);
  int frames = FramesUntil([&] { return player->_isRight; });
  // A whole crossing of 4.12 units takes about 21 frames, so the limit of 30 fails if it slows
  // down or stands still.
  EXPECT_LT(frames, 30);
  EXPECT_FLOAT_EQ(X(), 2.06f);
  EXPECT_FALSE(player->_block);
  EXPECT_FALSE(std::isnan(X()));
}

TEST_F(PlayerTest, TheSquirrelInTheSameHalfTurnsASwipeTowardItIntoADash) {
  SceneObject* boss = CreateObject("BossSquirrel");
  boss->SetTag("Boss");
  auto* q = boss->Add<BossSquirrel>();
  q->up = false;  // the gelmo is down too
  // The squirrel is on the far side in the gelmo's own half, so the swipe to the right goes toward
  // it.
  q->right = true;
  Frames(1);
  platform.input.PressKey(Key::D);
  Frames(1);
  EXPECT_EQ(Heard(jumpClip), 2) << "Right's sound, then the dash's";
  EXPECT_TRUE(player->_inShootSquirrel);
  EXPECT_FLOAT_EQ(player->transform().angles.z, 90);
  float farthest = X();
  FramesUntil([&] {
    farthest = std::max(farthest, X());
    return !player->_inShootSquirrel;
  });
  EXPECT_GE(farthest, 2.06f);
  // Unlike a crossing, the dash reaches the far wall and comes back to the wall it started from,
  // so _isRight stays false.
  EXPECT_FLOAT_EQ(X(), -2.06f);
  EXPECT_FALSE(player->_isRight);
  EXPECT_FALSE(player->_block);
  EXPECT_FLOAT_EQ(player->transform().angles.z, 0);

  // In the other half the swipe crosses normally.
  q->up = true;
  platform.input.PressKey(Key::D);
  Frames(1);
  FramesUntil([&] { return player->_isRight; });
  EXPECT_FLOAT_EQ(X(), 2.06f);
}

TEST_F(PlayerTest, PropertiesClampAndTheGelmoFollowsTheCamera) {
  player->SetAdditionPower(7);
  EXPECT_EQ(player->AdditionPower(), 4);
  player->SetAdditionPower(-1);
  EXPECT_EQ(player->AdditionPower(), 0);
  player->SetOffsetY(2.3f);
  // Values above 2 are cut to 2, so 2.3 is not kept.
  EXPECT_EQ(player->offsetY(), 2);
  player->SetOffsetY(0);
  camera->transform().position.y = 40;
  Frames(1);
  // In the lower position the gelmo stays 3.5 below the camera: 40 - 3.5 = 36.5.
  EXPECT_FLOAT_EQ(player->transform().position.y, 36.5f);
  EXPECT_EQ(player->transform().angles, (Vector3{180, 0, 0}));
  player->CheckPosition(0);
  platform.input.PressKey(Key::D);
  Frames(1);
  FramesUntil([&] { return player->_isRight; });
  // After CheckPosition(0) the crossing ends at 1.998 instead of 2.06, so the resting place at the
  // wall can change during a run.
  EXPECT_FLOAT_EQ(X(), 1.998f);
}

// What a tutorial zone waits on: the registry tells the parts of a run below the player whether
// the gelmo's move under way holds its input, for as long as it does, and nothing once the
// gelmo is gone.
TEST_F(PlayerTest, TheRegistryAnswersWhetherTheGelmosMoveHoldsItsInput) {
  EXPECT_FALSE(main->PlayerBlocked());
  platform.input.PressKey(Key::Q);
  Frames(1);
  ASSERT_TRUE(player->_block);
  int frames = 0;
  while (player->_block && frames++ < 600) {
    EXPECT_TRUE(main->PlayerBlocked());
    Frames(1);
  }
  EXPECT_FALSE(main->PlayerBlocked()) << "the hop has landed";

  player->_block = true;
  EXPECT_TRUE(main->PlayerBlocked());
  Destroy(&player->owner());
  Frames(1);
  EXPECT_FALSE(main->PlayerBlocked()) << "no gelmo, no move under way";
}

}  // namespace
}  // namespace gelmo::testing
