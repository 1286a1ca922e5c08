#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.hpp"
#include "platform/render.hpp"

namespace gelmo::testing {
namespace {

// A camera that rises in physics steps (like the game's) and sets its node every frame.
class Rise : public Component {
 public:
  GELMO_COMPONENT(Rise)
  float height = 0;
  void OnStep() override { height += 5 * Time::stepTime(); }
  void OnFrame() override { transform().position.y = height; }
};

// Something held at a fixed distance below the camera, placed every frame.
class Follow : public Component {
 public:
  GELMO_COMPONENT(Follow)
  Transform* camera = nullptr;
  void OnFrame() override { transform().position.y = camera->WorldPosition().y - 3.5f; }
};

TEST_F(EngineTest, ThePictureScrollsEvenlyThoughTheWorldMovesInFiftyHertzSteps) {
  platform.renderer.buildFrames = true;
  SceneObject* cam = CreateObject("camera");
  cam->Add<Camera>();
  cam->Add<Rise>();
  SceneObject* wall = CreateObject("wall");
  wall->Add<SpriteView>(SpriteId(1));
  SceneObject* gelmo = CreateObject("gelmo");
  gelmo->Add<SpriteView>(SpriteId(1));
  gelmo->Add<Follow>()->camera = &cam->transform();
  SpriteInfo info;
  info.name = "smoothing/tile";
  info.image = Image(4, 4, PackRGBA(1, 2, 3));
  Sprites::Add(info);

  Frames(30);  // settle
  auto screenY = [&](size_t i) { return app->lastFrame().sprites[i].y - app->lastFrame().cameraY; };
  float lastWall = screenY(0);
  for (int f = 0; f < 120; ++f) {
    Frames(1);
    ASSERT_EQ(app->lastFrame().sprites.size(), 2u);
    float wallY = screenY(0), gelmoY = screenY(1);
    // Without smoothing a frame with no step would not move and one with two would jump twice.
    EXPECT_NEAR(wallY - lastWall, -5.0 / 60.0, 0.004) << "frame " << f;
    EXPECT_NEAR(gelmoY, -3.5f, 0.004f) << "the follower stays put on the screen";
    lastWall = wallY;
  }
  // The game itself is untouched: the camera really is where its steps put it.
  EXPECT_NEAR(cam->transform().WorldPosition().y, cam->Find<Rise>()->height, 1e-5);
}

}  // namespace
}  // namespace gelmo::testing
