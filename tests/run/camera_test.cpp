#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "run/camera_controller.hpp"
#include "run/run_fixture.hpp"

namespace gelmo::testing {
namespace {

class CameraFitTest : public GameTest {
 protected:
  // A scene holding only a main camera fitted for the 1080x1920 reference screen.
  Camera* LoadFittedCamera() {
    Camera* camera = nullptr;
    build1 = [&] {
      SceneObject* o = CreateObject("Main Camera");
      camera = o->Add<Camera>();
      o->Add<CameraController>()->_baseResolution = {1080, 1920};
    };
    app->LoadNow(1);
    return camera;
  }
};

TEST_F(GameTest, TheCameraFitKeepsTheVisibleWidthOnEveryScreenUpToTheLeastHeight) {
  struct Case {
    int w, h;
    float halfHeight;  // 0: whatever keeps the reference's visible width
  } screens[] = {{540, 960, 5},
                 {1080, 1920, 5},
                 {1080, 2340, 0},
                 {1440, 3200, 0},
                 {540, 1320, 6.875f},
                 // Wider than the reference: the width rule would show 3.75 units above and below
                 // and cut the gelmo off at the bottom; the least half height holds instead.
                 {768, 1024, CameraController::kMinHalfHeight},
                 {720, 960, CameraController::kMinHalfHeight}};
  for (const Case& c : screens) {
    platform.display.SetSize(c.w, c.h);
    Camera* camera = nullptr;
    build1 = [&] {
      SceneObject* o = CreateObject("Main Camera");
      camera = o->Add<Camera>();
      o->SetShown(false);
      o->Add<CameraController>()->_baseResolution = {1080, 1920};
      o->SetShown(true);
    };
    app->LoadNow(1);
    if (c.halfHeight > 0) {
      EXPECT_FLOAT_EQ(camera->halfHeight, c.halfHeight) << c.w << "x" << c.h;
    } else {
      const float visibleWidth = 2 * camera->halfHeight * float(c.w) / float(c.h);
      EXPECT_NEAR(visibleWidth, 10.0f * 1080 / 1920, 1e-4f) << c.w << "x" << c.h;
    }
  }
}

// A 3:4 tablet, as a window and as a device's screen: keeping the reference's width would show
// 3.75 units above and below the camera and put the lower half of the gelmo, 3.5 units below
// it, under the screen's edge. The view widens instead, to 4.5 units each way.
TEST_F(CameraFitTest, OnAThreeByFourScreenTheViewWidensSoTheWholeGelmoShows) {
  const float referenceWidth = 10.0f * 1080 / 1920;
  for (auto [w, h] : {std::pair{600, 800}, std::pair{1080, 1440}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    EXPECT_FLOAT_EQ(5.0f * (1080.0f / 1920.0f) / (float(w) / float(h)), 3.75f) << "what the width rule gives";
    platform.display.SetSize(w, h);
    Camera* camera = LoadFittedCamera();
    Frames(1);
    EXPECT_FLOAT_EQ(camera->halfHeight, CameraController::kMinHalfHeight);
    EXPECT_GE(camera->halfHeight - 3.5f, 1.0f) << "a whole unit of room under the gelmo's centre";
    const float visibleWidth = 2 * camera->halfHeight * float(w) / float(h);
    EXPECT_FLOAT_EQ(visibleWidth, 6.75f);
    EXPECT_GT(visibleWidth, referenceWidth) << "the shaft shows wider than on the reference screen";
  }
}

TEST_F(CameraFitTest, TheCameraFitFollowsAScreenThatChangesShapeMidRun) {
  platform.display.SetSize(540, 960);
  Camera* camera = LoadFittedCamera();
  Frames(2);
  ASSERT_FLOAT_EQ(camera->halfHeight, 5);
  platform.display.SetSize(540, 1188);  // a tall phone shape, 1:2.2
  Frames(1);
  EXPECT_NEAR(camera->halfHeight, 5.0f * (1188.0f / 540.0f) * 1080 / 1920, 1e-4f);
  platform.display.SetSize(0, 0);  // minimised: the last fit stands
  Frames(1);
  EXPECT_NEAR(camera->halfHeight, 6.1875f, 1e-4f);
  platform.display.SetSize(540, 960);
  Frames(1);
  EXPECT_FLOAT_EQ(camera->halfHeight, 5);
}

class ShakeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    build1 = [this] { s = RunScene::Build(false, 20); };
    app->LoadNow(1);
    Frames(1);
  }
  Vector3 Camera() const { return s.cameraObject->transform().position; }
  RunScene s;
};

TEST_F(ShakeTest, TheCameraRisesFiveUnitsPerSecondOfGameTimeWhileTheRunPlays) {
  EXPECT_EQ(platform.display.FrameRate(), 60);
  const float start = Camera().y;
  RunFor(2, 1.0 / 50.0);
  // 2 s at 5 units a second is 10; one frame of 1/50 s moves 0.1, so the tolerance forgives a
  // single frame.
  EXPECT_NEAR(Camera().y - start, 10, 0.11f);
  EXPECT_EQ(Camera().x, 0);
  EXPECT_EQ(Camera().z, -10);

  s.main->pause = 0;
  const float paused = Camera().y;
  RunFor(2, 1.0 / 50.0);
  EXPECT_EQ(Camera().y, paused);

  s.main->pause = 1;
  Time::SetScale(1.25f);
  RunFor(2, 1.0 / 50.0);
  EXPECT_NEAR(Camera().y - paused, 12.5f, 0.11f);
}

TEST_F(ShakeTest, AShakeLastsItsDurationOfGameTimeAndReturnsExactlyToTheRisenPosition) {
  s.shake->SetShakeAmount(0.1f);
  s.shake->SetShakeDuration(0.2f);
  int shakenFrames = 0;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1, 1.0 / 60.0);
    const Vector3 offset = Camera() - s.shake->OriginalPos();
    if (offset.magnitude() > 0) ++shakenFrames;
    EXPECT_LE(offset.magnitude(), 0.1f + 1e-5f);
  }
  // 0.2 s at 60 frames a second is 12 frames, with one frame of slack either way.
  EXPECT_GE(shakenFrames, 11);
  EXPECT_LE(shakenFrames, 13);
  EXPECT_EQ(Camera(), s.shake->OriginalPos());
  EXPECT_EQ(s.shake->ShakeDuration(), 0);

  // At time scale 0 the frame time is 0: the shake waits for the game to resume.
  s.shake->SetShakeDuration(0.2f);
  Time::SetScale(0);
  // A full real second, five times the shake's length, must use up none of it.
  Frames(60);
  EXPECT_FLOAT_EQ(s.shake->ShakeDuration(), 0.2f);
  Time::SetScale(1);
  Frames(20);
  EXPECT_EQ(Camera(), s.shake->OriginalPos());
}

TEST_F(ShakeTest, ANegativeDurationIsNoShake) {
  s.shake->SetShakeDuration(-1);
  Frames(1);
  EXPECT_EQ(s.shake->ShakeDuration(), 0);
  EXPECT_EQ(Camera(), s.shake->OriginalPos());
}

}  // namespace
}  // namespace gelmo::testing
