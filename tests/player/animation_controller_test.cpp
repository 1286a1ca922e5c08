/*
 * Checks how a progress value picks a frame, which skin follows which, and what the renderer ends
 * up showing. The fixture puts an Animator and an AnimationController on one object with one
 * SpriteView: in Idle the chosen skin's sprite replaces the animator's own, while in Left the
 * animator's sprite stays.
 */
#include "player/animation_controller.hpp"

#include <gtest/gtest.h>

#include "run/run_fixture.hpp"

namespace gelmo::testing {
namespace {

TEST(AnimationFrames, TheProgressPicksTheFrameAndStaysWithinTheList) {
  struct Case {
    float progress;
    size_t count, expected;
  };
  // The index is progress times count, rounded down: 0.74 of 4 is 2.96, so frame 2. The value just
  // below 1 must still give 29 of 30, the last valid index.
  for (Case c : {Case{0.5f, 4, 2}, Case{0.74f, 4, 2}, Case{0.75f, 4, 3}, Case{0, 4, 0},
                 Case{0.9999999f, 30, 29}, Case{0.3f, 1, 0}})
    EXPECT_EQ(AnimationController::FrameIndex(c.progress, c.count), c.expected)
        << c.progress << " of " << c.count;
}

TEST(AnimationFrames, ChangeSkinSkipsFourAndEightAndWraps) {
  AnimationController a;
  for (auto [from, to] : {std::pair{3, 5}, {7, 9}, {12, 0}, {4, 5}, {0, 1}, {11, 12}}) {
    a.ShowSkin(from);
    EXPECT_EQ(a.ChangeSkin(), to) << from;
  }
  // Whole turns are dropped and the sign is kept, so 2.25 becomes 0.25 while -0.25 stays negative.
  a.SetAnimProgress(2.25f);
  EXPECT_FLOAT_EQ(a.AnimProgress(), 0.25f);
  a.SetAnimProgress(-0.25f);
  EXPECT_FLOAT_EQ(a.AnimProgress(), -0.25f);
}

class SkinDrawing : public GameTest {
 protected:
  void Build(bool preSelect, int skin) {
    SceneObject* o = CreateObject("Gelmo");
    renderer = o->Add<SpriteView>();
    animator = o->Add<Animator>();
    own = {SpriteId(900), SpriteId(901)};
    int idle = animator->AddState("Idle", {"Idle", own, 4, true});
    int left = animator->AddState("Left", {"Left", own, 4, true});
    animator->AddTransition(-1, "Idle", idle);
    animator->AddTransition(-1, "Left", left);
    anim = o->Add<AnimationController>();
    anim->preSelect = preSelect;
    anim->ShowSkin(skin);
    for (int s = 0; s < 13; ++s) {
      MovementAnimationsArray entry;
      // The id encodes skin and frame, so skin 5's frame 2 is 1052; none collides with the
      // animator's own 900 and 901.
      for (int f = 0; f < 4; ++f) entry.MovementAnimations.push_back(SpriteId(1000 + s * 10 + f));
      anim->movement.animations.push_back(entry);
    }
  }
  SpriteView* renderer = nullptr;
  Animator* animator = nullptr;
  AnimationController* anim = nullptr;
  std::vector<SpriteId> own;
};

TEST_F(SkinDrawing, TheSavedSkinIsDrawnAtTheMomentTheAnimatorIsIn) {
  store.SetInt("skin", 5);
  Build(false, 0);
  Frames(1, 0.0);
  Frames(1, 0.55);  // sampled before the animator moves: the state is 0.0 through
  Frames(1, 0.1);   // now 0.55 s into a one-second pass: frame 2 of 4
  EXPECT_EQ(anim->selectedSkin(), 5);
  EXPECT_EQ(renderer->sprite, SpriteId(1000 + 50 + 2));
}

TEST_F(SkinDrawing, PreselectKeepsTheSceneSkinAndOtherClipsKeepTheAnimatorsSprite) {
  store.SetInt("skin", 5);
  Build(true, 6);
  // The saved 5 must not win here: 1060 is skin 6, frame 0.
  Frames(2);
  EXPECT_EQ(anim->selectedSkin(), 6);
  EXPECT_EQ(renderer->sprite, SpriteId(1060));
  animator->Fire("Left");
  Frames(3);
  EXPECT_EQ(anim->clipName, "Left");
  EXPECT_TRUE(renderer->sprite == own[0] || renderer->sprite == own[1]);
}

}  // namespace
}  // namespace gelmo::testing
