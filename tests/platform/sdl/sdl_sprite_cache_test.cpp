// Prepared pictures on SDL's software renderer, read back from the surface: a scaled and
// mirrored sprite must come out as SDL itself would have drawn it, each (size, mirroring) has
// its own picture, opaque pictures still blend when tinted transparent, a sparse picture's
// bands leave nothing out, leaving out the background fill never leaves a stale pixel, and a
// solid picture copied without blending in its middle looks as if blended whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/sdl/sdl_memory.hpp"
#include "platform/sdl/sdl_renderer.hpp"

namespace gelmo {
namespace {

struct Screen100x200 {
  explicit Screen100x200(WorkerPool* pool = nullptr) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<SdlRenderer>(sdl, std::string(), pool);
    renderer->SetViewport(GameViewport(100, 200));
  }
  ~Screen100x200() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  void Draw(const RenderFrame& f) {
    renderer->Render(f);
    SDL_RenderPresent(sdl);
  }
  uint32_t Rgb(int x, int y) const {
    return static_cast<const uint32_t*>(surface->pixels)[y * 100 + x] & 0xffffff;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
};

RenderFrame CameraFrame(float halfHeight = 10) {  // 10: 10 pixels per unit
  RenderFrame f;
  f.hasCamera = true;
  f.halfHeight = halfHeight;
  f.background = {0, 0, 1, 1};
  return f;
}

SpriteDraw At(SpriteId id, float x, float y, float a = 1, float d = 1, Color c = {}) {
  SpriteDraw s;
  s.sprite = id;
  s.x = x, s.y = y, s.a = a, s.d = d;
  s.color = c;
  return s;
}

// Every pixel different, so a picture drawn the wrong way round or shifted shows.
// `clearCorner`: its top left pixel transparent, so it is not opaque.
SpriteId Gradient(const char* name, bool clearCorner = false) {
  SpriteInfo info;
  info.name = name;
  info.image = Image(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      info.image.at(x, y) = PackRGBA(uint8_t(20 + x * 23), uint8_t(20 + y * 23), 90);
  if (clearCorner) info.image.at(0, 0) = 0;
  info.pixelsPerUnit = 10;
  return Sprites::Add(std::move(info));
}

TEST(SdlSpriteCache, ScaledAndMirroredSpritesMatchWhatSdlWouldDraw) {
  SpriteId id = Gradient("test/cache_gradient");
  struct Case {
    const char* what;
    float a, d;
    int flip;
  };
  for (const Case& c : {Case{"scaled", 2, 2, SDL_FLIP_NONE}, Case{"mirrored", -2, 2, SDL_FLIP_HORIZONTAL},
                        Case{"upside down", 2, -2, SDL_FLIP_VERTICAL},
                        Case{"mirrored at its size", -1, 1, SDL_FLIP_HORIZONTAL}}) {
    Screen100x200 engine;
    RenderFrame f = CameraFrame();
    f.sprites.push_back(At(id, 0, 0, c.a, c.d));
    engine.Draw(f);

    // The same picture through SDL alone: centred on the screen's middle (50, 100).
    Screen100x200 raw;
    SDL_Texture* t = SDL_CreateTexture(raw.sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 10, 10);
    SDL_UpdateTexture(t, nullptr, Sprites::Get(id)->image.pixels.data(), 40);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    int w = int(std::abs(c.a) * 10), h = int(std::abs(c.d) * 10);
    SDL_Rect dst{50 - w / 2, 100 - h / 2, w, h};
    SDL_SetRenderDrawColor(raw.sdl, 0, 0, 255, 255);
    SDL_RenderClear(raw.sdl);
    SDL_RenderCopyEx(raw.sdl, t, nullptr, &dst, 0, nullptr, SDL_RendererFlip(c.flip));
    SDL_RenderPresent(raw.sdl);
    SDL_DestroyTexture(t);

    int wrong = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 100; ++x) wrong += engine.Rgb(x, y) != raw.Rgb(x, y);
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

constexpr uint32_t GradientAt(int x, int y) {
  return uint32_t(20 + x * 23) << 16 | uint32_t(20 + y * 23) << 8 | 90;
}
constexpr uint32_t kBlue = 0x0000ff;

TEST(SdlSpriteCache, EachSizeAndMirroringHasItsOwnPictureMadeOnce) {
  Screen100x200 o;
  SpriteId id = Gradient("test/cache_key");
  RenderFrame f = CameraFrame();
  f.sprites.push_back(At(id, -3, 5, 1, 1));    // x 15..25, y 45..55
  f.sprites.push_back(At(id, 3, 5, -1, 1));    // mirrored: x 75..85
  f.sprites.push_back(At(id, -3, -5, 1, -1));  // upside down: y 145..155
  f.sprites.push_back(At(id, 3, -5, 2, 1));    // twice as wide: x 70..90, y 145..155
  for (int i = 0; i < 3; ++i) o.Draw(f);
  const SdlSpriteCache& cache = o.renderer->sprites();
  EXPECT_EQ(cache.preparedBuilds(), 4);
  EXPECT_EQ(o.Rgb(15, 45), GradientAt(0, 0));
  EXPECT_EQ(o.Rgb(24, 54), GradientAt(9, 9));
  EXPECT_EQ(o.Rgb(75, 45), GradientAt(9, 0));
  EXPECT_EQ(o.Rgb(84, 45), GradientAt(0, 0));
  EXPECT_EQ(o.Rgb(15, 145), GradientAt(0, 9));
  EXPECT_EQ(o.Rgb(15, 154), GradientAt(0, 0));
  // (Scaled pixels blend or not with the scale mode another test may have chosen.)
  EXPECT_NE(o.Rgb(70, 150), kBlue);
  EXPECT_NE(o.Rgb(89, 150), kBlue);
  EXPECT_EQ(o.Rgb(90, 150), kBlue);

  // Another camera scale makes the pictures stale: they are made again at the new size.
  RenderFrame zoomed = CameraFrame(5);  // 20 pixels per unit
  zoomed.sprites.push_back(At(id, 0, 0));
  o.Draw(zoomed);
  EXPECT_EQ(cache.preparedBuilds(), 5);
  EXPECT_EQ(cache.preparedCount(), 1u);
  EXPECT_EQ(o.Rgb(40, 90), GradientAt(0, 0));
  EXPECT_EQ(o.Rgb(59, 109), GradientAt(9, 9));
  EXPECT_EQ(o.Rgb(60, 100), kBlue);
}

TEST(SdlSpriteCache, ASpriteDrawnAtEverNewSizesStillDrawsEachOne) {
  Screen100x200 o;
  SpriteId id = Gradient("test/cache_growing");
  const SdlSpriteCache& cache = o.renderer->sprites();
  for (int width = 11; width <= 40; ++width) {
    RenderFrame f = CameraFrame();
    SpriteDraw d = At(id, 0, 0, float(width) / 10.0f, 1);
    d.x = float(width) / 20.0f - 5.0f;  // the left edge stays at x = 0
    f.sprites.push_back(d);
    o.Draw(f);
    EXPECT_EQ(o.Rgb(0, 100), GradientAt(0, 5)) << width;
    EXPECT_NE(o.Rgb(width - 1, 100), kBlue) << width;
    EXPECT_EQ(o.Rgb(width, 100), kBlue) << width;
  }
  EXPECT_LE(cache.preparedBuilds(), SdlSpriteCache::kMaxPreparedPerSprite);
}

TEST(SdlSpriteCache, AnOpaquePictureTintedTransparentStillBlends) {
  Screen100x200 o;
  SpriteInfo info;
  info.name = "test/cache_opaque";
  info.image = Image(10, 10, PackRGBA(255, 0, 0));
  info.pixelsPerUnit = 10;
  SpriteId id = Sprites::Add(std::move(info));
  RenderFrame f = CameraFrame();
  f.sprites.push_back(At(id, 0, 0, 1, 1));
  f.sprites.push_back(At(id, 0, 3, 1, 1, {1, 1, 1, 0.5f}));
  o.Draw(f);
  o.Draw(f);
  EXPECT_EQ(o.Rgb(50, 100), 0xff0000u);
  uint32_t half = o.Rgb(50, 70);
  EXPECT_NEAR(int(half >> 16), 128, 2);
  EXPECT_NEAR(int(half & 0xff), 127, 2);
}

TEST(SdlSpriteCache, ASparsePictureDrawsEveryPartOfIt) {
  Screen100x200 o;
  // A tall picture, transparent but for three small blobs far apart and a faint haze.
  SpriteInfo info;
  info.name = "test/cache_sparse";
  info.image = Image(100, 200, 0);
  auto blob = [&](int x0, int y0, uint32_t c) {
    for (int y = y0; y < y0 + 6; ++y)
      for (int x = x0; x < x0 + 6; ++x) info.image.at(x, y) = c;
  };
  blob(2, 3, PackRGBA(255, 0, 0));
  blob(90, 3, PackRGBA(0, 255, 0));
  blob(47, 150, PackRGBA(255, 255, 0));
  info.image.at(99, 199) = PackRGBA(255, 255, 255, 255);
  info.pixelsPerUnit = 10;
  SpriteId id = Sprites::Add(std::move(info));
  RenderFrame f = CameraFrame();
  f.sprites.push_back(At(id, 0, 0));  // fills the screen exactly
  o.Draw(f);
  const SdlSpriteCache& cache = o.renderer->sprites();
  ASSERT_GT(cache.bands().size(), 0u) << "the picture should be drawn in bands";
  EXPECT_EQ(o.Rgb(2, 3), 0xff0000u);
  EXPECT_EQ(o.Rgb(7, 8), 0xff0000u);
  EXPECT_EQ(o.Rgb(95, 8), 0x00ff00u);
  EXPECT_EQ(o.Rgb(47, 150), 0xffff00u);
  EXPECT_EQ(o.Rgb(99, 199), 0xffffffu);
  EXPECT_EQ(o.Rgb(50, 50), kBlue);
  EXPECT_EQ(o.Rgb(20, 5), kBlue);
  // Its texture keeps the bands only.
  const SdlSpriteCache::Picture* p = o.renderer->sprites().Prepared(id, 100, 200, false, false);
  ASSERT_NE(p, nullptr);
  EXPECT_LT(p->textureWidth * p->textureHeight, 100 * 200 / 4);
}

TEST(SdlSpriteCache, ASparsePictureTurnedIsDrawnWhole) {
  Screen100x200 o;
  // One red blob in a corner of an empty square: a quarter turn carries it to the next corner.
  SpriteInfo info;
  info.name = "test/cache_sparse_turned";
  info.image = Image(100, 100, 0);
  for (int y = 10; y < 16; ++y)
    for (int x = 10; x < 16; ++x) info.image.at(x, y) = PackRGBA(255, 0, 0);
  info.pixelsPerUnit = 10;
  SpriteId id = Sprites::Add(std::move(info));
  RenderFrame f = CameraFrame();
  SpriteDraw turned = At(id, 0, 0);
  turned.a = 0, turned.b = 1, turned.c = -1, turned.d = 0;
  f.sprites.push_back(turned);
  o.Draw(f);
  o.Draw(f);  // the turned picture, made in the background meanwhile, if it was not at first
  o.renderer->sprites().WaitForBackground();
  o.Draw(f);
  int red = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 100; ++x)
      red += (o.Rgb(x, y) & 0xff0000u) > 0x800000u && (o.Rgb(x, y) & 0xffu) < 0x80u;
  EXPECT_GE(red, 20);
  EXPECT_LE(red, 60);
  // The picture spans y 50..150 on screen; the blob ends up near one of its two neighbouring corners.
  const bool left = o.Rgb(12, 137) != kBlue, right = o.Rgb(87, 62) != kBlue;
  EXPECT_TRUE(left || right);
}

TEST(SdlSpriteCache, TheBackgroundFillIsLeftOutOnlyWhereSomethingOpaqueCoversIt) {
  Screen100x200 o;
  SpriteInfo info;
  info.name = "test/cache_cover";
  info.image = Image(120, 220, PackRGBA(0, 255, 0));
  info.pixelsPerUnit = 10;
  SpriteId id = Sprites::Add(std::move(info));
  RenderFrame covered = CameraFrame();
  covered.sprites.push_back(At(id, 0, 0));
  o.Draw(covered);
  EXPECT_EQ(o.Rgb(0, 0), 0x00ff00u);
  EXPECT_EQ(o.Rgb(99, 199), 0x00ff00u);
  // The same sprite moved aside, then drawn half transparent: the fill must be back.
  RenderFrame aside = CameraFrame();
  aside.sprites.push_back(At(id, 6, 0));
  o.Draw(aside);
  EXPECT_EQ(o.Rgb(0, 100), kBlue);
  RenderFrame faint = CameraFrame();
  faint.sprites.push_back(At(id, 0, 0, 1, 1, {1, 1, 1, 0.5f}));
  o.Draw(faint);
  uint32_t mixed = o.Rgb(50, 100);
  EXPECT_NEAR(int((mixed >> 8) & 0xff), 128, 2);
  EXPECT_NEAR(int(mixed & 0xff), 127, 2);
}

}  // namespace
}  // namespace gelmo

namespace gelmo {
namespace {

// A card: solid in the middle, a half-transparent green rim and transparent corners. Its
// opaque middle is copied without blending; every pixel must still come out as a blend would
// give it, and a tint that fades the card must blend the middle too.
TEST(SdlSpriteCache, ASolidPictureCopiedInItsMiddleLooksAsIfBlendedWhole) {
  Screen100x200 o;
  SpriteInfo info;
  info.name = "test/cache_card";
  info.image = Image(40, 30, PackRGBA(255, 0, 0));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      bool rim = x == 0 || y == 0 || x == 39 || y == 29;
      bool corner = (x < 3 || x > 36) && (y < 3 || y > 26);
      if (rim) info.image.at(x, y) = PackRGBA(0, 255, 0, 128);
      if (corner) info.image.at(x, y) = 0;
    }
  info.pixelsPerUnit = 10;
  SpriteId id = Sprites::Add(std::move(info));
  RenderFrame f = CameraFrame();
  f.sprites.push_back(At(id, 0, 0));                          // screen pixels 30..69, 85..114
  f.sprites.push_back(At(id, 0, -6, 1, 1, {1, 1, 1, 0.5f}));  // faded, 145..174
  o.Draw(f);
  o.Draw(f);
  // The picture drawn above, from the cache (a second request for a size makes nothing new).
  const SdlSpriteCache::Picture* card = o.renderer->sprites().Prepared(id, 40, 30, false, false);
  ASSERT_NE(card, nullptr);
  EXPECT_GT(card->core.w * card->core.h, 40 * 30 / 2) << "the middle is drawn apart";
  EXPECT_EQ(o.Rgb(50, 100), 0xff0000u);
  EXPECT_EQ(o.Rgb(31, 100), 0xff0000u);
  EXPECT_EQ(o.Rgb(30, 85), kBlue) << "a transparent corner";
  uint32_t rim = o.Rgb(30, 100);
  EXPECT_NEAR(int((rim >> 8) & 0xff), 128, 2) << "the rim is blended";
  EXPECT_NEAR(int(rim & 0xff), 127, 2);
  uint32_t faded = o.Rgb(50, 160);
  EXPECT_NEAR(int(faded >> 16), 128, 2) << "a faded card blends its middle too";
  EXPECT_NEAR(int(faded & 0xff), 127, 2);
}

// Pictures are held for the scene that shows them: a scene load drops the last scene's, and a
// new list for the same scene drops those of the sprites it no longer lists (not the others).
TEST(SdlSpriteCache, PicturesAreHeldOnlyForWhatTheSceneLists) {
  Screen100x200 o;
  SpriteId shown = Gradient("test/cache_scene_shown");
  SpriteId later = Gradient("test/cache_scene_later");
  SpriteId gone = Gradient("test/cache_scene_gone");
  SdlSpriteCache& cache = o.renderer->sprites();
  RenderFrame f = CameraFrame();
  f.sprites.push_back(At(shown, 0, 0));
  f.sceneChanged = true;
  f.sceneSprites = {{shown}, {later}, {gone}};
  o.Draw(f);
  cache.WaitForBackground();
  f.sceneChanged = false;
  o.Draw(f);
  // Each with its mirror image: small sprites turn to face either wall.
  EXPECT_EQ(cache.preparedCount(), 6u);

  f.sceneSpritesChanged = true;
  f.sceneSprites = {{shown}, {later}};
  o.Draw(f);
  EXPECT_EQ(cache.preparedCount(), 4u);
  EXPECT_EQ(o.Rgb(45, 95), GradientAt(0, 0));

  RenderFrame next = CameraFrame();
  next.sceneChanged = true;
  next.sceneSprites = {{later}};
  o.Draw(next);
  cache.WaitForBackground();
  next.sceneChanged = false;
  o.Draw(next);
  EXPECT_EQ(cache.preparedCount(), 2u);
}

// A UI picture the scene lists but does not show yet (a panel that slides in later) is made
// ahead: when it shows, it is drawn from the picture made, not from the base texture.
TEST(SdlSpriteCache, UiPicturesOfHiddenPanelsAreMadeAhead) {
  Screen100x200 o;
  SpriteId id = Gradient("test/cache_hidden_ui");
  RenderFrame f;
  f.screenWidth = 100;
  f.screenHeight = 200;
  f.sceneChanged = true;
  UiDraw d;
  d.kind = UiDrawKind::Image;
  d.sprite = id;
  d.x = 10, d.y = 20, d.w = 30, d.h = 40;  // x 10..39, y 140..179 from the top
  f.sceneUi = {d};
  o.Draw(f);
  SdlSpriteCache& cache = o.renderer->sprites();
  cache.WaitForBackground();
  f.sceneChanged = false;
  f.sceneUi.clear();
  f.ui = {d};
  o.Draw(f);
  o.Draw(f);
  EXPECT_EQ(cache.baseUploads(), 0);
  EXPECT_NE(cache.Ready(id, 30, 40, false, false), nullptr);
  EXPECT_NE(o.Rgb(12, 142), 0u);
  EXPECT_EQ(o.Rgb(45, 142), 0u);
}

// A moving sprite's snapped edges give it one of two neighbouring sizes from frame to frame:
// the picture made serves both, a pixel short being made up by its last row or column, and
// nothing is made or drawn from the base texture for the other size.
TEST(SdlSpriteCache, ASizeAPixelOffIsDrawnFromThePictureMade) {
  struct Case {
    const char* what;
    float a, d;  // the scale of the second draw: 10 pixels a unit
    int w, h;    // the rect it fills
  };
  const Case cases[] = {{"a pixel wider", 1.1f, 1, 11, 10},
                        {"a pixel taller", 1, 1.1f, 10, 11},
                        {"a pixel wider and taller", 1.1f, 1.1f, 11, 11},
                        {"a pixel narrower", 0.9f, 1, 9, 10}};
  for (const Case& c : cases) {
    Screen100x200 o;
    SpriteId id = Gradient("test/cache_near");
    RenderFrame f = CameraFrame();
    f.sprites.push_back(At(id, 0, 0));  // x 45..54, y 95..104
    o.Draw(f);
    const SdlSpriteCache& cache = o.renderer->sprites();
    ASSERT_EQ(cache.preparedBuilds(), 1) << c.what;
    RenderFrame g = CameraFrame();
    // The left and top edges stay where they were.
    g.sprites.push_back(At(id, -0.5f + 0.5f * c.a, 0.5f - 0.5f * c.d, c.a, c.d));
    o.Draw(g);
    o.renderer->sprites().WaitForBackground();
    o.Draw(g);
    EXPECT_EQ(cache.preparedBuilds(), 1) << c.what;
    EXPECT_EQ(cache.baseUploads(), 0) << c.what;
    EXPECT_EQ(o.Rgb(45, 95), GradientAt(0, 0)) << c.what;
    const int right = std::min(c.w, 10) - 1, bottom = std::min(c.h, 10) - 1;
    EXPECT_EQ(o.Rgb(45 + c.w - 1, 95 + c.h - 1), GradientAt(right, bottom)) << c.what;
    EXPECT_EQ(o.Rgb(45 + std::max(c.w, 10), 95), kBlue) << c.what;
    EXPECT_EQ(o.Rgb(45, 95 + std::max(c.h, 10)), kBlue) << c.what;
  }
}

// A small sprite listed by the scene has its mirror image made too; a large one does not.
TEST(SdlSpriteCache, SmallSpritesHaveTheirMirrorImageMadeAhead) {
  Screen100x200 o;
  SpriteId small = Gradient("test/cache_mirror_small");
  SpriteInfo info;
  info.name = "test/cache_mirror_large";
  info.image = Image(10, 10, PackRGBA(0, 200, 0));
  info.pixelsPerUnit = 0.25f;  // 400 x 400 pixels on screen
  SpriteId large = Sprites::Add(std::move(info));
  RenderFrame f = CameraFrame();
  f.sceneChanged = true;
  f.sceneSprites = {{small}, {large}};
  o.Draw(f);
  SdlSpriteCache& cache = o.renderer->sprites();
  cache.WaitForBackground();
  f.sceneChanged = false;
  for (int i = 0; i < 4; ++i) o.Draw(f);
  EXPECT_NE(cache.Ready(small, 10, 10, false, false), nullptr);
  EXPECT_NE(cache.Ready(small, 10, 10, true, false), nullptr);
  EXPECT_NE(cache.Ready(large, 400, 400, false, false), nullptr);
  EXPECT_EQ(cache.Ready(large, 400, 400, true, false), nullptr);
}

// A picture made in the background that is larger than a frame's upload budget is never taken up
// in one frame: an opaque one is made straight into a texture made for it first (on the software
// renderer), one with clear pixels takes a frame for its texture, then its rows over the next
// frames. Either comes out as one made at the scene's load.
TEST(SdlSpriteCache, ALargePictureMadeInTheBackgroundIsTakenUpOverSeveralFrames) {
  struct Case {
    const char* what;
    bool clearCorner;
    int minFrames;
  };
  const Case cases[] = {{"opaque, made into its texture", false, 1},
                        {"with a clear pixel, taken up in steps", true, 3}};
  for (const Case& c : cases) {
    SpriteId id =
        Gradient(c.clearCorner ? "test/cache_staged_clear" : "test/cache_staged_opaque", c.clearCorner);
    ASSERT_EQ(Sprites::Get(id)->opaque, !c.clearCorner);
    const float a = 100, d = 60;  // 1000 x 600 pixels
    static_assert(1000 * 600 > SdlSpriteCache::kAdoptPixelsPerFrame);
    Screen100x200 o;
    RenderFrame f = CameraFrame();
    f.sceneChanged = true;
    f.sceneSprites = {{id, a, 0, 0, d}};
    o.Draw(f);
    SdlSpriteCache& cache = o.renderer->sprites();
    f.sceneChanged = false;
    int frames = 0;
    while (!cache.Ready(id, 1000, 600, false, false) && frames < 20) {
      o.Draw(f);
      cache.WaitForBackground();
      ++frames;
    }
    EXPECT_GE(frames, c.minFrames) << c.what;
    ASSERT_LT(frames, 20) << c.what;
    f.sprites.push_back(At(id, 0, 0, a, d));
    o.Draw(f);

    Screen100x200 loaded;
    RenderFrame g = CameraFrame();
    g.sprites.push_back(At(id, 0, 0, a, d));
    loaded.Draw(g);
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 100; ++x) wrong += o.Rgb(x, y) != loaded.Rgb(x, y);
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

TEST(SdlSpriteCache, AnOpaquePictureTheSceneListsIsMadeWhileFramesGoOn) {
  // A new setting's sky: listed by the scene, drawn only later. It was left waiting for a
  // texture that only a test's wait would give it, and then scaled by SDL in every frame.
  SpriteId sky = Gradient("test/cache_listed_sky");
  ASSERT_TRUE(Sprites::Get(sky)->opaque);
  Screen100x200 o;
  RenderFrame f = CameraFrame();
  f.sceneChanged = true;
  f.sceneSprites = {{sky, 6, 0, 0, 6}};
  o.Draw(f);
  f.sceneChanged = false;
  SdlSpriteCache& cache = o.renderer->sprites();
  int frames = 0;
  while (!cache.Ready(sky, 60, 60, false, false) && frames < 200) {
    o.Draw(f);
    SDL_Delay(1);
    ++frames;
  }
  EXPECT_LT(frames, 200);
}

TEST(SdlSpriteCache, WithoutHelpersPicturesAreMadeInSlicesOfTheFramesThemselves) {
  // As in a browser without threads: nothing else would ever make them.
  WorkerPool none(0);
  SpriteId later = Gradient("test/cache_sliced_later");
  SpriteId first = Gradient("test/cache_sliced_first", true);
  Screen100x200 shown(&none);
  RenderFrame f = CameraFrame();
  f.sceneChanged = true;
  f.sprites.push_back(At(first, 0, 0, 3, 3));
  shown.Draw(f);  // something on screen: the next load may go over frames
  shown.renderer->SetLoadOverFrames(true);
  f.sceneSprites = {{later, 4, 0, 0, 4}};  // listed, not drawn yet: made in the background
  f.sprites = {At(first, 0, 0, 5, 5)};
  shown.Draw(f);
  f.sceneChanged = false;
  SdlSpriteCache& cache = shown.renderer->sprites();
  int frames = 0;
  while ((cache.BackgroundBusy() || cache.Loading()) && frames < 30) {
    shown.Draw(f);
    ++frames;
  }
  EXPECT_LT(frames, 30);
  EXPECT_NE(cache.Ready(first, 50, 50, false, false), nullptr);
  EXPECT_NE(cache.Ready(later, 40, 40, false, false), nullptr);
  f.sprites.push_back(At(later, -2, -2, 4, 4));
  shown.Draw(f);
  Screen100x200 helped;
  helped.Draw(f);
  int wrong = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 100; ++x) wrong += shown.Rgb(x, y) != helped.Rgb(x, y);
  EXPECT_EQ(wrong, 0);
}

TEST(SdlSpriteCache, ALargeTexturesMemoryIsReadiedOnAHelperBeforeTheFrameThatMakesIt) {
  // A sky made into its texture: its megabytes of fresh memory were faulted in, page by page,
  // inside a frame of the main thread (20 ms and more for the menu's sky at 1440x2560).
  SdlMemory::Install();
  if (WorkerPool::Shared().helpers() == 0) GTEST_SKIP() << "no helper to ready it on";
  struct Case {
    const char* what;
    bool drawn;  // drawn by the new scene's first frame (a load over frames), or only listed
  };
  const Case cases[] = {{"a load over frames", true}, {"listed, made in the background", false}};
  for (const Case& c : cases) {
    SpriteId sky = Gradient(c.drawn ? "test/cache_readied_load" : "test/cache_readied_listed");
    const float a = 100, d = 60;  // 1000 x 600 pixels: a few megabytes
    Screen100x200 o;
    RenderFrame f = CameraFrame();
    f.sceneChanged = true;
    o.Draw(f);  // something shown: the next load may go over frames
    o.renderer->SetLoadOverFrames(true);
    const size_t taken = SdlMemory::reservedTaken();
    f.sceneSprites = {{sky, a, 0, 0, d}};
    if (c.drawn) f.sprites = {At(sky, 0, 0, a, d)};
    o.Draw(f);
    f.sceneChanged = false;
    SdlSpriteCache& cache = o.renderer->sprites();
    int frames = 0;
    while (!cache.Ready(sky, 1000, 600, false, false) && frames < 500) {
      o.Draw(f);
      SDL_Delay(1);
      ++frames;
    }
    ASSERT_LT(frames, 500) << c.what;
    EXPECT_GT(SdlMemory::reservedTaken(), taken) << c.what;
    // And the picture is the one made at once.
    f.sprites = {At(sky, 0, 0, a, d)};
    o.Draw(f);
    Screen100x200 atOnce;
    atOnce.Draw(f);
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 100; ++x) wrong += o.Rgb(x, y) != atOnce.Rgb(x, y);
    EXPECT_EQ(wrong, 0) << c.what;
  }
  // Nothing is left reserved once nothing is being made.
  EXPECT_EQ(SdlMemory::reservedBytes(), 0u);
}

}  // namespace
}  // namespace gelmo
