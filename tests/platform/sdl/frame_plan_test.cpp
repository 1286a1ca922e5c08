// A frame's plan from made-up pictures (no SDL): the draws in the frame's order (background,
// sprites, UI), each where the camera or the UI's bottom-left origin puts it with every pixel
// it may touch, what an opaque screen-wide draw hides left out, draws off the screen dropped,
// a sprite with no picture at its size scaled (and counted when large), a turned one within the
// circle it sweeps; the pictures a scene asks to have made; and a kept frame told from another.
#include "platform/sdl/frame_plan.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gelmo {
namespace {

constexpr int kW = 100, kH = 200;  // a camera of half height 10: 10 pixels a unit

struct MadePicture {
  SpriteId id;
  int w, h;
  bool flipX, flipY, whole, base;
};

// Pictures handed out as asked, each with its own handle; a sprite in `unprepared` has none
// made at any size but its own.
struct FakeSource : PictureSource {
  std::map<SpriteId, PlanSprite> sprites;
  std::set<SpriteId> unprepared;
  std::deque<MadePicture> made;  // stable addresses: the handles
  std::deque<UiDraw> labels;

  SpriteId Add(SpriteId id, int w, int h, bool opaque, Vector2 pivot = {0, 0}) {
    sprites[id] = {w, h, opaque, 10, pivot};
    return id;
  }
  const MadePicture& Of(const PlannedDraw& d) const { return *static_cast<const MadePicture*>(d.what); }

  bool Sprite(SpriteId id, PlanSprite& out) override {
    auto it = sprites.find(id);
    if (it == sprites.end()) return false;
    out = it->second;
    return true;
  }
  bool Hand(SpriteId id, int w, int h, bool flipX, bool flipY, bool whole, bool base, PlanPicture& out) {
    made.push_back({id, w, h, flipX, flipY, whole, base});
    out.handle = &made.back();
    out.width = w;
    out.height = h;
    out.opaque = sprites[id].opaque;
    return true;
  }
  bool Picture(SpriteId id, int w, int h, bool flipX, bool flipY, PlanPicture& out) override {
    return !unprepared.count(id) && Hand(id, w, h, flipX, flipY, false, false, out);
  }
  bool Whole(SpriteId id, int w, int h, PlanPicture& out) override {
    return !unprepared.count(id) && Hand(id, w, h, false, false, true, false, out);
  }
  bool Base(SpriteId id, PlanPicture& out) override {
    return Hand(id, sprites[id].width, sprites[id].height, false, false, false, true, out);
  }
  bool Label(const UiDraw& d, PlanLabel& out) override {
    labels.push_back(d);
    out.handle = &labels.back();
    out.revision = d.textRevision;
    out.width = 30, out.height = 10;
    out.drawnWidth = 34, out.drawnHeight = 14;
    out.outlineWidth = 2;
    return true;
  }
};

RenderFrame CameraFrame() {
  RenderFrame f;
  f.hasCamera = true;
  f.halfHeight = 10;
  f.screenHeight = kH;  // the UI in the screen's own pixels
  f.background = {0, 0, 1, 1};
  return f;
}

SpriteDraw At(SpriteId id, float x, float y, float a = 1, float d = 1, Color c = {1, 1, 1, 1}) {
  SpriteDraw s;
  s.sprite = id;
  s.x = x, s.y = y, s.a = a, s.d = d;
  s.color = c;
  return s;
}

UiDraw Panel(SpriteId id, float x, float y, float w, float h, Color c = {1, 1, 1, 1}) {
  UiDraw d;
  d.sprite = id;
  d.x = x, d.y = y, d.w = w, d.h = h;
  d.color = c;
  return d;
}

WorldView ViewOf(const RenderFrame& f) {
  return WorldView::For(kW, kH, f.cameraX, f.cameraY, f.halfHeight);
}

using Kind = PlannedDraw::Kind;

TEST(FramePlan, ListsBackgroundSpritesAndUiInOrderWithThePixelsEachTouches) {
  FakeSource source;
  const SpriteId square = source.Add(1, 10, 10, true);
  const SpriteId glass = source.Add(2, 10, 10, false);
  RenderFrame f = CameraFrame();
  f.sprites.push_back(At(square, 1, 2));                         // x 60..70, y 70..80
  f.sprites.push_back(At(glass, -1, 2, -1, 1));                  // mirrored: x 30..40
  f.sprites.push_back(At(square, 100, 2));                       // far off to the right: left out
  f.ui.push_back(Panel(kNoSprite, 0, 0, 20, 10, {1, 0, 0, 1}));  // bottom-left, y 190..200
  f.ui.push_back(Panel(kNoSprite, 0, 20, 20, 10, {1, 0, 0, 0.5f}));
  f.ui.push_back(Panel(glass, 80, 190, 20, 10));  // top-right corner
  f.ui.push_back(Panel(glass, 80, -50, 20, 10));  // waiting below the screen: left out
  static const std::string text = "12";
  UiDraw label;
  label.kind = UiDrawKind::Text;
  label.x = 0, label.y = 100, label.w = 100, label.h = 20;
  label.text = &text;
  label.textKey = 77;
  label.textRevision = 3;
  label.color = {1, 1, 1, 0.5f};
  f.ui.push_back(label);

  FramePlan plan;
  plan.Make(f, ViewOf(f), kW, kH, source);
  const std::vector<PlannedDraw>& d = plan.draws();
  ASSERT_EQ(d.size(), 7u);
  struct Want {
    Kind kind;
    PixelRect bounds;
    uint64_t key;
  };
  // clang-format off
  const Want want[] = {
      {Kind::Fill,    {0, 0, kW, kH},     0},
      {Kind::Tile,    {60, 70, 10, 10},   square},
      {Kind::Tile,    {30, 70, 10, 10},   glass},
      {Kind::Fill,    {-1, 189, 22, 12},  0},   // a UI fill reaches a pixel beyond its rect
      {Kind::Fill,    {-1, 169, 22, 12},  0},
      {Kind::Picture, {80, 0, 20, 10},    glass},
      {Kind::Text,    {32, 82, 36, 16},   77},  // centred, the outline around it, a pixel spare
  };
  // clang-format on
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(d[i].kind, want[i].kind) << i;
    EXPECT_EQ(d[i].bounds, want[i].bounds) << i;
    EXPECT_EQ(d[i].key, want[i].key) << i;
  }
  EXPECT_EQ(d[0].tint, PackTint({0, 0, 1, 1}));
  EXPECT_FALSE(d[0].blend);
  EXPECT_TRUE(source.Of(d[2]).flipX) << "the mirror image is asked for, not flipped by SDL";
  EXPECT_FALSE(d[3].blend) << "an opaque fill needs no blending";
  EXPECT_TRUE(d[4].blend);
  EXPECT_EQ(d[6].revision, 3u);
  EXPECT_EQ(d[6].tint >> 24, 128u) << "only the label's alpha is applied";
  EXPECT_EQ(plan.largeScaledDraws(), 0u);
}

TEST(FramePlan, TheUiIsScaledFromItsLogicalPixelsFromTheBottomLeft) {
  // A letterboxed screen of 100 x 200 pixels shows 400 logical pixels in height.
  FakeSource source;
  const SpriteId button = source.Add(3, 8, 8, true);
  RenderFrame f = CameraFrame();
  f.screenHeight = 400;
  f.ui.push_back(Panel(button, 20, 40, 60, 30));
  UiDraw text;
  text.kind = UiDrawKind::Text;
  text.w = 100, text.h = 20, text.fontSize = 24;
  f.ui.push_back(text);
  FramePlan plan;
  plan.Make(f, ViewOf(f), kW, kH, source);
  ASSERT_EQ(plan.draws().size(), 3u);
  const PlannedDraw& b = plan.draws()[1];
  EXPECT_EQ(b.bounds, (PixelRect{10, 165, 30, 15}));
  EXPECT_EQ(source.Of(b).w, 30);
  EXPECT_EQ(source.labels.back().fontSize, 12.0f) << "text is rastered at the size shown";
}

TEST(FramePlan, WhatAnOpaqueDrawOverTheWholeScreenHidesIsLeftOut) {
  FakeSource source;
  const SpriteId sky = source.Add(4, kW, kH, true, {0.5f, 0.5f});  // as large as the screen
  const SpriteId mist = source.Add(5, kW, kH, false, {0.5f, 0.5f});
  const SpriteId card = source.Add(6, 10, 20, true);
  const SpriteId gelmo = source.Add(7, 10, 10, false);
  struct Case {
    const char* what;
    SpriteId first;
    float firstAlpha;
    Color cardColor;
    bool cardShown;
    std::vector<Kind> kinds;
  };
  // clang-format off
  const Case cases[] = {
      {"an opaque sky hides the background",       sky,  1,    {1, 1, 1, 1},    false, {Kind::Tile, Kind::Tile}},
      {"a translucent one does not",               mist, 1,    {1, 1, 1, 1},    false, {Kind::Fill, Kind::Tile, Kind::Tile}},
      {"a sky seen through its tint does not",     sky,  0.5f, {1, 1, 1, 1},    false, {Kind::Fill, Kind::Tile, Kind::Tile}},
      {"an opaque card hides everything under it", sky,  1,    {1, 1, 1, 1},    true,  {Kind::Picture}},
      {"a card seen through shows the game",       sky,  1,    {1, 1, 1, 0.9f}, true,  {Kind::Tile, Kind::Tile, Kind::Picture}},
  };
  // clang-format on
  for (const Case& c : cases) {
    RenderFrame f = CameraFrame();
    // A little larger than the screen, its edges a pixel or two beyond it, as a setting's sky.
    SpriteDraw first = At(c.first, 0, 0, 1.02f, 1.02f, {1, 1, 1, c.firstAlpha});
    f.sprites.push_back(first);
    f.sprites.push_back(At(gelmo, 0, 0));
    if (c.cardShown) f.ui.push_back(Panel(card, 0, 0, kW, kH, c.cardColor));
    FramePlan plan;
    plan.Make(f, ViewOf(f), kW, kH, source);
    std::vector<Kind> kinds;
    for (const PlannedDraw& d : plan.draws()) kinds.push_back(d.kind);
    EXPECT_EQ(kinds, c.kinds) << c.what;
  }
}

TEST(FramePlan, ASpriteWithNoPictureAtItsSizeIsScaledAndATurnedOneSweepsItsCircle) {
  FakeSource source;
  const SpriteId big = source.Add(8, 10, 10, true);
  const SpriteId small = source.Add(9, 10, 10, false, {0.5f, 0.5f});
  source.unprepared = {big};
  RenderFrame f = CameraFrame();
  f.halfHeight = 0.25f;  // 400 pixels a unit: the big sprite is 400 x 400 from the top-left
  f.sprites.push_back(At(big, -0.125f, -0.75f));
  const float turn = 0.70710678f;  // 45 degrees
  SpriteDraw turned = At(small, 0, 0);
  turned.a = turn, turned.b = turn, turned.c = -turn, turned.d = turn;
  f.sprites.push_back(turned);
  FramePlan plan;
  plan.Make(f, ViewOf(f), kW, kH, source);
  ASSERT_EQ(plan.draws().size(), 3u);
  const PlannedDraw& scaled = plan.draws()[1];
  EXPECT_EQ(scaled.kind, Kind::Scaled);
  EXPECT_TRUE(source.Of(scaled).base);
  EXPECT_EQ(scaled.bounds, (PixelRect{-1, -1, 402, 402}));
  EXPECT_EQ(plan.largeScaledDraws(), 1u) << "400 x 400 is past the most SDL may scale";
  EXPECT_EQ(plan.lastLargeScaled(), big);

  const PlannedDraw& t = plan.draws()[2];
  EXPECT_EQ(t.kind, Kind::Turned);
  EXPECT_TRUE(source.Of(t).whole) << "turned from the whole picture at its size";
  EXPECT_EQ(source.Of(t).w, 400);
  EXPECT_NEAR(std::abs(t.angle), 45.0f, 0.01f);
  // Its centre at the screen's: every pixel it may touch within the circle it sweeps, and more.
  EXPECT_LE(t.bounds.x, 50 - 283);
  EXPECT_GE(t.bounds.x + t.bounds.w, 50 + 283);
  EXPECT_LE(t.bounds.y, 100 - 283);
  EXPECT_GE(t.bounds.y + t.bounds.h, 100 + 283);
}

TEST(FramePlan, AScenesPicturesAreAskedForAtTheSizesItDrawsThem) {
  FakeSource source;
  const SpriteId gelmo = source.Add(10, 10, 10, false);
  const SpriteId wall = source.Add(11, 400, 800, true);  // 400 x 800 pixels on screen
  const SpriteId popup = source.Add(12, 10, 10, false);
  RenderFrame f = CameraFrame();
  f.sprites.push_back(At(gelmo, 1, 2, -1, 1));
  f.ui.push_back(Panel(gelmo, 0, 0, 30, 20));
  f.sceneUi.push_back(Panel(popup, 10, 10, 50, 40));
  std::vector<SpriteUse> scene = {{gelmo}, {wall}};
  std::vector<WantedPicture> now, later;
  FramePlan::PicturesDrawn(f, ViewOf(f), kW, kH, source, now);
  FramePlan::PicturesLater(f, scene, ViewOf(f), kW, kH, source, later);
  auto same = [](const WantedPicture& a, const WantedPicture& b) {
    return a.id == b.id && a.width == b.width && a.height == b.height && a.flipX == b.flipX &&
           a.flipY == b.flipY && a.whole == b.whole;
  };
  const std::vector<WantedPicture> wantNow = {{gelmo, 10, 10, true, false}, {gelmo, 30, 20, false, false}};
  // The small gelmo both ways (it turns to face either wall), the large wall one way only.
  const std::vector<WantedPicture> wantLater = {{gelmo, 10, 10, false, false},
                                                {gelmo, 10, 10, true, false},
                                                {wall, 400, 800, false, false},
                                                {popup, 50, 40, false, false}};
  ASSERT_EQ(now.size(), wantNow.size());
  for (size_t i = 0; i < now.size(); ++i) EXPECT_TRUE(same(now[i], wantNow[i])) << i;
  ASSERT_EQ(later.size(), wantLater.size());
  for (size_t i = 0; i < later.size(); ++i) EXPECT_TRUE(same(later[i], wantLater[i])) << i;
}

TEST(KeptFrame, TellsAFrameJustLikeTheKeptOneFromAnother) {
  RenderFrame f = CameraFrame();
  f.sprites.push_back(At(1, 1, 2));
  f.ui.push_back(Panel(kNoSprite, 0, 0, 10, 10));
  KeptFrame kept;
  EXPECT_FALSE(kept.Same(f)) << "nothing kept yet";
  kept.Keep(f);
  EXPECT_TRUE(kept.Same(f));
  RenderFrame moved = f;
  moved.sprites[0].x += 0.01f;
  RenderFrame scrolled = f;
  scrolled.cameraY = 0.5f;
  RenderFrame recoloured = f;
  recoloured.ui[0].color.g = 0.5f;
  for (const RenderFrame* other : {&moved, &scrolled, &recoloured}) EXPECT_FALSE(kept.Same(*other));
  RenderFrame later = f;
  later.sceneChanged = true;  // what the scene may show is no part of the picture
  EXPECT_TRUE(kept.Same(later));
  kept.Forget();
  EXPECT_FALSE(kept.Same(f));
}

}  // namespace
}  // namespace gelmo
