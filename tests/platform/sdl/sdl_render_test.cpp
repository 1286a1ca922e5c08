// The renderer and the text cache on SDL's software renderer drawing into a surface, so the
// pixels can be read back. SDL's allocator and the global operator new are counted to show
// that a steady frame allocates nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "platform/sdl/sdl_renderer.hpp"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};     // operator new: the game's own code
std::atomic<long> g_sdlAllocations{0};  // SDL_malloc and friends

SDL_malloc_func g_sdlMalloc;
SDL_calloc_func g_sdlCalloc;
SDL_realloc_func g_sdlRealloc;
SDL_free_func g_sdlFree;
void* SDLCALL CountMalloc(size_t n) {
  if (g_counting) ++g_sdlAllocations;
  return g_sdlMalloc(n);
}
void* SDLCALL CountCalloc(size_t n, size_t s) {
  if (g_counting) ++g_sdlAllocations;
  return g_sdlCalloc(n, s);
}
void* SDLCALL CountRealloc(void* p, size_t n) {
  if (g_counting) ++g_sdlAllocations;
  return g_sdlRealloc(p, n);
}
// Installed before SDL allocates anything; the originals still do the work, so memory from
// before and after the switch is freed by the same allocator.
const bool g_installed = [] {
  SDL_GetMemoryFunctions(&g_sdlMalloc, &g_sdlCalloc, &g_sdlRealloc, &g_sdlFree);
  SDL_SetMemoryFunctions(CountMalloc, CountCalloc, CountRealloc, g_sdlFree);
  return true;
}();
}  // namespace

// The replacements pair malloc with free themselves; GCC cannot see that across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

namespace gelmo {
namespace {

constexpr uint32_t kWhite = PackRGBA(255, 255, 255);

// The font the build copied into its data folder.
const std::string kFontPath = std::string(GELMO_BINARY_DIR) + "/data/fonts/DejaVuSans-Bold.ttf";

struct Offscreen {
  explicit Offscreen(int w = 100, int h = 200, std::string fontPath = kFontPath) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<SdlRenderer>(sdl, fontPath);
    renderer->SetViewport(GameViewport(w, h));
  }
  ~Offscreen() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  void Draw(const RenderFrame& f) {
    renderer->Render(f);
    SDL_RenderPresent(sdl);
  }
  // r, g, b of a window pixel (top-left origin).
  uint32_t Rgb(int x, int y) const {
    uint32_t p = static_cast<const uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
    return p & 0xffffff;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
};

SpriteId TestSprite(const char* name, Vector2 pivot) {
  SpriteInfo info;
  info.name = name;
  info.image = Image(10, 10, kWhite);
  info.pixelsPerUnit = 10;
  info.pivot = pivot;
  return Sprites::Add(std::move(info));
}

// A sprite of w x h pixels, each the colour `paint` gives it.
template <typename Paint>
SpriteId PaintedSprite(const char* name, int w, int h, float pixelsPerUnit, Vector2 pivot, Paint paint) {
  SpriteInfo info;
  info.name = name;
  info.image = Image(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) info.image.pixels[size_t(y) * size_t(w) + size_t(x)] = paint(x, y);
  info.pixelsPerUnit = pixelsPerUnit;
  info.pivot = pivot;
  return Sprites::Add(std::move(info));
}

RenderFrame CameraFrame() {
  RenderFrame f;
  f.hasCamera = true;
  f.halfHeight = 10;  // a 200 pixel tall screen: 10 pixels per unit
  f.background = {0, 0, 1, 1};
  return f;
}

SpriteDraw Draw(SpriteId id, float x, float y, float a = 1, float d = 1, Color c = {1, 0, 0, 1}) {
  SpriteDraw s;
  s.sprite = id;
  s.x = x, s.y = y, s.a = a, s.d = d;
  s.color = c;
  return s;
}

constexpr uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff, kBlack = 0;

TEST(SdlRenderer, PlacesSpritesByPivotWithTintMirrorAndOrder) {
  Offscreen o;
  SpriteId id = TestSprite("test/square_bottom_left", {0, 0});
  RenderFrame f = CameraFrame();
  // Bottom-left pivot at (1, 2): screen x 60..70, y 70..80 (the centre is (50, 100)).
  f.sprites.push_back(Draw(id, 1, 2));
  // Mirrored in x at (-1, 2): it extends to the left of the object, x 30..40.
  f.sprites.push_back(Draw(id, -1, 2, -1, 1, {0, 1, 0, 1}));
  // Upside down (half turn about x) at (1, -2): it hangs below, y 120..130.
  f.sprites.push_back(Draw(id, 1, -2, 1, -1, {0, 1, 0, 1}));
  // Later draws cover earlier ones.
  f.sprites.push_back(Draw(id, 1.5f, 2.5f, 1, 1, {0, 1, 0, 1}));
  o.Draw(f);
  EXPECT_EQ(o.Rgb(62, 78), kRed);
  EXPECT_EQ(o.Rgb(67, 72), kGreen);  // covered by the last draw
  EXPECT_EQ(o.Rgb(58, 75), kBlue);   // background, just left of the sprite
  EXPECT_EQ(o.Rgb(35, 75), kGreen);
  EXPECT_EQ(o.Rgb(45, 75), kBlue);
  EXPECT_EQ(o.Rgb(65, 125), kGreen);
  EXPECT_EQ(o.Rgb(65, 115), kBlue);
}

TEST(SdlRenderer, DrawsInsideTheLetterboxAndPutsUiFromTheBottomLeft) {
  Offscreen o(200, 200);  // a square window: the screen is 150 wide with bars of 25
  ASSERT_EQ(o.renderer->viewport(), (PixelRect{25, 0, 150, 200}));
  RenderFrame f = CameraFrame();
  UiDraw rect;
  rect.x = 0, rect.y = 0, rect.w = 20, rect.h = 10;  // bottom-left corner of the screen
  rect.color = {1, 0, 0, 1};
  f.ui.push_back(rect);
  SpriteId id = TestSprite("test/square_centre", {0.5f, 0.5f});
  UiDraw image;
  image.sprite = id;
  image.x = 130, image.y = 190, image.w = 20, image.h = 10;  // top-right corner
  image.color = {0, 1, 0, 1};
  f.ui.push_back(image);
  o.Draw(f);
  EXPECT_EQ(o.Rgb(10, 100), kBlack);   // bar
  EXPECT_EQ(o.Rgb(190, 100), kBlack);  // bar
  EXPECT_EQ(o.Rgb(100, 100), kBlue);   // the camera's background inside the screen
  EXPECT_EQ(o.Rgb(30, 195), kRed);
  EXPECT_EQ(o.Rgb(30, 185), kBlue);
  EXPECT_EQ(o.Rgb(170, 5), kGreen);
}

TEST(SdlRenderer, TakesTheSpritesInAgainAfterADeviceResetOrNewArt) {
  Offscreen o;
  TestSprite("test/reset", {0.5f, 0.5f});
  RenderFrame f = CameraFrame();
  o.Draw(f);
  EXPECT_EQ(o.renderer->spriteRebuilds(), 1);
  o.Draw(f);
  EXPECT_EQ(o.renderer->spriteRebuilds(), 1);
  o.renderer->NotifyDeviceReset();
  o.Draw(f);
  EXPECT_EQ(o.renderer->spriteRebuilds(), 2);
  SpriteId more = TestSprite("test/reset_more", {0.5f, 0.5f});
  o.Draw(f);
  EXPECT_EQ(o.renderer->spriteRebuilds(), 3);
  EXPECT_NE(o.renderer->sprites().Get(more), nullptr);
}

UiDraw Text(const std::string& s, uint64_t key, uint32_t revision, float size = 24) {
  UiDraw d;
  d.kind = UiDrawKind::Text;
  d.x = 0, d.y = 0, d.w = 100, d.h = 60;
  d.text = &s;
  d.textKey = key;
  d.textRevision = revision;
  d.fontSize = size;
  return d;
}

TEST(SdlTextCache, RendersALabelAgainOnlyWhenItsRevisionOrSizeChanges) {
  Offscreen o;
  SdlTextCache& cache = o.renderer->text();
  ASSERT_TRUE(cache.fontAvailable()) << "the build copies the font into its data folder";
  std::string text = "Счёт: 12";  // Cyrillic must come out as glyphs, not boxes or nothing
  for (uint64_t frame = 1; frame <= 5; ++frame) ASSERT_NE(cache.Get(Text(text, 7, 1), frame), nullptr);
  EXPECT_EQ(cache.renderCount(), 1);
  const auto* e = cache.Get(Text(text, 7, 1), 6);
  EXPECT_GT(e->width, 40);
  EXPECT_GT(e->height, 10);
  const int oneLine = e->height;

  text = "Счёт: 13";  // the label bumps its revision whenever its text changes
  cache.Get(Text(text, 7, 2), 7);
  EXPECT_EQ(cache.renderCount(), 2);
  cache.Get(Text(text, 7, 2, 48), 8);  // the window was resized: same revision, new size
  EXPECT_EQ(cache.renderCount(), 3);
  cache.Get(Text(text, 8, 1), 8);  // another label
  EXPECT_EQ(cache.renderCount(), 4);

  // Two lines are taller than one.
  std::string two = "one\ntwo";
  const auto* multi = cache.Get(Text(two, 9, 1), 9);
  ASSERT_NE(multi, nullptr);
  EXPECT_GT(multi->height, oneLine * 3 / 2);

  // Labels no longer drawn are dropped after a while.
  cache.Sweep(9 + SdlTextCache::kKeepFrames + 60 - (9 + SdlTextCache::kKeepFrames) % 60);
  EXPECT_EQ(cache.size(), 0u);
}

// Within a frame of play at most kRendersPerFrame changed labels are rendered; the others keep
// their last picture until their turn, oldest change first. New labels and new sizes are
// rendered at once, and a scene load renders everything it shows before its first frame.
TEST(SdlTextCache, RendersAFewChangedLabelsPerFrameAndTheRestInTurn) {
  constexpr int kBound = SdlTextCache::kRendersPerFrame;
  static_assert(kBound >= 1 && kBound < 5);
  Offscreen o;
  SdlTextCache& cache = o.renderer->text();
  ASSERT_TRUE(cache.fontAvailable());
  std::vector<std::string> texts(5, "label 1");
  std::vector<uint32_t> revision(texts.size(), 1);
  uint64_t frame = 1;
  // Each label's revision as drawn in `frame` (0: nothing drawn).
  auto drawAll = [&](size_t count) {
    std::vector<uint32_t> shown;
    for (size_t i = 0; i < count; ++i) {
      const auto* e = cache.Get(Text(texts[i], 100 + i, revision[i]), frame);
      shown.push_back(e ? e->revision : 0);
    }
    ++frame;
    return shown;
  };
  // New labels have nothing to show instead: all five at once.
  drawAll(5);
  EXPECT_EQ(cache.renderCount(), 5);

  // All five change together: kBound a frame, the rest keep their last picture meanwhile.
  for (size_t i = 0; i < 5; ++i) texts[i] = "label 2", revision[i] = 2;
  int frames = 0;
  for (int before = cache.renderCount(); cache.renderCount() < 10; before = cache.renderCount(), ++frames) {
    std::vector<uint32_t> shown = drawAll(5);
    EXPECT_EQ(cache.renderCount() - before, std::min(kBound, 10 - before)) << "frame " << frames;
    for (uint32_t r : shown) EXPECT_TRUE(r == 1 || r == 2);
    ASSERT_LT(frames, 5);
  }
  EXPECT_EQ(frames, (5 + kBound - 1) / kBound);
  EXPECT_EQ(drawAll(5), std::vector<uint32_t>(5, 2));

  // More labels change every frame than the bound allows: none of them waits for ever.
  const size_t busy = size_t(kBound) + 1;
  std::vector<uint64_t> lastFresh(busy, frame);
  for (int f = 0; f < 30; ++f) {
    for (size_t i = 0; i < busy; ++i) texts[i] = "busy " + std::to_string(f), ++revision[i];
    std::vector<uint32_t> shown = drawAll(busy);
    for (size_t i = 0; i < busy; ++i) {
      if (shown[i] == revision[i]) lastFresh[i] = frame;
      EXPECT_LE(frame - lastFresh[i], 3u) << "label " << i << " waited since frame " << lastFresh[i];
    }
  }

  // With the bound spent, a label never rendered and one drawn at a new size still come at once.
  for (size_t i = 0; i < busy; ++i) texts[i] = "spent", ++revision[i];
  drawAll(busy);
  std::string fresh = "new label";
  EXPECT_NE(cache.Get(Text(fresh, 200, 1), frame - 1), nullptr);
  const auto* bigger = cache.Get(Text(texts[4], 104, revision[4], 40), frame - 1);
  ASSERT_NE(bigger, nullptr);
  EXPECT_EQ(bigger->fontSize, 40);

  // A scene load renders every label its first frame shows, changed or new, before drawing.
  RenderFrame load = CameraFrame();
  load.screenHeight = 200;  // logical pixels as many as real ones
  std::vector<std::string> scene(6, "scene");
  for (size_t i = 0; i < scene.size(); ++i) load.ui.push_back(Text(scene[i], 300 + i, 1));
  load.ui.push_back(Text(texts[0], 100, revision[0] + 1));
  load.sceneChanged = true;
  const int before = cache.renderCount();
  cache.PrepareLabels(load.ui, 1.0f, frame);
  EXPECT_EQ(cache.renderCount() - before, 7);
  for (const UiDraw& d : load.ui) EXPECT_EQ(cache.Get(d, frame)->revision, d.textRevision);
  EXPECT_EQ(cache.renderCount() - before, 7) << "nothing left for the frame itself";
}

// A scene load renders its labels side by side, a thread per font size: each comes out as it
// does rendered alone, a label listed twice is rendered once, and colours and alignment hold.
TEST(SdlTextCache, LabelsPreparedTogetherLookAsEachRenderedAlone) {
  const std::vector<std::string> texts = {"PLAY", "SHOP", "0", "RUN OVER", "Tap a bonus", "AB\nCD"};
  const float sizes[] = {30, 18, 30, 24, 18, 24};
  RenderFrame f = CameraFrame();
  f.screenHeight = 200;
  for (size_t i = 0; i < texts.size(); ++i) {
    UiDraw d = Text(texts[i], 500 + i, 1, sizes[i]);
    d.y = float(i) * 30, d.h = 30;
    d.color = i % 2 ? Color{1, 1, 0, 1} : Color{0.1f, 0.1f, 0.3f, 1};
    d.align = i % 3 == 0 ? TextAlign::Left : i % 3 == 1 ? TextAlign::Right : TextAlign::Center;
    f.ui.push_back(d);
  }
  f.ui.push_back(f.ui.front());  // the same label twice
  Offscreen together, alone;
  ASSERT_TRUE(together.renderer->text().fontAvailable());
  together.renderer->text().PrepareLabels(f.ui, 1.0f, 1);
  EXPECT_EQ(together.renderer->text().renderCount(), int(texts.size()));
  together.Draw(f);
  EXPECT_EQ(together.renderer->text().renderCount(), int(texts.size())) << "nothing left for the frame";
  alone.Draw(f);  // new labels are rendered one by one as the frame draws them
  int differ = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 100; ++x) differ += together.Rgb(x, y) != alone.Rgb(x, y);
  EXPECT_EQ(differ, 0);
  int inked = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 100; ++x) inked += together.Rgb(x, y) != kBlue;
  EXPECT_GT(inked, 500) << "the labels are drawn";
}

// A label on a hidden panel was rendered inside the frame that first showed it (the menu's
// screens: eleven heap calls a frame as they slid in), and dropped again once the screen had
// been away for two seconds. Now a scene's labels are rendered ahead, a few a frame after its
// first, and kept while the scene lasts.
TEST(SdlTextCache, HiddenLabelsAreRenderedAheadAndKeptWhileTheSceneLasts) {
  Offscreen o;
  SdlTextCache& cache = o.renderer->text();
  ASSERT_TRUE(cache.fontAvailable());
  const std::vector<std::string> hidden = {"SHOP", "BONUSES", "RUN OVER", "Tap to go on", "BEST 12"};
  const std::string shown = "PLAY";
  RenderFrame f = CameraFrame();
  f.screenHeight = 200;
  f.sceneChanged = true;
  f.ui.push_back(Text(shown, 900, 1));
  f.sceneUi.push_back(Text(shown, 900, 1));  // shown as well: not rendered twice
  for (size_t i = 0; i < hidden.size(); ++i) f.sceneUi.push_back(Text(hidden[i], 901 + i, 1));
  o.Draw(f);
  EXPECT_EQ(cache.renderCount(), 1) << "the load frame renders only what it shows";
  f.sceneChanged = false;
  f.sceneUi.clear();
  int frames = 0;
  for (; cache.waitingAhead() > 0 && frames < 10; ++frames) {
    o.Draw(f);
    EXPECT_LE(cache.renderCount(), 1 + SdlTextCache::kAheadPerFrame * (frames + 1));
  }
  EXPECT_EQ(cache.renderCount(), 1 + int(hidden.size()));
  // Long after, the panel comes: nothing is rendered in its frame.
  for (int i = 0; i < int(SdlTextCache::kKeepFrames) * 3; ++i) {
    f.cameraY += 0.01f;  // frames drawn, so the cache's sweep runs
    o.Draw(f);
  }
  const int before = cache.renderCount();
  for (size_t i = 0; i < hidden.size(); ++i) f.ui.push_back(Text(hidden[i], 901 + i, 1));
  o.Draw(f);
  EXPECT_EQ(cache.renderCount(), before);
  // Another scene: the last one's labels go as any others do once they are not drawn.
  RenderFrame next = CameraFrame();
  next.screenHeight = 200;
  next.sceneChanged = true;
  o.Draw(next);
  next.sceneChanged = false;
  for (int i = 0; i < int(SdlTextCache::kKeepFrames) * 2; ++i) {
    next.cameraY += 0.01f;  // frames drawn (one like the last is only presented again)
    o.Draw(next);
  }
  EXPECT_EQ(cache.size(), 0u);
}

// A frame the same as the last one is presented as it stands; one whose labels were put off is
// drawn again until every label shows its latest text.
TEST(SdlTextCache, LabelsPutOffAreDrawnEvenWhenTheFrameRepeats) {
  Offscreen o;
  ASSERT_TRUE(o.renderer->text().fontAvailable());
  constexpr int kLabels = SdlTextCache::kRendersPerFrame + 1;
  std::vector<std::string> texts(kLabels, "one");
  RenderFrame f = CameraFrame();
  f.screenHeight = 200;
  for (int i = 0; i < kLabels; ++i) f.ui.push_back(Text(texts[size_t(i)], 500 + uint64_t(i), 1));
  for (int i = 0; i < 3; ++i) o.Draw(f);
  const int first = o.renderer->text().renderCount();
  for (int i = 0; i < kLabels; ++i) texts[size_t(i)] = "two", f.ui[size_t(i)].textRevision = 2;
  for (int i = 0; i < 4; ++i) o.Draw(f);  // the same frame over and over
  EXPECT_EQ(o.renderer->text().renderCount() - first, kLabels);
  const uint64_t kept = o.renderer->framesKept();
  o.Draw(f);
  EXPECT_EQ(o.renderer->framesKept(), kept + 1) << "with nothing left to render, the frame is kept";
}

// Two renderers at once (a second window, a test beside the game): one ending leaves the text
// library to the other, whose labels still render and whose fonts still close.
TEST(SdlTextCache, OneCacheEndingLeavesTheOtherItsFonts) {
  std::string label = "still here";
  auto first = std::make_unique<Offscreen>();
  {
    Offscreen second;
    ASSERT_NE(second.renderer->text().Get(Text(label, 1, 1), 1), nullptr);
  }
  ASSERT_NE(first->renderer->text().Get(Text(label, 1, 1), 1), nullptr);
  first.reset();
}

TEST(SdlTextCache, AMissingFontIsReportedOnceAndDrawsNothing) {
  Log::SetEcho(false);
  Log::Clear();
  Offscreen o(100, 200, "/nonexistent/fonts/DejaVuSans-Bold.ttf");
  RenderFrame f = CameraFrame();
  std::string s = "hello";
  f.ui.push_back(Text(s, 1, 1));
  for (int i = 0; i < 5; ++i) o.Draw(f);
  int lines = 0;
  for (const auto& l : Log::Lines())
    if (l.find("cannot open the font") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(o.renderer->text().renderCount(), 0);
}

// A capped picture is drawn at half the size and scaled up as it is presented: the same scene
// lands in the same places, inside the letterbox, and the bars stay black.
TEST(SdlRenderer, ACappedPictureShowsTheSceneWhereTheFullOneDoes) {
  SpriteId id = TestSprite("test/capped", {0, 0});
  RenderFrame f = CameraFrame();
  f.sprites.push_back(Draw(id, 1, 2));  // 10..20 right of the middle, y 70..80
  UiDraw rect;
  rect.x = 0, rect.y = 0, rect.w = 20, rect.h = 10;
  rect.color = {0, 1, 0, 1};
  f.ui.push_back(rect);
  struct Case {
    const char* what;
    int windowW, cap;
  };
  for (const Case& c :
       {Case{"no cap", 100, 0}, Case{"half size", 100, 50}, Case{"letterboxed, half size", 200, 75}}) {
    Offscreen o(c.windowW, 200);
    o.renderer->SetDrawnWidthCap(c.cap);
    o.Draw(f);
    const int x0 = o.renderer->viewport().x, middle = x0 + o.renderer->viewport().w / 2;
    EXPECT_EQ(o.Rgb(middle + 14, 74), kRed) << c.what;
    EXPECT_EQ(o.Rgb(middle, 74), kBlue) << c.what;
    EXPECT_EQ(o.Rgb(x0 + 5, 195), kGreen) << c.what;
    if (x0 > 0) {
      EXPECT_EQ(o.Rgb(x0 / 2, 100), kBlack) << c.what;
    }
  }
}

// SDL's software renderer makes temporary surfaces for every rotated copy (a hardware
// renderer does not), so SDL's own allocations are only required to be zero without one;
// the renderer's code must allocate nothing in any case.
TEST(SdlRenderer, ASteadyFrameAllocatesNothing) {
  Offscreen o;
  SpriteId id = TestSprite("test/steady", {0.5f, 0.5f});
  RenderFrame plain = CameraFrame();
  plain.sprites.reserve(64);
  for (int i = 0; i < 20; ++i) plain.sprites.push_back(Draw(id, float(i % 5) - 2, float(i / 5) - 2));
  std::string label = "Score 100";
  plain.ui.push_back(Text(label, 42, 1));
  UiDraw rect;
  rect.w = rect.h = 10;
  plain.ui.push_back(rect);
  RenderFrame mixed = plain;
  for (int i = 0; i < 20; i += 2) mixed.sprites[size_t(i)].a = -1;
  SpriteDraw turned = Draw(id, 0, 0);
  turned.a = 0.8f, turned.b = 0.6f, turned.c = -0.6f, turned.d = 0.8f;

  struct Case {
    const char* what;
    const RenderFrame& frame;
    bool sdlToo;
  };
  RenderFrame turning = mixed;
  turning.sprites.push_back(turned);
  // Mirrored sprites are copies of prepared mirror images, so SDL allocates nothing for them
  // either; only a real rotation is left to SDL's temporary surfaces.
  for (const Case& c : {Case{"plain copies", plain, true}, Case{"mirrored copies", mixed, true},
                        Case{"mirrored copies and a rotation", turning, false}}) {
    // Two frames apart by one rectangle's colour, drawn by turns: a frame just like the last
    // one would not be drawn at all.
    RenderFrame twin = c.frame;
    twin.ui.back().color.g = 0.5f;
    for (int i = 0; i < 3; ++i) o.Draw(c.frame), o.Draw(twin);  // textures and the label are made here
    // Pictures no scene load foresaw are scaled on the background thread, then taken up.
    o.renderer->sprites().WaitForBackground();
    o.Draw(c.frame);
    const uint64_t kept = o.renderer->framesKept();
    g_allocations = 0;
    g_sdlAllocations = 0;
    g_counting = true;
    for (int i = 0; i < 200; ++i) o.Draw(i % 2 ? c.frame : twin);
    g_counting = false;
    EXPECT_EQ(o.renderer->framesKept(), kept) << c.what;
    EXPECT_EQ(g_allocations.load(), 0) << c.what;
    if (c.sdlToo) {
      EXPECT_EQ(g_sdlAllocations.load(), 0) << c.what;
    }
  }
}

// A frame just like the last one is not drawn again on a renderer whose output keeps its pixels;
// any change, a new screen shape or a device reset draws it afresh.
TEST(SdlRenderer, AFrameLikeTheLastIsPresentedAsItStands) {
  SpriteId id = TestSprite("test/still", {0, 0});
  RenderFrame f = CameraFrame();
  f.sprites.push_back(Draw(id, 1, 2));  // x 60..70, y 70..80
  for (int cap : {0, 50}) {
    Offscreen o;
    o.renderer->SetDrawnWidthCap(cap);
    o.Draw(f);
    o.Draw(f);
    o.Draw(f);
    EXPECT_EQ(o.renderer->framesKept(), 2u) << cap;
    EXPECT_EQ(o.Rgb(62, 78), kRed) << cap;
    RenderFrame moved = f;
    moved.sprites[0].x = -3;  // x 20..30
    o.Draw(moved);
    EXPECT_EQ(o.renderer->framesKept(), 2u) << cap;
    EXPECT_EQ(o.Rgb(62, 78), kBlue) << cap;
    EXPECT_EQ(o.Rgb(22, 78), kRed) << cap;
    RenderFrame labelled = moved;
    std::string label = "Hi";
    labelled.ui.push_back(Text(label, 7, 1));
    o.Draw(labelled);
    label = "Ho";
    labelled.ui.back().textRevision = 2;
    o.Draw(labelled);
    EXPECT_EQ(o.renderer->framesKept(), 2u) << cap;
    o.renderer->NotifyDeviceReset();
    o.Draw(labelled);
    o.renderer->SetViewport(GameViewport(100, 190));
    o.Draw(labelled);
    EXPECT_EQ(o.renderer->framesKept(), 2u) << cap;
    o.Draw(labelled);
    EXPECT_EQ(o.renderer->framesKept(), 3u) << cap;
  }
}

// A scene load over frames: while the new scene's pictures are made, the output goes on showing
// the last picture (never a half-made one), and then the new scene comes out as a load in one
// frame draws it, with nothing drawn from a base texture meanwhile. A second load during the
// first, and the first picture of all, are handled too.
TEST(SdlRenderer, ASceneLoadedOverFramesShowsTheLastPictureUntilItsPicturesAreMade) {
  constexpr int kW = 1000, kH = 2000;  // large enough that making a scene takes a while
  auto scene = [](SpriteId back, SpriteId front, Color tint) {
    RenderFrame f = CameraFrame();
    f.halfHeight = 100;  // 10 pixels per unit again
    f.sprites.push_back(Draw(back, -50, -100, 100, 200, tint));
    f.sprites.push_back(Draw(front, 1, 2, 3, 3, {1, 1, 1, 1}));
    f.sceneChanged = true;
    f.sceneSprites = {{back, 100, 0, 0, 200}, {front, 3, 0, 0, 3}};
    return f;
  };
  SpriteId wall = TestSprite("test/over_frames_wall", {0, 0});
  SpriteId other = TestSprite("test/over_frames_other", {0, 0});
  SpriteInfo clear;
  clear.name = "test/over_frames_clear";
  clear.image = Image(10, 10, PackRGBA(255, 0, 255, 100));
  clear.pixelsPerUnit = 10;
  SpriteId glass = Sprites::Add(std::move(clear));
  const RenderFrame a = scene(wall, glass, {1, 0, 0, 1});
  const RenderFrame b = scene(other, glass, {0, 1, 0, 1});
  const RenderFrame c = scene(wall, glass, {0, 0, 1, 1});
  auto picture = [](const Offscreen& o) {
    std::vector<uint32_t> p;
    for (int y = 0; y < kH; y += 7)
      for (int x = 0; x < kW; x += 5) p.push_back(o.Rgb(x, y));
    return p;
  };
  auto drawnAtOnce = [&](const RenderFrame& f) {
    Offscreen o(kW, kH);
    o.Draw(f);
    return picture(o);
  };
  const std::vector<uint32_t> shownA = drawnAtOnce(a), shownB = drawnAtOnce(b), shownC = drawnAtOnce(c);
  ASSERT_NE(shownA, shownB);

  Offscreen o(kW, kH);
  o.renderer->SetLoadOverFrames(true);
  o.Draw(a);  // nothing shown before it: made at once
  EXPECT_EQ(o.renderer->framesHeldForLoad(), 0u);
  EXPECT_EQ(picture(o), shownA);
  // Loads B, its later frames as the App sends them.
  auto loadOverFrames = [&](const RenderFrame& first, const std::vector<uint32_t>& before,
                            const std::vector<uint32_t>& after) {
    RenderFrame f = first;
    for (int i = 0; i <= SdlRenderer::kMostFramesHeldForLoad + 1; ++i) {
      const uint64_t held = o.renderer->framesHeldForLoad();
      o.Draw(f);
      f.sceneChanged = false;
      if (o.renderer->framesHeldForLoad() == held) break;
      ASSERT_EQ(picture(o), before) << "frame " << i << " of the load shows the last picture";
    }
    EXPECT_EQ(picture(o), after);
  };
  // Back and forth: a load held for no frame at all (its helpers were quicker than this thread)
  // is fine, but not every one of them.
  const uint64_t heldBefore = o.renderer->framesHeldForLoad();
  for (int i = 0; i < 3; ++i) {
    loadOverFrames(b, shownA, shownB);
    loadOverFrames(a, shownB, shownA);
  }
  EXPECT_GE(o.renderer->framesHeldForLoad(), heldBefore + 1);
  EXPECT_EQ(o.renderer->sprites().baseUploads(), 0);
  // A load that another one follows at once: the second is what comes out.
  ASSERT_EQ(picture(o), shownA);
  o.Draw(b);
  const std::vector<uint32_t> shown = picture(o);  // still A while B is made, or B made at once
  ASSERT_TRUE(shown == shownA || shown == shownB);
  loadOverFrames(c, shown, shownC);
  EXPECT_EQ(o.renderer->sprites().baseUploads(), 0);
}

// SDL's dummy video driver, for windows drawn by the software renderer into a surface of their
// own, as on a desktop; with smooth scaling, as the game asks for (a turned picture's edges are
// smoothed into alpha).
struct DummyVideo {
  DummyVideo() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // SDL offers its dummy driver only to a program that asks for it by name in the environment.
    const char* before = SDL_getenv("SDL_VIDEODRIVER");
    const std::string driver = before ? before : "";
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    started = SDL_VideoInit("dummy") == 0;
    if (before) SDL_setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
  }
  ~DummyVideo() {
    if (started) SDL_VideoQuit();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
  }
  bool started = false;
};

// On a window, SDL's software renderer draws in the window's own format (XRGB8888 on SDL's
// dummy video driver, as on most desktops), and opaque pictures are made in it so that copying
// one is a plain memory copy. The picture must come out exactly as drawn into ARGB8888: opaque,
// faded and turned copies, clear sprites over them, at full size and capped.
TEST(SdlRenderer, AWindowInItsOwnFormatShowsWhatAnArgbSurfaceDoes) {
  DummyVideo video;
  ASSERT_TRUE(video.started) << SDL_GetError();
  SpriteId tile = TestSprite("test/own_format_tile", {0, 0});
  SpriteInfo clear;
  clear.name = "test/own_format_clear";
  clear.image = Image(10, 10, PackRGBA(255, 255, 0, 128));
  clear.image.pixels[0] = 0;  // and one pixel with nothing in it
  clear.pixelsPerUnit = 10;
  SpriteId glass = Sprites::Add(std::move(clear));
  RenderFrame f = CameraFrame();
  f.sprites.push_back(Draw(tile, -5, -10, 10, 20));              // the whole screen
  f.sprites.push_back(Draw(tile, 0, 0, 2, 2, {0, 1, 0, 0.5f}));  // faded
  SpriteDraw turned = Draw(tile, -3, 3, 0.7071f, 0.7071f, {1, 1, 1, 1});
  turned.b = 0.7071f, turned.c = -0.7071f;  // an eighth of a turn
  f.sprites.push_back(turned);
  f.sprites.push_back(Draw(glass, 1, 1, 1, 1, {1, 1, 1, 1}));
  f.sprites.push_back(Draw(glass, -1, -4, 3, 1, {1, 1, 1, 0.75f}));
  for (int cap : {0, 50}) {
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 100, 200, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    std::vector<uint32_t> shown(100 * 200);
    {
      SdlRenderer r(sdl, kFontPath);
      r.SetOwnComposing(false);  // SDL's own copies between the formats are what is looked at
      EXPECT_EQ(r.sprites().opaqueFormat(), uint32_t(SDL_PIXELFORMAT_RGB888));
      r.SetViewport(GameViewport(100, 200));
      r.SetDrawnWidthCap(cap);
      r.Render(f);
      ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), 400), 0)
          << SDL_GetError();
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    Offscreen o;
    o.renderer->SetDrawnWidthCap(cap);
    o.Draw(f);
    int differ = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 100; ++x) differ += (shown[size_t(y) * 100 + x] & 0xffffff) != o.Rgb(x, y);
    EXPECT_EQ(differ, 0) << "cap " << cap;
    EXPECT_EQ(o.Rgb(5, 5), kRed) << cap;  // the tile drawn over the whole screen
  }
}

// The drifting layers' bands, blended by the renderer itself into the window (SDL's dummy video
// driver has the software renderer draw into a surface of the window, as on a desktop): the
// picture comes out as SDL's own blit draws it, cut by the screen's edge and letterboxed too.

// The two windows the renderer's own blending is checked in: the game's shape, and bars beside it.
struct WindowShape {
  const char* what;
  int w, h;
};
constexpr WindowShape kWindowShapes[] = {{"full window", 300, 600}, {"letterboxed", 700, 700}};

// A frame drawn once into a software-rendered window of w x h, read back whole (the bars too);
// empty when SDL could not make the window. ownBlends: the bands and fills the renderer blended.
std::vector<uint32_t> ShownInAWindow(const RenderFrame& f, int w, int h, size_t& ownBlends) {
  std::vector<uint32_t> shown;
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, w, h, 0);
  if (!window) return shown;
  if (SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
    {
      SdlRenderer r(sdl, kFontPath);
      r.SetViewport(GameViewport(w, h));
      r.Render(f);
      ownBlends = r.ownBlends();
      SDL_RenderSetViewport(sdl, nullptr);
      shown.resize(size_t(w) * size_t(h));
      if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), w * 4) != 0)
        shown.clear();
    }
    SDL_DestroyRenderer(sdl);
  }
  SDL_DestroyWindow(window);
  return shown;
}

TEST(SdlRenderer, TheLayersBandsBlendedInTheWindowLookAsSdlBlendsThem) {
  DummyVideo video;
  ASSERT_TRUE(video.started) << SDL_GetError();
  SpriteId tile = TestSprite("test/own_blend_tile", {0, 0});
  // 10 x 20 units: the whole screen.
  SpriteId layer = PaintedSprite("test/own_blend_layer", 40, 80, 4, {0, 0}, [](int x, int y) {
    const bool cloud = (y >= 10 && y < 30) || (y >= 45 && y < 70);
    return cloud ? PackRGBA(240, 250, 255, uint8_t(x * 6 + y % 7 * 5)) : 0u;
  });
  RenderFrame f = CameraFrame();
  f.sprites.push_back(Draw(tile, -5, -10, 10, 20));                    // opaque, the whole screen
  f.sprites.push_back(Draw(layer, -6.5f, -9.5f, 1, 1, {1, 1, 1, 1}));  // off the left edge
  f.sprites.push_back(Draw(layer, -4, -10, 1, 1, {1, 1, 1, 1}));
  for (const WindowShape& c : kWindowShapes) {
    size_t ownBlends = 0;
    const std::vector<uint32_t> shown = ShownInAWindow(f, c.w, c.h, ownBlends);
    ASSERT_EQ(shown.size(), size_t(c.w) * size_t(c.h)) << c.what;
    EXPECT_GT(ownBlends, 0u) << c.what;
    Offscreen o(c.w, c.h);
    o.Draw(f);
    int worst = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const uint32_t a = shown[size_t(y) * size_t(c.w) + size_t(x)], b = o.Rgb(x, y);
        for (int shift = 0; shift < 24; shift += 8)
          worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
      }
    // Each blend within two steps of SDL's blit (see the pixel blend test); the two layers overlap.
    EXPECT_LE(worst, 4) << c.what;
    EXPECT_NE(o.Rgb(c.w / 2, c.h / 4), kRed) << "the layer shows";
  }
}

// The tutorial's veil and a panel's dimming are blended fills over most of the screen: SDL
// fills them a pixel at a time, the renderer four at a time into the window. The same pixels,
// fractional and off-screen edges included.
TEST(SdlRenderer, BlendedFillsInTheWindowLookAsSdlFillsThem) {
  DummyVideo video;
  ASSERT_TRUE(video.started) << SDL_GetError();
  SpriteId tile = TestSprite("test/own_fill_tile", {0, 0});
  RenderFrame f = CameraFrame();
  f.screenHeight = 200;
  f.screenWidth = 100;
  f.sprites.push_back(Draw(tile, -5, -10, 10, 20));  // opaque, the whole screen
  auto fill = [&](float x, float y, float w, float h, Color c) {
    UiDraw d;
    d.x = x, d.y = y, d.w = w, d.h = h;
    d.color = c;
    f.ui.push_back(d);
  };
  fill(-20, -20, 140, 240, {0, 0, 0, 0.55f});  // past every edge
  fill(10.6f, 30.3f, 50.7f, 20.2f, {1, 0.5f, 0.2f, 0.3f});
  fill(70.2f, 150.9f, 0.4f, 0.6f, {0.2f, 1, 0.4f, 0.8f});  // under a pixel: still one
  for (const WindowShape& c : kWindowShapes) {
    size_t ownBlends = 0;
    const std::vector<uint32_t> shown = ShownInAWindow(f, c.w, c.h, ownBlends);
    ASSERT_EQ(shown.size(), size_t(c.w) * size_t(c.h)) << c.what;
    EXPECT_GE(ownBlends, 3u) << c.what;
    Offscreen o(c.w, c.h);
    o.Draw(f);
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        wrong += (shown[size_t(y) * size_t(c.w) + size_t(x)] & 0xffffff) != o.Rgb(x, y);
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

// A window shows only what changed: each frame's changed parts are drawn afresh and put on
// the screen alone, all but the turned, tinted and faded draws and the UI composed by the
// renderer itself on several threads. Frame after frame, the window must hold exactly what one
// drawn whole every frame holds, and what SDL draws but for its blends' rounding; nothing may
// change outside the parts put on the screen: moving, turning and fading sprites, a drifting
// banded layer, a sprite put in and taken out of the list, a label that changes, UI over it
// all, full and letterboxed.
// A scene in motion with every kind of draw: a still sky, a drifting banded layer, a wall whose
// snapped size changes by a pixel, sprites flying, put in and out, turned, a fading tile, a
// translucent panel and a label that changes.
struct MovingScene {
  SpriteId tile = TestSprite("test/parts_tile", {0, 0});
  // A picture in every pixel: a copy from the wrong place shows.
  SpriteId still = PaintedSprite("test/parts_sky", 10, 20, 1, {0, 0}, [](int x, int y) {
    return PackRGBA(uint8_t(x * 25), uint8_t(y * 12), 200);
  });
  // Scaled down: each of its columns on screen differs from the next.
  SpriteId stone = PaintedSprite("test/parts_wall", 40, 100, 40, {0, 0}, [](int x, int y) {
    return PackRGBA(uint8_t(40 + x * 5), uint8_t(y * 2), 60);
  });
  SpriteId layer = PaintedSprite("test/parts_layer", 40, 80, 4, {0, 0}, [](int x, int y) {
    const bool cloud = (y >= 10 && y < 20) || (y >= 50 && y < 58);
    return cloud ? PackRGBA(240, 250, 255, uint8_t(x * 6 + y % 7 * 5)) : 0u;
  });
  SpriteId spark = PaintedSprite("test/parts_ball", 12, 12, 6, {0.5f, 0.5f}, [](int x, int y) {
    return (x - 6) * (x - 6) + (y - 6) * (y - 6) < 30 ? PackRGBA(250, 200, 40, 220) : 0u;
  });
  std::string label = "0";
  RenderFrame At(int i) {
    RenderFrame f = CameraFrame();
    f.sceneChanged = i == 0;
    f.sprites.push_back(Draw(still, -5, -10, 1, 1, {1, 1, 1, 1}));                     // the sky, still
    f.sprites.push_back(Draw(layer, -4, -10 + 0.35f * float(i), 1, 1, {1, 1, 1, 1}));  // drifting
    // A wall whose snapped size changes by a pixel: the picture made serves both sizes.
    f.sprites.push_back(
        Draw(stone, -5 + 0.011f * float(i % 3), -10 - 0.37f * float(i % 4), 0.63f, 2.213f, {1, 1, 1, 1}));
    if (i % 5 == 2) f.sprites.push_back(Draw(spark, 2, 3, 1, 1, {1, 1, 1, 1}));     // put in, then out
    f.sprites.push_back(Draw(spark, -2 + 0.4f * float(i), 1, 1, 1, {1, 1, 1, 1}));  // flying
    SpriteDraw turned =
        Draw(spark, 1, -4, std::cos(0.3f * float(i)), std::cos(0.3f * float(i)), {1, 1, 1, 1});
    turned.b = std::sin(0.3f * float(i)), turned.c = -std::sin(0.3f * float(i));
    f.sprites.push_back(turned);
    f.sprites.push_back(Draw(tile, 3, -8, 1, 1, {0, 1, 0, i < 6 ? 1.0f : 0.5f}));  // fades once
    UiDraw panel;
    panel.x = 5, panel.y = 150, panel.w = 40, panel.h = 20;
    panel.color = {0, 0, 0, 0.5f};
    f.ui.push_back(panel);
    label = std::to_string(i / 3 * 10);
    UiDraw score = Text(label, 11, uint32_t(1 + i / 3), 18);
    score.y = 120;
    f.ui.push_back(score);
    return f;
  }
};

// A window on SDL's software renderer, and its pixels (without the unused top byte).
struct SoftwareWindow {
  SoftwareWindow(int w, int h) : w(w), h(h) {
    window = SDL_CreateWindow("test", 0, 0, w, h, 0);
    sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  }
  ~SoftwareWindow() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
  }
  std::vector<uint32_t> Pixels() const {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        out[size_t(y) * size_t(w) + size_t(x)] =
            static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xffffff;
    return out;
  }
  int w, h;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
};

TEST(SdlRenderer, AWindowDrawnWhereItChangedShowsWhatOneDrawnWholeDoes) {
  DummyVideo video;
  ASSERT_TRUE(video.started) << SDL_GetError();
  MovingScene scene;
  auto frameAt = [&](int i) { return scene.At(i); };
  struct Case {
    const char* what;
    int w, h;
  };
  for (const Case& c : {Case{"full window", 400, 800}, Case{"letterboxed", 720, 800}}) {
    SoftwareWindow windows[3] = {{c.w, c.h}, {c.w, c.h}, {c.w, c.h}};
    for (const SoftwareWindow& w : windows) ASSERT_NE(w.sdl, nullptr) << SDL_GetError();
    {
      // Drawn whole every frame; and drawn whole by SDL alone (but for the layers' bands, which
      // the renderer always blends itself in a window).
      SdlRenderer parts(windows[0].sdl, kFontPath), whole(windows[1].sdl, kFontPath),
          bySdl(windows[2].sdl, kFontPath);
      whole.SetDrawOnlyChanges(false);
      bySdl.SetDrawOnlyChanges(false);
      bySdl.SetOwnComposing(false);
      for (SdlRenderer* r : {&parts, &whole, &bySdl}) r->SetViewport(GameViewport(c.w, c.h));
      auto pixels = [&](int k) { return windows[k].Pixels(); };
      std::vector<uint32_t> before = pixels(0);
      uint64_t inPart = 0;
      for (int i = 0; i < 16; ++i) {
        RenderFrame f = frameAt(i);
        parts.Render(f);
        parts.Present();
        whole.Render(f);
        whole.Present();
        bySdl.Render(f);
        bySdl.Present();
        const std::vector<uint32_t> now = pixels(0);
        ASSERT_EQ(now, pixels(1)) << c.what << ", frame " << i;
        // Each blend within two steps of SDL's (see the pixel blend test); two blends overlap.
        const std::vector<uint32_t> sdlDrew = pixels(2);
        int worst = 0;
        for (size_t p = 0; p < now.size(); ++p)
          for (int shift = 0; shift < 24; shift += 8)
            worst =
                std::max(worst, std::abs(int((now[p] >> shift) & 0xff) - int((sdlDrew[p] >> shift) & 0xff)));
        ASSERT_LE(worst, 4) << c.what << ", frame " << i;
        const bool drawnInPart = parts.framesDrawnInPart() > inPart;
        inPart = parts.framesDrawnInPart();
        if (!drawnInPart) {
          before = now;
          continue;
        }
        // Every pixel that changed lies in a part put on the window.
        int outside = 0;
        for (int y = 0; y < c.h; ++y)
          for (int x = 0; x < c.w; ++x) {
            if (now[size_t(y) * size_t(c.w) + size_t(x)] == before[size_t(y) * size_t(c.w) + size_t(x)])
              continue;
            const SDL_Point p{x, y};
            bool in = false;
            for (const SDL_Rect& r : parts.lastParts()) in = in || SDL_PointInRect(&p, &r);
            outside += !in;
          }
        EXPECT_EQ(outside, 0) << c.what << ", frame " << i;
        before = now;
      }
      EXPECT_GE(parts.framesDrawnInPart(), 8u) << c.what;
      // A window that lost what it showed (or was resized) is drawn whole, then in parts again.
      const uint64_t drawnInPart = parts.framesDrawnInPart();
      parts.NotifyWindowChanged();
      parts.Render(frameAt(16));
      EXPECT_EQ(parts.framesDrawnInPart(), drawnInPart) << c.what;
      parts.Render(frameAt(17));
      EXPECT_EQ(parts.framesDrawnInPart(), drawnInPart + 1) << c.what;
      EXPECT_EQ(whole.framesDrawnInPart(), 0u) << c.what;
      EXPECT_GE(parts.framesComposedOwn(), 16u) << c.what;
      EXPECT_EQ(bySdl.framesComposedOwn(), 0u) << c.what;
      EXPECT_GT(parts.ownBlends(), 0u) << c.what;
    }
  }
}

TEST(SdlRenderer, AFrameWhosePartsWouldTurnAPictureManyTimesOverIsDrawnWhole) {
  // SDL turns the whole picture in every part that reaches it. Bars moving beside it give each
  // row of the grid a span of its own, so the parts cut the turned picture row by row.
  DummyVideo video;
  ASSERT_TRUE(video.started) << SDL_GetError();
  MovingScene scene;
  struct Case {
    bool turned;
    bool inParts;
  };
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    SoftwareWindow window(400, 800);
    ASSERT_NE(window.sdl, nullptr) << SDL_GetError();
    SdlRenderer r(window.sdl, kFontPath);
    r.SetViewport(GameViewport(400, 800));
    for (int i = 0; i < 8; ++i) {
      RenderFrame f = CameraFrame();
      f.sceneChanged = i == 0;
      f.sprites.push_back(Draw(scene.still, -5, -10, 1, 1, {1, 1, 1, 1}));
      if (c.turned) {
        SpriteDraw t = Draw(scene.spark, 0, 0, 1.5f * std::cos(0.2f * float(i)),
                            1.5f * std::cos(0.2f * float(i)), {1, 1, 1, 1});
        t.b = 1.5f * std::sin(0.2f * float(i)), t.c = -1.5f * std::sin(0.2f * float(i));
        f.sprites.push_back(t);
      }
      for (int k = 0; k < 8; ++k) {
        const float left = -3.3f - 0.25f * float(k);
        f.sprites.push_back(Draw(scene.tile, left, -3 + 0.8f * float(k) + 0.05f * float(i), -2.9f - left,
                                 0.3f, {1, 1, 1, 1}));
      }
      r.Render(f);
      r.Present();
    }
    EXPECT_EQ(r.framesDrawnInPart() > 0, c.inParts)
        << (c.turned ? "with" : "without") << " the turned picture";
  }
}

TEST(SdlRenderer, WhatAnOpaqueCardOverTheWholeScreenHidesIsNotDrawn) {
  // The ad card's backdrop: the game goes on under it, and none of its draws could show.
  DummyVideo video;
  ASSERT_TRUE(video.started) << SDL_GetError();
  MovingScene scene;
  SoftwareWindow covered(400, 800), alone(400, 800);
  ASSERT_NE(covered.sdl, nullptr) << SDL_GetError();
  SdlRenderer a(covered.sdl, kFontPath), b(alone.sdl, kFontPath);
  for (SdlRenderer* r : {&a, &b}) r->SetViewport(GameViewport(400, 800));
  struct Case {
    float alpha;
    bool hides;
  };
  for (const Case& c : {Case{1, true}, Case{0.8f, false}}) {
    for (int i = 0; i < 6; ++i) {
      RenderFrame f = scene.At(i);
      UiDraw card;
      card.x = -2, card.y = -2, card.w = 404, card.h = 804;  // a little past every edge
      card.color = {0.3f, 0.1f, 0.4f, c.alpha};
      UiDraw bar = card;
      bar.x = 10, bar.y = 40, bar.w = 60 + float(i), bar.h = 8, bar.color = {1, 0.8f, 0.3f, 1};
      const UiDraw label = f.ui.back();
      f.ui = {card, bar, label};
      a.Render(f);
      a.Present();
      if (c.hides) {
        EXPECT_EQ(a.lastDraws(), 3u) << "frame " << i;
        RenderFrame only;  // the card alone, on no world at all
        only.screenWidth = f.screenWidth, only.screenHeight = f.screenHeight;
        only.sceneChanged = i == 0;
        only.ui = f.ui;
        b.Render(only);
        b.Present();
        ASSERT_EQ(covered.Pixels(), alone.Pixels()) << "frame " << i;
      } else {
        EXPECT_GT(a.lastDraws(), 6u) << "a translucent card shows the game through";
      }
    }
  }
}

TEST(SdlRenderer, FramesComposedWithoutHelpersShowWhatSevenHelpersCompose) {
  DummyVideo video;
  ASSERT_TRUE(video.started) << SDL_GetError();
  MovingScene scene;
  WorkerPool none(0), seven(7);
  ASSERT_EQ(seven.helpers(), 7);
  for (bool inParts : {false, true}) {
    SoftwareWindow alone(400, 800), shared(400, 800);
    ASSERT_NE(alone.sdl, nullptr) << SDL_GetError();
    ASSERT_NE(shared.sdl, nullptr) << SDL_GetError();
    SdlRenderer a(alone.sdl, kFontPath, &none), b(shared.sdl, kFontPath, &seven);
    for (SdlRenderer* r : {&a, &b}) {
      r->SetViewport(GameViewport(400, 800));
      r->SetDrawOnlyChanges(inParts);
    }
    for (int i = 0; i < 16; ++i) {
      const RenderFrame f = scene.At(i);
      a.Render(f);
      a.Present();
      b.Render(f);
      b.Present();
      ASSERT_EQ(alone.Pixels(), shared.Pixels()) << (inParts ? "in parts" : "whole") << ", frame " << i;
    }
    EXPECT_GE(a.framesComposedOwn(), 16u);
    EXPECT_GE(b.framesComposedOwn(), 16u);
    EXPECT_EQ(a.framesDrawnInPart() > 0, inParts);
  }
}

}  // namespace
}  // namespace gelmo
