// The run's score stays clear of every place a boss waits at, on every screen shape: the owl
// and the pigeon hovering at the top, the squirrel at its four places on the walls.
#include <gtest/gtest.h>

#include "bosses/boss_owl.hpp"
#include "bosses/boss_pigeon.hpp"
#include "bosses/boss_squirrel.hpp"
#include "scenes_fixture.hpp"

namespace gelmo::testing {
namespace {

TEST_F(SceneTest, TheScoreNeverCoversABossAtAnyOfItsPlacesOnAnyScreenShape) {
  struct Place {
    const char* boss;
    float x, y, w, h;  // relative to the camera, world units
  } places[] = {
      {"owl", -BossOwl::kWallX, BossOwl::kHoverY, 2.4f, 2.4f},
      {"owl", 0, BossOwl::kHoverY, 2.4f, 2.4f},
      {"owl", BossOwl::kWallX, BossOwl::kHoverY, 2.4f, 2.4f},
      {"pigeon", 0, BossPigeon::kHoverY, 2.4f, 2.2f},
      {"squirrel", BossSquirrel::kLeftX, BossSquirrel::kUpperY, 2.4f, 2.4f},
      {"squirrel", BossSquirrel::kLeftX, BossSquirrel::kLowerY, 2.4f, 2.4f},
      {"squirrel", BossSquirrel::kRightX, BossSquirrel::kUpperY, 2.4f, 2.4f},
      {"squirrel", BossSquirrel::kRightX, BossSquirrel::kLowerY, 2.4f, 2.4f},
  };
  const int shapes[][2] = {{1080, 1920}, {540, 1320}, {540, 1188}, {540, 1080}, {720, 960}};
  for (const auto& shape : shapes) {
    platform->display.SetSize(shape[0], shape[1]);
    app->LoadNow(kRunScene);
    Frames(2);
    SceneObject* label = World::Current().FindNamed("ScoreUI");
    ASSERT_NE(label, nullptr);
    ScreenRect score = label->Find<UiRect>()->ComputeScreenRect(shape[0], shape[1]);
    const float ppu = float(shape[1]) / (2 * Camera::Current()->halfHeight);
    for (const Place& p : places) {
      // The boss's box in screen pixels, origin bottom-left like the UI's.
      ScreenRect boss{float(shape[0]) / 2 + (p.x - p.w / 2) * ppu,
                      float(shape[1]) / 2 + (p.y - p.h / 2) * ppu, p.w * ppu, p.h * ppu};
      bool overlap = score.x < boss.x + boss.w && boss.x < score.x + score.w && score.y < boss.y + boss.h &&
                     boss.y < score.y + score.h;
      EXPECT_FALSE(overlap) << p.boss << " at (" << p.x << ", " << p.y << ") on " << shape[0] << "x"
                            << shape[1];
    }
  }
}

}  // namespace
}  // namespace gelmo::testing
