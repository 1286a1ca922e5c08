// A closed panel waits wholly below the screen on every screen shape: on a tall phone its shade
// must not peek in over the bottom of the shaft.
#include <gtest/gtest.h>

#include "scenes_fixture.hpp"

namespace gelmo::testing {
namespace {

TEST_F(SceneTest, ClosedPanelsWaitWhollyBelowTheScreenOnEveryShape) {
  const int shapes[][2] = {{1080, 1920}, {540, 1320}, {540, 1188}, {720, 960}};
  for (const auto& shape : shapes) {
    platform->display.SetSize(shape[0], shape[1]);
    app->LoadNow(kRunScene);
    Frames(3);
    for (const char* name : {"PausePanelContent", "PopupContent"}) {
      SceneObject* o = World::Current().FindNamed(name);
      ASSERT_NE(o, nullptr) << name;
      ScreenRect r = o->Find<UiRect>()->ComputeScreenRect(shape[0], shape[1]);
      EXPECT_LE(r.y + r.h, 0.0f) << name << " shows " << (r.y + r.h) << " px on " << shape[0] << "x"
                                 << shape[1];
    }
  }
}

}  // namespace
}  // namespace gelmo::testing
