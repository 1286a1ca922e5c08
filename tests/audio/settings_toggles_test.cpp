/*
 * Tests the menu's three toggle buttons by clicking them and checking the picture shown, the
 * stored value and the effect on audio or vibration. Each test writes its stored settings first
 * and then calls Load, because the scene is built from what the store holds at that moment. The
 * counting store also shows whether a change was flushed, which differs between the kinds of
 * toggle: volume changes are left unflushed, while each vibration change is flushed at once.
 */
#include <gtest/gtest.h>

#include "audio/audio_controller.hpp"
#include "audio/music_state_button.hpp"
#include "audio/sound_state_button.hpp"
#include "audio/vibrate_controller.hpp"
#include "audio/vibration_state_button.hpp"
#include "run/run_fixture.hpp"

namespace gelmo::testing {
namespace {

// Arbitrary ids; they only need to differ from each other and from an unset sprite.
constexpr SpriteId kOn = 11, kOff = 12;

class TogglesTest : public GameTest {
 protected:
  // Builds the menu's audio controller and the three toggle buttons (after the store holds
  // whatever the test wrote).
  void Load() {
    build0 = [this] {
      SceneObject* o = CreateObject("Audio");
      o->SetShown(false);
      auto* a = o->Add<AudioController>();
      a->musicPlayer = o->Add<SoundPlayer>();
      a->ambientSource = o->Add<SoundPlayer>();
      a->effectsPlayer.push_back(o->Add<SoundPlayer>());
      o->SetShown(true);

      auto button = [](const char* name) {
        SceneObject* b = CreateObject(name);
        b->Add<UiRect>();
        b->Add<UiImage>();
        b->Add<UiButton>();
        return b;
      };
      music = button("Music")->Add<MusicStateButton>();
      sound = button("Sound")->Add<SoundStateButton>();
      SceneObject* v = button("Vibration");
      colour = CreateObject("VibrationIcon")->Add<UiImage>();
      vibration = v->Add<VibrationStateButton>();
      vibration->currentImage = colour;
      // The sprites are filled in after the toggles have been added, so Load runs one frame before
      // any test looks at a picture.
      music->enableSprite = sound->enableSprite = vibration->enableSprite = kOn;
      music->disableSprite = sound->disableSprite = vibration->disableSprite = kOff;
    };
    app->LoadNow(0);
    Frames(1);
  }
  static void Click(Component* c) { c->Find<UiButton>()->Click(); }
  static SpriteId Shown(Component* c) { return c->Find<UiImage>()->sprite; }

  MusicStateButton* music = nullptr;
  SoundStateButton* sound = nullptr;
  VibrationStateButton* vibration = nullptr;
  UiImage* colour = nullptr;
};

TEST_F(TogglesTest, AFreshInstallShowsAllThreeOn) {
  Load();
  EXPECT_EQ(Shown(music), kOn);
  EXPECT_EQ(Shown(sound), kOn);
  EXPECT_EQ(Shown(vibration), kOn);
  EXPECT_EQ(colour->color, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(VibrateController::IsEnable());
}

// The border lies at 0.01: that value still counts as off, while 0.011 counts as on. Switching on
// gives 0.5 whatever was stored before, so a volume of 1.0 that is switched off and on comes back
// as one half.
TEST_F(TogglesTest, VolumeTogglesSwitchBetweenOffAndHalf) {
  struct Case {
    float stored;
    SpriteId shown;
    float afterClick;
  } cases[] = {
      {0.0f, kOff, 0.5f}, {0.01f, kOff, 0.5f}, {0.011f, kOn, 0.0f}, {0.3f, kOn, 0.0f}, {1.0f, kOn, 0.0f}};
  for (const char* key : {"MusicVolume", "SoundVolume"}) {
    for (const Case& c : cases) {
      // The app goes first because it holds a pointer to the store being replaced. Every case
      // needs a fresh load, since the buttons must be seen in the state that the stored value
      // gives them.
      app.reset();
      store = CountingStore();
      app = std::make_unique<App>(platform.services(&store));
      store.SetFloat(key, c.stored);
      Load();
      // The cast gives both branches a common pointer type; the two button classes don't convert
      // to each other.
      Component* toggle = std::string(key) == "MusicVolume" ? static_cast<Component*>(music) : sound;
      EXPECT_EQ(Shown(toggle), c.shown) << key << " " << c.stored;
      Click(toggle);
      EXPECT_FLOAT_EQ(store.GetFloat(key, -1), c.afterClick) << key << " " << c.stored;
      EXPECT_EQ(Shown(toggle), c.afterClick > 0 ? kOn : kOff);
      EXPECT_EQ(store.flushes, 0) << "volumes are not flushed";
    }
  }
  // The music toggle reaches the players through the controller.
  AudioController* a = AudioController::Instance();
  // The last case stored a sound volume alone, so music is at its default of 0.5 and this first
  // click turns it off.
  Click(music);
  EXPECT_FLOAT_EQ(a->musicPlayer->volume(), 0);
  EXPECT_FLOAT_EQ(a->ambientSource->volume(), 0);
  Click(music);
  EXPECT_FLOAT_EQ(a->musicPlayer->volume(), 0.5f);
  EXPECT_FLOAT_EQ(a->ambientSource->volume(), 0.25f);
}

TEST_F(TogglesTest, TurningVibrationOffIsFlushedAndSilencesVibrate) {
  Load();
  // Vibrating once while enabled sets a baseline of 1. The count must hold there while the toggle
  // is off and reach 2 once it is on again.
  VibrateController::Vibrate();
  EXPECT_EQ(platform.device.vibrations, 1);
  Click(vibration);
  EXPECT_EQ(store.GetInt("Vibrate", -1), 0);
  EXPECT_EQ(store.flushes, 1);
  EXPECT_TRUE(store.unflushed.empty());
  EXPECT_EQ(Shown(vibration), kOff);
  // The icon is tinted opaque black for off and white for on, alongside the change of sprite on
  // the button itself.
  EXPECT_EQ(colour->color, (Color{0, 0, 0, 1}));
  VibrateController::Vibrate();
  EXPECT_EQ(platform.device.vibrations, 1);
  Click(vibration);
  EXPECT_EQ(store.GetInt("Vibrate", -1), 1);
  EXPECT_EQ(store.flushes, 2);
  VibrateController::Vibrate();
  EXPECT_EQ(platform.device.vibrations, 2);
}

TEST_F(TogglesTest, AStoredVibrateOtherThanOneReadsOffAndTogglesOn) {
  // Only 1 means on. The click on a stored 2 must write 1, so the toggle goes by the state shown
  // and not by arithmetic on the number.
  store.SetInt("Vibrate", 2);
  Load();
  EXPECT_FALSE(VibrateController::IsEnable());
  EXPECT_EQ(Shown(vibration), kOff);
  Click(vibration);
  EXPECT_EQ(store.GetInt("Vibrate", -1), 1);
  EXPECT_EQ(Shown(vibration), kOn);
}

}  // namespace
}  // namespace gelmo::testing
