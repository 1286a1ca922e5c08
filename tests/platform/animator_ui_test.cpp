/*
 * Tests the platform layer on a headless engine: sprite animation, UI layout and input, touch and
 * key tracking, and sound playback. Input is queued on the platform and takes effect when a frame
 * runs, so the tests alternate between feeding events and advancing frames. The tracker tests do
 * the same without an engine, calling BeginFrame themselves. Expected values follow from frame
 * lengths, clip lengths and screen sizes chosen to divide evenly.
 */
#include <gtest/gtest.h>

#include "engine_fixture.hpp"
#include "platform/animator.hpp"
#include "platform/render.hpp"
#include "platform/sound_player.hpp"
#include "platform/ui.hpp"

namespace gelmo::testing {
namespace {

// Registers a plain red image and returns its id. Frames are told apart by id, so their identical
// pixels do not matter.
SpriteId TestSprite(const char* name, int w = 10, int h = 10) {
  SpriteInfo info;
  info.name = name;
  info.image = Image(w, h, PackRGBA(255, 0, 0));
  return Sprites::Add(std::move(info));
}

class AnimatorTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, since the objects below are created in the engine it
    // prepares.
    EngineTest::SetUp();
    idle = {TestSprite("i0"), TestSprite("i1"), TestSprite("i2"), TestSprite("i3")};
    jump = {TestSprite("j0"), TestSprite("j1")};
    SceneObject* o = CreateObject("gelmo");
    renderer = o->Add<SpriteView>();
    anim = o->Add<Animator>();
    sIdle = anim->AddState("Idle", {"Idle", idle, 4, true});   // one pass per second
    sJump = anim->AddState("Jump", {"Jump", jump, 4, false});  // half a second
    // A source of -1 stands for any state, so these triggers work whichever clip is playing.
    anim->AddTransition(-1, "Jump", sJump);
    anim->AddTransition(-1, "Idle", sIdle);
    // This needs no trigger: Jump does not loop, and when its half second is over the animator
    // goes back to Idle.
    anim->AddExitTransition(sJump, sIdle);
  }
  std::vector<SpriteId> idle, jump;
  SpriteView* renderer = nullptr;
  Animator* anim = nullptr;
  int sIdle = 0, sJump = 0;
};

TEST_F(AnimatorTest, NormalizedTimeGrowsWhileLoopingAndFramesFollow) {
  Frames(1, 0.0);
  EXPECT_EQ(anim->ClipName(), "Idle");
  Frames(15, 0.1);  // 1.5 s of game time
  // Progress counts whole passes and is not wrapped to 1. The half pass left over from 1.5 falls
  // on the third of four frames, index 2.
  EXPECT_NEAR(anim->StateProgress(), 1.5f, 1e-4);
  EXPECT_EQ(renderer->sprite, idle[2]);
}

TEST_F(AnimatorTest, TriggersByNameOrIdChangeStateAndExitTimeReturns) {
  anim->Fire(Animator::NameId("Jump"));
  Frames(1, 0.1);
  EXPECT_EQ(anim->ClipName(), "Jump");
  EXPECT_FALSE(anim->IsTriggerSet(Animator::NameId("Jump"))) << "consumed";
  // With the frame above this makes 0.6 s, past the end of the 0.5 s clip.
  Frames(5, 0.1);
  EXPECT_EQ(anim->ClipName(), "Idle") << "a non-looping clip leaves by its exit transition";
  anim->Fire("Idle");  // any-state to the current state: consumed, no restart
  Frames(1, 0.1);
  EXPECT_EQ(anim->ClipName(), "Idle");
  EXPECT_FALSE(anim->IsTriggerSet(Animator::NameId("Idle")));
  // The second name is put together at run time, so equal ids show that the text counts and not
  // the address of the literal.
  EXPECT_EQ(Animator::NameId("Attack"), Animator::NameId(std::string("Att") + "ack"));
  EXPECT_NE(Animator::NameId("Attack"), Animator::NameId("ContinueRight"));
}

TEST_F(AnimatorTest, TimeStandsStillAtTimeScaleZero) {
  Frames(3, 0.1);
  float before = anim->StateProgress();
  Time::SetScale(0);
  Frames(10, 0.1);
  // An exact comparison is right here: at scale zero no time is added, so no rounding can creep
  // in.
  EXPECT_EQ(anim->StateProgress(), before);
}

class UiTest : public EngineTest {
 protected:
  // Without a parent the element is laid out against the screen itself; with one, against the
  // parent's rectangle.
  SceneObject* Element(const char* name, UiRectSettings s, Transform* parent = nullptr) {
    SceneObject* o = CreateObject(name, parent);
    o->Add<UiRect>(s);
    return o;
  }
  // Press and release fall in separate frames, so the UI sees one after the other, as with an
  // unhurried tap.
  void Tap(Vector2 p) {
    platform.input.Down(p);
    Frames(1);
    platform.input.Up(p);
    Frames(1);
  }
};

TEST_F(UiTest, RectsAnchorToTheScreenEdgesAndScaleWithTheScreen) {
  platform.display.SetSize(540, 960);  // half the reference size
  UiRectSettings topRight;
  topRight.anchorMin = topRight.anchorMax = {1, 1};
  topRight.pivot = {1, 1};
  topRight.position = {-20, -20};
  topRight.size = {100, 50};
  SceneObject* pause = Element("pause", topRight);
  ScreenRect r = pause->Find<UiRect>()->ComputeScreenRect(540, 960);
  // Everything is halved, the inset too: 100 x 50 becomes 50 x 25, and 20 units become 10 px,
  // which puts the right edge at 530 and the top at 950. The y axis points up.
  EXPECT_FLOAT_EQ(r.w, 50);
  EXPECT_FLOAT_EQ(r.h, 25);
  EXPECT_FLOAT_EQ(r.x + r.w, 530);
  EXPECT_FLOAT_EQ(r.y + r.h, 950);
  UiRectSettings stretch;
  stretch.anchorMin = {0, 0};
  stretch.anchorMax = {1, 1};
  // With the anchors apart, size is added to the span between them, so zero fills the screen
  // exactly.
  stretch.size = {0, 0};
  ScreenRect full = Element("panel", stretch)->Find<UiRect>()->ComputeScreenRect(540, 960);
  EXPECT_FLOAT_EQ(full.w, 540);
  EXPECT_FLOAT_EQ(full.h, 960);
}

TEST_F(UiTest, ATouchThatLandsAndLiftsOnAButtonClicksIt) {
  UiRectSettings s;
  s.size = {200, 200};  // centred: 100 px square in the middle of a 540 x 960 screen
  SceneObject* b = Element("button", s);
  b->Add<UiImage>();
  int clicks = 0;
  b->Add<UiButton>()->OnClick([&] { ++clicks; });
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
  Tap({10, 10});
  EXPECT_EQ(clicks, 1);
  // Landing on it and lifting elsewhere is no click.
  platform.input.Down({270, 480});
  Frames(1);
  platform.input.MoveTo({10, 10});
  Frames(1);
  platform.input.Up({10, 10});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  // A quick tap between two frames still clicks.
  platform.input.Down({270, 480});
  // Both events arrive before any frame has run, so a release must not wipe out the press that
  // came before it.
  platform.input.Up({270, 480});
  Frames(2);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, AnImageOnTopBlocksTheButtonBelowAndHiddenButtonsDoNothing) {
  UiRectSettings s;
  s.size = {200, 200};
  SceneObject* b = Element("button", s);
  int clicks = 0;
  b->Add<UiButton>()->OnClick([&] { ++clicks; });
  UiRectSettings cover;
  cover.anchorMin = {0, 0};
  cover.anchorMax = {1, 1};
  cover.size = {0, 0};
  // The popup is created after the button and therefore lies above it. Its image is what catches
  // the touch, and hiding the popup lets touches through again.
  SceneObject* popup = Element("popup", cover);
  popup->Add<UiImage>();
  Tap({270, 480});
  EXPECT_EQ(clicks, 0);
  popup->SetShown(false);
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
  b->SetShown(false);
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TextIsRedrawnOnlyWhenItChanges) {
  SceneObject* o = Element("score", {});
  UiText* t = o->Add<UiText>("0");
  // The revision tells whether the text has to be drawn again; setting the same string must leave
  // it alone.
  uint32_t r = t->revision();
  t->SetText("0");
  EXPECT_EQ(t->revision(), r);
  t->SetText("10");
  EXPECT_NE(t->revision(), r);
  // Without this flag the headless renderer has no frame whose contents could be examined below.
  platform.renderer.buildFrames = true;
  Frames(1);
  ASSERT_EQ(app->lastFrame().ui.size(), 1u);
  EXPECT_EQ(*app->lastFrame().ui[0].text, "10");
}

TEST_F(UiTest, ASliderFollowsTheTouchAndReportsItsValue) {
  UiRectSettings s;
  s.size = {400, 60};  // 200 x 30 px centred
  SceneObject* o = Element("slider", s);
  auto* slider = o->Add<UiSlider>();
  slider->minValue = 0;
  slider->maxValue = 4;
  float heard = -1;
  slider->changeActions.push_back([&](float v) { heard = v; });
  // The slider covers x from 170 to 370, so 320 is 150 / 200 = 0.75 of the way, and 0.75 * 4 gives
  // 3. The press alone sets the value; no movement or release is needed.
  platform.input.Down({170 + 150, 480});  // three quarters along
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 3);
  EXPECT_FLOAT_EQ(heard, 3);
}

// A panel waiting to be shown still lists its pictures, where they will stand, so that the
// renderer can make them before the panel first shows; pictures without a sprite and destroyed
// objects are left out.
TEST_F(UiTest, TheSceneImagesIncludeHiddenPanelsAtTheirPlaces) {
  SpriteInfo info;
  info.name = "test/ui_scene_tile";
  info.image = Image(4, 4, PackRGBA(255, 0, 0));
  const SpriteId tile = Sprites::Add(std::move(info));
  UiRectSettings panel;
  panel.size = {400, 400};  // 200 px square, centred on a 540 x 960 screen
  SceneObject* board = Element("board", panel);
  board->SetShown(false);
  UiRectSettings corner;
  corner.anchorMin = corner.anchorMax = {0, 0};
  corner.pivot = {0, 0};
  corner.size = {100, 100};
  SceneObject* icon = Element("icon", corner, &board->transform());
  icon->Add<UiImage>()->sprite = tile;
  // This one has no sprite, so there is no picture to prepare and it must be missing from the
  // list.
  Element("blank", corner, &board->transform())->Add<UiImage>();
  SceneObject* gone = Element("gone", corner, &board->transform());
  gone->Add<UiImage>()->sprite = tile;
  Destroy(gone);
  // A frame is run so that the destruction has taken effect before the lists are gathered.
  Frames(1);

  std::vector<UiDraw> shown, scene;
  UiSystem::AppendDraws(app->world(), 540, 960, shown);
  UiSystem::AppendSceneImages(app->world(), 540, 960, scene);
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(scene.size(), 1u);
  EXPECT_EQ(scene[0].sprite, tile);
  // The board is 200 px wide around (270, 480), so its lower left corner, where the icon sits, is
  // at (170, 380). The icon's 100 units become 50 px.
  EXPECT_FLOAT_EQ(scene[0].x, 170);
  EXPECT_FLOAT_EQ(scene[0].y, 380);
  EXPECT_FLOAT_EQ(scene[0].w, 50);
  EXPECT_FLOAT_EQ(scene[0].h, 50);
}

TEST(TouchTracker, PhasesAndPerFrameMovement) {
  TouchTracker t;
  t.Down(1, {100, 100});
  t.BeginFrame();
  ASSERT_EQ(t.TouchCount(), 1);
  EXPECT_EQ(t.TouchAt(0).phase, FingerPhase::Down);
  t.BeginFrame();
  EXPECT_EQ(t.TouchAt(0).phase, FingerPhase::Hold);
  t.Move(1, {130, 90});
  t.Move(1, {140, 80});
  // Moves between two frames are merged into one: from (100, 100) to (140, 80) gives a delta of
  // (40, -20), and the stop at (130, 90) leaves no trace.
  t.BeginFrame();
  EXPECT_EQ(t.TouchAt(0).phase, FingerPhase::Move);
  EXPECT_EQ(t.TouchAt(0).delta, (Vector2{40, -20}));
  t.Up(1, {143, 80});
  t.BeginFrame();
  EXPECT_EQ(t.TouchAt(0).phase, FingerPhase::Up);
  // A release can carry a last movement, here from 140 to 143. The touch is still listed in this
  // frame and is dropped in the next.
  EXPECT_EQ(t.TouchAt(0).delta, (Vector2{3, 0}));
  t.BeginFrame();
  EXPECT_EQ(t.TouchCount(), 0);
  t.Down(2, {5, 5});
  t.BeginFrame();
  t.Cancel(2);
  t.BeginFrame();
  EXPECT_EQ(t.TouchAt(0).phase, FingerPhase::Cancel);
  t.PressKey(Key::W);
  t.BeginFrame();
  EXPECT_TRUE(t.KeyPressed(Key::W));
  t.BeginFrame();
  EXPECT_FALSE(t.KeyPressed(Key::W)) << "pressed this frame only";
}

// The UI asks once a frame whether any key came; the answer is that of asking key by key.
TEST(TouchTrackerKeys, AnyKeyPressedIsKeyPressedOfSomeKey) {
  struct Case {
    const char* what;
    std::function<void(TouchTracker&)> press;
    bool takeUi;  // the UI takes the pair's UI meaning
  } cases[] = {
      {"nothing", [](TouchTracker&) {}, false},
      {"a key", [](TouchTracker& t) { t.PressKey(Key::Escape); }, false},
      {"the first key", [](TouchTracker& t) { t.PressKey(Key(0)); }, false},
      {"a pair", [](TouchTracker& t) { t.PressEither(Key::Enter, Key::W); }, false},
      {"a pair whose UI meaning was taken", [](TouchTracker& t) { t.PressEither(Key::Enter, Key::W); }, true},
      {"a pair with a game meaning only", [](TouchTracker& t) { t.PressEither(Key::Count, Key::W); }, false},
      {"a pair with a UI meaning only", [](TouchTracker& t) { t.PressEither(Key::Enter, Key::Count); },
       false},
  };
  for (const Case& c : cases) {
    TouchTracker t;
    c.press(t);
    t.BeginFrame();
    // Taking the pair's UI meaning uses up only that half, so a key must still read as pressed.
    if (c.takeUi) t.TakeKey(Key::Enter);
    bool any = false;
    for (int k = 0; k < int(Key::Count); ++k) any = any || t.KeyPressed(Key(k));
    EXPECT_EQ(t.AnyKeyPressed(), any) << c.what;
    EXPECT_EQ(any, std::string(c.what) != "nothing") << c.what;
    t.BeginFrame();
    EXPECT_FALSE(t.AnyKeyPressed()) << c.what << ", a frame later";
  }
}

TEST_F(EngineTest, AHeadlessPlayerCountsAsPlayingForItsClipsLength) {
  ClipData c;
  c.name = "beep";
  // At 44100 samples a second, 22050 samples last half a second: still playing after 20 frames,
  // finished after 40.
  c.samples.assign(44100 / 2, 100);  // half a second
  ClipId beep = ClipBank::Add(c);
  auto* src = CreateObject("player")->Add<SoundPlayer>();
  src->SetVolume(0.5f);
  src->clip = beep;
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  Frames(20);  // a third of a second
  EXPECT_TRUE(src->isPlaying());
  Frames(20);
  EXPECT_FALSE(src->isPlaying());
  src->PlayOnce(beep, 0.5f);
  EXPECT_TRUE(src->isPlaying());
  // The one-shot's volume is multiplied by the player's own: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(platform.audio.channel(src->channel()).lastOneShotVolume, 0.25f);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  // Volumes above 1 are cut to 1.
  src->SetVolume(3);
  EXPECT_EQ(src->volume(), 1);
}

}  // namespace
}  // namespace gelmo::testing
