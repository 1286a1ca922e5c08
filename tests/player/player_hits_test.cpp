/*
 * Drives the gelmo's hits and shots and checks what they change: power level, attack power, stored
 * coins and best score, labels, pause factor and invulnerability. Hits come from calling Death()
 * directly; a strike on a boss comes from overlapping boxes. Several guards can refuse a hit (the
 * half second after the last one, invulnerability, a run that is over), so the tests set
 * lastTimeHit far back wherever another guard, or none, is to decide.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bosses/boss.hpp"
#include "hazards/hazard_fixture.hpp"
#include "platform/ui.hpp"
#include "run/shake_controller.hpp"
#include "stage/no_death_mode.hpp"

namespace gelmo::testing {
namespace {

// One frame at 60 per second, the same step FramesUntil takes by default, so a frame count times
// kDt is a time in seconds.
constexpr double kDt = 1.0 / 60.0;

// Adds to the hazard scene what a hit reaches beyond the gelmo: the shaking camera, the three
// labels of the end popup and the popup's animator.
class HitTest : public HazardTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    shake = main->GameController()->owner().Add<ShakeController>();
    shake->_camTransform = &main->GameController()->transform();
    main->SetShakeController(shake);
    for (const char* name : {"Score", "BestScore", "Coins"}) {
      SceneObject* o = CreateObject(name);
      o->Add<UiRect>();
      o->Add<UiText>();
    }
    SceneObject* popupObject = CreateObject("Popup");
    popupAnimator = popupObject->Add<Animator>();
    popupAnimator->AddTransition(-1, "Show", popupAnimator->AddState("Shown", {}));
    player->popup = popupObject;
    Frames(1);
    // The last hit lies far in the past, so the half-second guard cannot swallow a test's first
    // Death().
    player->lastTimeHit = -100;
  }
  std::string Label(const char* name) { return FindNamed(name)->Find<UiText>()->text(); }
  ShakeController* shake = nullptr;
  Animator* popupAnimator = nullptr;
};

TEST_F(HitTest, AHitWithinHalfASecondOfTheLastDoesNothingAtAll) {
  player->SetAdditionPower(3);
  player->Death();
  EXPECT_EQ(player->AdditionPower(), 2);
  EXPECT_EQ(platform.device.vibrations, 1);
  RunFor(0.3);
  player->Death();
  EXPECT_EQ(player->AdditionPower(), 2);
  EXPECT_EQ(platform.device.vibrations, 1) << "no sound, no vibration, no loss";
  // 0.3 + 0.21 is 0.51 s after the first hit but only 0.21 s after the refused one, so this hit
  // counts only if a refused hit does not restart the half second.
  RunFor(0.21);
  player->Death();
  EXPECT_EQ(player->AdditionPower(), 1);
  EXPECT_FLOAT_EQ(shake->ShakeAmount(), 0.1f);
}

TEST_F(HitTest, AHitTakesAwayTheFullPowerRaise) {
  // Dropping from level 4 to 3 costs one attack power with or without the stored bonus: 2 becomes
  // 1, and 3 becomes 2.
  for (int bonus : {0, 1}) {
    store.SetInt("bonus_2", bonus);
    player->SetAdditionPower(4);
    player->attackPower = 2 + bonus;
    player->lastTimeHit = -100;
    player->Death();
    EXPECT_EQ(player->AdditionPower(), 3);
    EXPECT_EQ(player->attackPower, 1 + bonus);
  }
}

TEST_F(HitTest, TheLastHitSettlesCoinsAndBestAndFreezesTheRun) {
  struct Case {
    int score, money, best, money2, best2;
  };
  // The score is added to the coins, 50 + 120 = 170, and replaces the best only when higher; the
  // second case ties at 100 and leaves it there.
  for (Case c : {Case{120, 50, 100, 170, 120}, Case{100, 0, 100, 100, 100}}) {
    score->score = c.score;
    store.SetInt("money", c.money);
    store.SetInt("best", c.best);
    // A pause factor of 1 means the run is going. The first case left it at 0, and a hit on a
    // finished run would be ignored.
    main->pause = 1;
    player->SetAdditionPower(1);
    player->lastTimeHit = -100;
    player->Death();
    EXPECT_EQ(store.GetInt("money"), c.money2);
    EXPECT_EQ(store.GetInt("best"), c.best2);
    EXPECT_TRUE(store.unflushed.empty()) << "coins and best are on disk before the popup shows them";
    EXPECT_EQ(Label("Score"), "SCORE " + std::to_string(c.score));
    EXPECT_EQ(Label("BestScore"), "BEST SCORE\n" + std::to_string(c.best2));
    EXPECT_EQ(Label("Coins"), std::to_string(c.money2));
    EXPECT_EQ(main->pause, 0);
    EXPECT_TRUE(popupAnimator->IsTriggerSet(Animator::NameId("Show")));
    // While over, every hit is ignored.
    player->lastTimeHit = -100;
    player->Death();
    EXPECT_EQ(store.GetInt("money"), c.money2);
  }
}

TEST_F(HitTest, AContinueResumesWithOnePointTwoSecondsOfBlinkingAndTimeScaleThreeQuarters) {
  Time::SetScale(1.2f);
  player->SetAdditionPower(1);
  player->Death();
  ASSERT_EQ(main->pause, 0);
  player->ShowContinue();
  EXPECT_EQ(main->pause, 1);
  EXPECT_EQ(player->AdditionPower(), 1);
  EXPECT_FLOAT_EQ(Time::scale(), 0.75f);
  EXPECT_TRUE(player->_isGod);
  RunFor(0.05);
  EXPECT_FLOAT_EQ(player->spriteRenderer()->color.a, 0.5f) << "blinking";
  // With the half-second guard out of the way, only the invulnerability can refuse this hit.
  player->lastTimeHit = -100;
  player->Death();
  EXPECT_EQ(player->AdditionPower(), 1) << "invulnerable";
  RunFor(2.0);
  EXPECT_FALSE(player->_isGod);
  EXPECT_FLOAT_EQ(player->spriteRenderer()->color.a, 1);
  player->Death();
  EXPECT_EQ(player->AdditionPower(), 0);
}

// The continue is the video's reward: a continued run that ends again pays its whole score
// once more, the points made before the continue included.
TEST_F(HitTest, AContinuedRunThatEndsAgainPaysItsWholeScoreAgain) {
  store.SetInt("money", 50);
  score->score = 120;
  player->SetAdditionPower(1);
  player->Death();
  ASSERT_EQ(store.GetInt("money"), 170);
  player->ShowContinue();
  score->score = 200;
  // Outlasts the invulnerability the continue gave; a hit inside it would not end the run.
  RunFor(2.1);
  player->lastTimeHit = -100;
  player->Death();
  EXPECT_EQ(store.GetInt("money"), 370) << "120 + 200 paid on top of the 50";
  EXPECT_EQ(Label("Coins"), "370");
  EXPECT_EQ(store.GetInt("best"), 200);
}

// Extra lives bought on the pre-game screen used to cost coins and do nothing. Now the hit that
// would end the run spends one instead, on disk at once, and the run goes on like a continue
// (without the continue's change of speed); the last one spent, the next such hit ends the run.
TEST_F(HitTest, ABoughtExtraLifeIsSpentInsteadOfEndingTheRun) {
  Time::SetScale(1.1f);
  score->score = 80;
  store.SetInt("money", 10);
  store.SetInt("bonus_1", 2);
  for (int left : {1, 0}) {
    player->SetAdditionPower(1);
    player->lastTimeHit = -100;
    // Counts from zero in each round, so the one flush expected below belongs to this hit.
    store.flushes = 0;
    player->Death();
    EXPECT_EQ(store.GetInt("bonus_1"), left);
    EXPECT_EQ(store.flushes, 1) << "the spent life is flushed before the screen shows it";
    EXPECT_EQ(player->AdditionPower(), 1);
    EXPECT_EQ(main->pause, 1) << "the run goes on";
    EXPECT_TRUE(player->_isGod);
    EXPECT_FLOAT_EQ(Time::scale(), 1.1f);
    EXPECT_EQ(store.GetInt("money"), 10) << "no coins are settled";
    RunFor(0.5);
    player->Death();
    EXPECT_EQ(player->AdditionPower(), 1) << "two seconds of invulnerability";
    // 0.5 + 1.6 makes 2.1 s since the life was spent, just past the two seconds.
    RunFor(1.6);
    EXPECT_FALSE(player->_isGod);
  }
  player->lastTimeHit = -100;
  player->Death();
  EXPECT_EQ(main->pause, 0) << "with none left the hit ends the run";
  // Only now is the score paid: 10 + 80.
  EXPECT_EQ(store.GetInt("money"), 90);
  EXPECT_EQ(store.GetInt("bonus_1"), 0);
}

TEST_F(HitTest, NoDeathModeLetsEveryHitPass) {
  NoDeathMode::SetEnabled(true);
  player->Death();
  // The mode is set by a static call, not on the player, so it is switched off right after the
  // hit, before the checks.
  NoDeathMode::SetEnabled(false);
  EXPECT_EQ(player->AdditionPower(), 1);
  EXPECT_EQ(platform.device.vibrations, 0);
}

TEST_F(HitTest, TheSquirrelsHitPushesTheGelmoAcross) {
  // Level 2 lets the gelmo survive the hit, so the push can carry it from the left wall to the
  // right one at 2.06.
  player->SetAdditionPower(2);
  player->Death(true);
  EXPECT_EQ(player->AdditionPower(), 1);
  FramesUntil([&] { return player->_isRight; });
  EXPECT_FLOAT_EQ(X(), 2.06f);
}

TEST_F(HitTest, AShotRisesSlidesToTheMiddlePunchesAndReturnsUnderInvulnerability) {
  player->Shoot();
  EXPECT_TRUE(player->_block);
  EXPECT_EQ(player->cooldown, 4);
  // Rising first, unprotected.
  EXPECT_FALSE(player->_inShoot);
  int rise = FramesUntil([&] { return player->_inShoot; }, kDt);
  EXPECT_NEAR(rise * kDt, 0.5, 2 * kDt);
  EXPECT_FLOAT_EQ(player->offsetY(), 2);
  // Sliding to x = 0 at 2 x speed.
  int slide = FramesUntil([&] { return player->targetPositionX == 0; }, kDt);
  // 2.06 units at 16 units per second take about 0.13 s, close to eight frames.
  EXPECT_NEAR(slide * kDt, 2.06 / 16, 2 * kDt);
  float highest = 0;
  // The fist is back at 0 once the shot ends, so its reach has to be sampled on every frame of the
  // wait.
  FramesUntil([&] {
    highest = std::max(highest, player->_offsetFist);
    return !player->_inShoot;
  });
  EXPECT_GE(highest, 5.0f);
  EXPECT_FLOAT_EQ(player->_offsetFist, 0);
  EXPECT_TRUE(player->_isGod);
  EXPECT_FALSE(player->_block) << "the rise gave input back in its last 0.15 s";
  FramesUntil([&] { return X() <= -2.06f; });
  Frames(1);  // the step past the wall, then the snap onto it
  EXPECT_FLOAT_EQ(X(), -2.06f) << "back to its own wall";
  EXPECT_TRUE(player->_isUp);
  EXPECT_EQ(player->transform().scale, (Vector3{-2.5f, -2.5f, 0}));
}

TEST_F(HitTest, TheCooldownRefusesAShotUntilFourSecondsAfterTheFistCameBack) {
  player->SetOffsetY(2);
  player->_isUp = true;
  player->Shoot();
  FramesUntil([&] { return player->_inShoot; });
  // The fist has to be seen out first: its offset can be 0 before the punch too, and waiting for 0
  // alone could end at once.
  FramesUntil([&] { return player->_offsetFist > 0; });
  FramesUntil([&] { return player->_offsetFist == 0; });
  RunFor(3.0);
  // The value does not count down: it still reads 4 after 3 s and is 0 after 4.1 s.
  EXPECT_EQ(player->cooldown, 4);
  player->Shoot();
  EXPECT_FALSE(player->_inShoot);
  RunFor(1.1);
  EXPECT_EQ(player->cooldown, 0);
  player->Shoot();
  EXPECT_EQ(player->cooldown, 4) << "accepted";
}

TEST_F(HitTest, AStrikeOnABossShakesByThePowerLevelAndSparesADefendingBoss) {
  SceneObject* bossObject = CreateObject("BossOwl");
  bossObject->SetTag("Boss");
  Boss* boss = bossObject->Add<Boss>();
  boss->_hp = 10;
  TriggerBox* bossBox = bossObject->Add<TriggerBox>();
  bossObject->transform().position = {50, 0, 0};  // away until the strike
  Frames(1);
  struct Case {
    int power;
    bool defence;
    int hpAfter;
    float shake;
  };
  // One boss serves all rounds, so its hit points carry over: 10, 8, 6, then 6 again behind its
  // defence. Both undefended strikes take the attack power of 2; the power level changes only the
  // shake.
  for (Case c : {Case{4, false, 8, 0.5f}, Case{1, false, 6, 0.2f}, Case{1, true, 6, 0}}) {
    player->SetAdditionPower(c.power);
    player->attackPower = 2;
    boss->isDefence = c.defence;
    // Cleared so that the 0 expected from the defended strike is not the 0.2 left by the round
    // before.
    shake->SetShakeAmount(0);
    int hits = Heard(audio->gelmoHit);
    // Set by hand, so that touching the boss counts as a strike without playing a whole shot.
    player->_inShoot = true;
    bossObject->transform().position = player->transform().WorldPosition();
    bossBox->size = {5, 5};
    Steps(2);
    EXPECT_EQ(Heard(audio->gelmoHit), hits + 1) << "the hit sound plays in every case";
    EXPECT_EQ(boss->HP(), c.hpAfter);
    EXPECT_FLOAT_EQ(shake->ShakeAmount(), c.shake);
    player->_inShoot = false;
    // Moved away and stepped, so that the next round begins with the boxes apart and its overlap
    // is a new contact.
    bossObject->transform().position = {50, 0, 0};
    Steps(2);
  }
}

}  // namespace
}  // namespace gelmo::testing
