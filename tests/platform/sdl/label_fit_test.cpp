// Every label on a button fits inside it: each line of its text, measured in the game's font at
// its size (with the outline the renderer draws around it), is no wider than the button, on the
// menu's screens, its panels and the run's panels, at 1080 x 1920 where one reference pixel is
// one pixel.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "platform/sdl/sdl_text_cache.hpp"
#include "scenes/scenes_fixture.hpp"
#include "scenes/scenes_panel.hpp"

namespace gelmo::testing {
namespace {

const std::string kFontPath = std::string(GELMO_BINARY_DIR) + "/data/fonts/DejaVuSans-Bold.ttf";

class LabelFitTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    platform->display.SetSize(1080, 1920);
    ASSERT_EQ(TTF_Init(), 0);
  }
  void TearDown() override {
    TTF_Quit();
    SceneTest::TearDown();
  }
  // Every label under a button on screen now; panels waiting below the screen are looked at too.
  void CheckLabels(const std::string& where) {
    World::Current().ForEachObject([&](SceneObject& o) {
      UiText* text = o.Find<UiText>();
      if (!text || text->text().empty() || !o.shown()) return;
      SceneObject* button = nullptr;
      for (SceneObject* up = &o; up && !button; up = up->parent())
        if (up->Find<UiButton>()) button = up;
      if (!button) return;
      const ScreenRect box = button->Find<UiRect>()->ComputeScreenRect(1080, 1920);
      const ScreenRect label = o.Find<UiRect>()->ComputeScreenRect(1080, 1920);
      if (!box.Contains({label.x + label.w / 2, label.y + label.h / 2})) return;  // a note beside it
      const float width = box.w;
      const int size = int(std::lround(text->fontSize));
      TTF_Font* font = TTF_OpenFont(kFontPath.c_str(), size);
      ASSERT_NE(font, nullptr) << TTF_GetError();
      std::istringstream lines(text->text());
      for (std::string line; std::getline(lines, line);) {
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, line.c_str(), &w, &h), 0);
        const int outline = 2 * SdlTextCache::OutlineWidthFor(text->fontSize);
        EXPECT_LE(float(w + outline), width) << where << ": \"" << line << "\" on " << button->name();
      }
      TTF_CloseFont(font);
    });
  }
};

TEST_F(LabelFitTest, EveryButtonsLabelFitsItsButton) {
  Frames(2);
  World::Current().FindNamed("LayoutButton")->Find<UiButton>()->Click();
  Frames(40);
  CheckLabels("menu");
  for (const char* control : {"TutorialResetButton", "ShakeButton", "BlinkingButton", "BuzzButton"})
    for (int i = 0; i < 3; ++i) {  // each of their texts in turn
      World::Current().FindNamed(control)->Find<UiButton>()->Click();
      Frames(1);
      CheckLabels(control);
    }
  StartRun();
  Frames(10);
  CheckLabels("run");
}

}  // namespace
}  // namespace gelmo::testing
