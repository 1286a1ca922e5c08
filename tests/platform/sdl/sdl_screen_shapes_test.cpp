// The real game drawn offscreen on every screen shape it supports, checked by its pixels: the
// walls reach the top and the bottom rows, the gelmo is whole in the picture, and every label
// stands out from what is behind it by at least 4.5:1. A pixel belongs to the walls (or the
// gelmo, or a label) when drawing the same frame without them changes it. The pictures are
// kept in the build's screens/ folder for a look.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/scene_data.hpp"
#include "platform/log.hpp"
#include "platform/sdl/sdl_front_end.hpp"
#include "platform/sdl/sdl_text_cache.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "player/player_controller.hpp"
#include "run/game_controller.hpp"
#include "scenes/content.hpp"
#include "scenes/scenes.hpp"
#include "score/pause_controller.hpp"
#include "stage/main_controller.hpp"
#include "stage/no_death_mode.hpp"

namespace gelmo {
namespace {

const std::string kFontPath = std::string(GELMO_BINARY_DIR) + "/data/fonts/DejaVuSans-Bold.ttf";

struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // 0xAARRGGBB
  uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

float Channel(uint32_t p, int shift) {
  float v = float((p >> shift) & 0xff) / 255.0f;
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
float Luminance(uint32_t p) {
  return 0.2126f * Channel(p, 16) + 0.7152f * Channel(p, 8) + 0.0722f * Channel(p, 0);
}
float Contrast(float l1, float l2) {
  return (std::max(l1, l2) + 0.05f) / (std::min(l1, l2) + 0.05f);
}
int ColourDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s : {0, 8, 16}) d = std::max(d, std::abs(int((a >> s) & 0xff) - int((b >> s) & 0xff)));
  return d;
}

// The game on the offscreen front end, with the real scenes and the shipped data.
class Game {
 public:
  Game(int w, int h, bool tutorialDone = true) {
    Log::SetEcho(false);
    Time::SetScale(1);
    if (Sprites::Count() == 0) BuildContent();
    std::string error;
    auto data = LoadSceneData(std::string(GELMO_SOURCE_DIR) + "/assets/scene_data.json", &error);
    EXPECT_TRUE(data) << error;
    if (data) _data = *data;
    SdlFrontEndConfig config;
    config.width = w;
    config.height = h;
    config.offscreen = true;
    config.offscreenMaxWidth = 720;
    config.offscreenMaxHeight = 1320;
    config.sound = false;
    config.fontPath = kFontPath;
    opened = frontEnd.Open(config, &error);
    EXPECT_TRUE(opened) << error;
    if (!opened) return;
    app = std::make_unique<App>(frontEnd.services(&store));
    frontEnd.Attach(app.get());
    RegisterGameScenes(_data);
    app->LoadNow(kMenuScene);
    if (tutorialDone) store.SetInt("completeTutorial", 1);  // the run starts straight away
    Frames(10);
  }
  ~Game() {
    NoDeathMode::SetEnabled(false);
    if (app) app->Shutdown();
    frontEnd.Attach(nullptr);
    app.reset();
  }
  void Frames(int n) { frontEnd.RunOffscreen(*app, n); }
  void Press(Key k) {
    app->services().input->tracker()->PressKey(k);
    Frames(2);
  }
  // Into a run with the keys; `hold` frames later (the tutorial's first step holds the
  // start still), or well into it.
  void StartRun(int frames = 150) {
    NoDeathMode::SetEnabled(true);
    Press(Key::Enter);  // PLAY: on to the pre-game screen
    Frames(30);
    Press(Key::Enter);  // START
    EXPECT_EQ(Scenes::currentIndex(), kRunScene);
    Frames(frames);
  }

  // The last frame drawn again, without the sprites or labels `drop` picks, as a picture.
  template <class DropSprite, class DropLabel>
  Picture Draw(DropSprite dropSprite, DropLabel dropLabel) {
    RenderFrame f = app->lastFrame();
    std::erase_if(f.sprites, [&](const SpriteDraw& d) { return dropSprite(d); });
    std::erase_if(f.ui, [&](const UiDraw& d) { return dropLabel(d); });
    frontEnd.renderer()->Render(f);
    frontEnd.Present();
    Picture p;
    int pitch = 0;
    const uint32_t* px = frontEnd.OffscreenPixels(&p.w, &p.h, &pitch);
    p.px.resize(size_t(p.w) * size_t(p.h));
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) p.px[size_t(y) * size_t(p.w) + size_t(x)] = px[y * pitch + x];
    return p;
  }
  Picture Full() {
    return Draw([](const SpriteDraw&) { return false; }, [](const UiDraw&) { return false; });
  }
  Picture WithoutSprites(const std::string& prefix) {
    return Draw(
        [&](const SpriteDraw& d) {
          const SpriteInfo* s = Sprites::Get(d.sprite);
          return s && s->name.rfind(prefix, 0) == 0;
        },
        [](const UiDraw&) { return false; });
  }
  void Save(const std::string& name) {
    std::filesystem::create_directories(std::string(GELMO_BINARY_DIR) + "/screens");
    Full();
    std::string error;
    EXPECT_TRUE(frontEnd.SaveScreenshot(std::string(GELMO_BINARY_DIR) + "/screens/" + name + ".png", &error))
        << error;
  }
  // Pixels of the game's screen per world unit, and where the walls' inner faces are.
  float PixelsPerUnit() {
    return float(frontEnd.renderer()->viewport().h) / (2 * app->lastFrame().halfHeight);
  }
  float InnerFacePx(int side) {
    const PixelRect& vp = frontEnd.renderer()->viewport();
    return float(vp.x) + float(vp.w) * 0.5f + float(side) * _data.walls.innerFaceX * PixelsPerUnit();
  }

  SdlFrontEnd frontEnd;
  MemoryStore store;
  std::unique_ptr<App> app;
  bool opened = false;

 private:
  SceneData _data;
};

// The walls cover both edges of the screen in its top and bottom rows.
void ExpectWallsCoverTheWholeHeight(Game& g, const std::string& label) {
  Picture full = g.Full(), bare = g.WithoutSprites("wall/");
  for (int side : {-1, 1}) {
    int from = side < 0 ? 0 : int(std::ceil(g.InnerFacePx(1))) + 3;
    int to = side < 0 ? int(g.InnerFacePx(-1)) - 3 : full.w;
    ASSERT_GT(to - from, 2) << label;
    for (int y : {0, full.h - 1}) {
      int walls = 0;
      for (int x = from; x < to; ++x) walls += full.at(x, y) != bare.at(x, y);
      EXPECT_GE(walls * 10, (to - from) * 9)
          << label << ": the " << (side < 0 ? "left" : "right") << " wall in row " << y << " covers " << walls
          << " of " << (to - from) << " pixels";
    }
  }
}

// The gelmo is drawn and no part of it is cut off by the picture's edges.
void ExpectGelmoWholeInThePicture(Game& g, const std::string& label) {
  Picture full = g.Full(), bare = g.WithoutSprites("gelmo/");
  int count = 0, top = full.h, bottom = -1;
  for (int y = 0; y < full.h; ++y)
    for (int x = 0; x < full.w; ++x)
      if (full.at(x, y) != bare.at(x, y)) ++count, top = std::min(top, y), bottom = std::max(bottom, y);
  EXPECT_GT(count, 400) << label << ": the gelmo is not in the picture";
  EXPECT_GT(top, 0) << label;
  EXPECT_LT(bottom, full.h - 1) << label << ": the gelmo is cut off at the bottom";
}

TEST(ScreenShapes, WallsCoverEveryShapeFromTallPhonesToTabletsAndTheGelmoStaysInThePicture) {
  struct Case {
    int w, h;
    const char* name;
  } shapes[] = {
      {540, 1320, "9x22"}, {540, 1188, "9x19.8"}, {540, 1080, "1x2"}, {540, 960, "9x16"}, {720, 960, "3x4"}};
  for (const Case& c : shapes) {
    Game g(c.w, c.h);
    ASSERT_TRUE(g.opened);
    std::string label = std::string("menu ") + c.name;
    ExpectWallsCoverTheWholeHeight(g, label);
    g.Save(std::string("menu_") + c.name);
    g.StartRun(2);
    ExpectWallsCoverTheWholeHeight(g, std::string("start of a run ") + c.name);
    g.Frames(150);
    label = std::string("run ") + c.name;
    ExpectWallsCoverTheWholeHeight(g, label);
    ExpectGelmoWholeInThePicture(g, label);
    g.Save(std::string("run_") + c.name);
  }
}

TEST(ScreenShapes, AWindowResizedMidRunIsRefittedAtOnce) {
  Game g(540, 960);
  ASSERT_TRUE(g.opened);
  g.StartRun();
  const int sizes[][2] = {{540, 1188}, {720, 960}, {540, 1320}};
  for (const auto& s : sizes) {
    ASSERT_TRUE(g.frontEnd.ResizeOffscreen(s[0], s[1]));
    g.Frames(2);
    std::string label = "resized to " + std::to_string(s[0]) + "x" + std::to_string(s[1]);
    ExpectWallsCoverTheWholeHeight(g, label);
    ExpectGelmoWholeInThePicture(g, label);
    g.Save("run_resized_" + std::to_string(s[0]) + "x" + std::to_string(s[1]));
  }
}

// Every label's own pixels against the pixels right around them: the ring just outside the
// glyphs, as wide as the outline and one more, which is what the eye reads the text against.
void ExpectReadableLabels(Game& g, const std::string& label) {
  Picture full = g.Full();
  const RenderFrame& f = g.app->lastFrame();
  const PixelRect vp = g.frontEnd.renderer()->viewport();
  const float k = float(vp.h) / float(f.screenHeight);
  int measured = 0;
  for (const UiDraw& d : f.ui) {
    if (d.kind != UiDrawKind::Text || !d.text || d.text->empty() || d.color.a <= 0) continue;
    Picture bare = g.Draw([](const SpriteDraw&) { return false; },
                          [&](const UiDraw& u) { return u.textKey == d.textKey; });
    const uint32_t ink = 0xff000000u | uint32_t(std::lround(std::clamp(d.color.r, 0.f, 1.f) * 255)) << 16 |
                         uint32_t(std::lround(std::clamp(d.color.g, 0.f, 1.f) * 255)) << 8 |
                         uint32_t(std::lround(std::clamp(d.color.b, 0.f, 1.f) * 255));
    const int reach = SdlTextCache::OutlineWidthFor(d.fontSize * k) + 1;
    std::vector<char> fill(full.px.size(), 0);
    int fills = 0;
    for (size_t i = 0; i < full.px.size(); ++i)
      if (full.px[i] != bare.px[i] && ColourDistance(full.px[i], ink) <= 40) fill[i] = 1, ++fills;
    if (fills < 20) continue;  // off screen or hidden
    std::vector<float> ring;
    for (int y = 0; y < full.h; ++y)
      for (int x = 0; x < full.w; ++x) {
        size_t i = size_t(y) * size_t(full.w) + size_t(x);
        if (fill[i] || ColourDistance(full.px[i], ink) <= 40) continue;
        bool near = false;
        for (int dy = -reach; dy <= reach && !near; ++dy)
          for (int dx = -reach; dx <= reach && !near; ++dx) {
            int nx = x + dx, ny = y + dy;
            near = nx >= 0 && ny >= 0 && nx < full.w && ny < full.h &&
                   fill[size_t(ny) * size_t(full.w) + size_t(nx)];
          }
        if (near) ring.push_back(Contrast(Luminance(ink), Luminance(full.px[i])));
      }
    ASSERT_FALSE(ring.empty()) << label << ": \"" << *d.text << "\"";
    std::nth_element(ring.begin(), ring.begin() + long(ring.size() / 2), ring.end());
    EXPECT_GE(ring[ring.size() / 2], 4.5f)
        << label << ": \"" << *d.text << "\" stands out only " << ring[ring.size() / 2] << ":1";
    ++measured;
  }
  EXPECT_GT(measured, 0) << label << ": no label was measured";
}

TEST(ReadableText, EveryLabelOfTheMenuARunThePauseScreenAndTheTutorialStandsOutByFourAndAHalfToOne) {
  for (const auto& size : {std::pair{540, 960}, std::pair{540, 1188}}) {
    const std::string shape = std::to_string(size.first) + "x" + std::to_string(size.second);
    {
      Game g(size.first, size.second);
      ASSERT_TRUE(g.opened);
      ExpectReadableLabels(g, "menu at " + shape);
      g.StartRun();
      ExpectReadableLabels(g, "run at " + shape);
      g.Press(Key::P);
      g.Frames(60);
      ExpectReadableLabels(g, "pause at " + shape);
      g.Save("pause_" + shape);
    }
    Game first(size.first, size.second, false);  // a first run: the tutorial's messages
    first.StartRun(60);
    ExpectReadableLabels(first, "tutorial at " + shape);
    first.Save("tutorial_" + shape);
  }
}

}  // namespace
}  // namespace gelmo

namespace gelmo {
namespace {

TEST(FocusRing, AnArrowKeyShowsWhichButtonEnterWillPressAndATouchHidesIt) {
  Game g(540, 960);
  ASSERT_TRUE(g.opened);
  Picture before = g.Full();
  g.Press(Key::Down);  // the first arrow focuses the primary button, PLAY
  Picture ring = g.Full();
  g.Save("menu_focus");
  SceneObject* play = World::Current().FindNamed("PlayButton");
  ASSERT_NE(play, nullptr);
  ScreenRect r = play->Find<UiRect>()->ComputeScreenRect(Display::width(), Display::height());
  const float k = float(ring.h) / float(Display::height());
  // The ring lies just outside the button: count changed pixels in a band around it.
  int changed = 0, elsewhere = 0;
  for (int y = 0; y < ring.h; ++y)
    for (int x = 0; x < ring.w; ++x) {
      if (ring.at(x, y) == before.at(x, y)) continue;
      float sx = float(x) / k, sy = float(ring.h - 1 - y) / k;  // UI pixels, bottom-left origin
      bool nearButton = sx > r.x - 60 && sx < r.x + r.w + 60 && sy > r.y - 60 && sy < r.y + r.h + 60;
      (nearButton ? changed : elsewhere)++;
    }
  EXPECT_GT(changed, 200);
  EXPECT_LT(elsewhere, changed / 10) << "only the ring should appear";
  g.app->services().input->tracker()->Down(1, {10, 10});
  g.Frames(1);
  g.app->services().input->tracker()->Up(1, {10, 10});
  g.Frames(1);
  Picture after = g.Full();
  int left = 0;
  for (size_t i = 0; i < after.px.size(); ++i) left += after.px[i] != before.px[i];
  EXPECT_LT(left, changed / 10) << "a touch hides the ring";
}

TEST(SettingPictures, EverySettingAndItsBossAreDrawnFromPicturesMadeAhead) {
  // A run in each setting, its boss fought, then beaten (the next setting comes in within the
  // scene): SDL is never left to scale a large picture, which it would do in every frame.
  for (int setting = 0; setting < 3; ++setting) {
    GameController::startSetting = setting;
    Game g(540, 960);
    ASSERT_TRUE(g.opened);
    g.StartRun(60);
    // A boss comes after a while of play: the pictures the scene listed are made by then (on a
    // slow build that takes more frames than the 60 above).
    for (int i = 0; i < 600 && g.frontEnd.renderer()->sprites().BackgroundBusy(); ++i) g.Frames(1);
    GameController* game = MainController::instance ? MainController::instance->GameController() : nullptr;
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GameState(), setting);
    game->SetSelectBoss(game->SelectBoss() + 1);  // the setting's boss, as the score brings it
    g.Frames(240);
    game->SetGameState(game->GameState() + 1);  // as its defeat does
    g.Frames(240);
    GameController::startSetting = 0;
    const SpriteInfo* scaled = Sprites::Get(g.frontEnd.renderer()->lastLargeScaled());
    EXPECT_EQ(g.frontEnd.renderer()->largeScaledDraws(), 0u)
        << "setting " << setting << ": " << (scaled ? scaled->name : std::string("?"));
  }
}

}  // namespace
}  // namespace gelmo
