// Input, device and audio on SDL, and the front end's lifecycle path, with SDL's dummy drivers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/log.hpp"
#include "platform/sdl/sdl_audio_out.hpp"
#include "platform/sdl/sdl_device.hpp"
#include "platform/sdl/sdl_input.hpp"

namespace gelmo {
namespace {

SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 1, SDL_TouchID touch = 3) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyDown(SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

TEST(SdlInput, FingersBecomeTouchesOnTheGameScreenClampedOutOfTheBars) {
  SdlInput in;
  // 720 x 960 with bars of 120; the game's logical screen is 1440 x 1920, two per pixel.
  in.SetViewport(GameViewport(960, 960), 960, 960);
  EXPECT_EQ(LogicalScreenFor(GameViewport(960, 960)).w, 1440);
  in.HandleEvent(Finger(SDL_FINGERDOWN, 0.5f, 0.25f));
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.TouchAt(0).phase, FingerPhase::Down);
  EXPECT_FLOAT_EQ(in.TouchAt(0).position.x, 720);
  EXPECT_FLOAT_EQ(in.TouchAt(0).position.y, 1440);  // y up from the bottom

  // Dragged into the left bar: clamped to the edge, and the movement is in logical pixels.
  in.HandleEvent(Finger(SDL_FINGERMOTION, 0.05f, 0.5f));
  in.BeginFrame();
  EXPECT_EQ(in.TouchAt(0).phase, FingerPhase::Move);
  EXPECT_FLOAT_EQ(in.TouchAt(0).position.x, 0);
  EXPECT_FLOAT_EQ(in.TouchAt(0).delta.x, -720);
  EXPECT_FLOAT_EQ(in.TouchAt(0).delta.y, -480);

  in.HandleEvent(Finger(SDL_FINGERUP, 0.05f, 0.5f));
  in.BeginFrame();
  EXPECT_EQ(in.TouchAt(0).phase, FingerPhase::Up);
  in.BeginFrame();
  EXPECT_EQ(in.TouchCount(), 0);
}

TEST(SdlInput, MouseEventsAreNeverCountedAsASecondTouch) {
  SdlInput in;
  // SDL makes a finger from the mouse (the hint) and a mouse event from a real touch: only
  // the finger events count.
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.which = SDL_TOUCH_MOUSEID;
  down.button.x = 10, down.button.y = 10;
  EXPECT_FALSE(in.HandleEvent(down));
  down.button.which = 0;
  EXPECT_FALSE(in.HandleEvent(down));
  in.HandleEvent(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID));
  in.BeginFrame();
  EXPECT_EQ(in.TouchCount(), 1);
}

TEST(SdlInput, KeysAreReadOncePerPressAndBackIsItsOwnKey) {
  SdlInput in;
  in.HandleEvent(KeyDown(SDL_SCANCODE_A));
  in.HandleEvent(KeyDown(SDL_SCANCODE_AC_BACK));
  in.HandleEvent(KeyDown(SDL_SCANCODE_KP_ENTER));
  in.HandleEvent(KeyDown(SDL_SCANCODE_F5));
  in.BeginFrame();
  EXPECT_TRUE(in.KeyPressed(Key::A));
  EXPECT_TRUE(in.KeyPressed(Key::Back));
  EXPECT_TRUE(in.KeyPressed(Key::Enter));
  EXPECT_FALSE(in.KeyPressed(Key::Escape));
  in.HandleEvent(KeyDown(SDL_SCANCODE_A, true));  // auto-repeat is not a new press
  in.BeginFrame();
  EXPECT_FALSE(in.KeyPressed(Key::A));
}

TEST(SdlDevice, OpensOnlyWebAddresses) {
  Log::SetEcho(false);
  SdlDevice device;
  device.launchBrowser = false;
  struct Case {
    const char* url;
    bool opened;
  };
  // clang-format off
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"HTTP://example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:a@b.c", false},
      {"https://", false},
      {"https://exa mple.com", false},
      {"https://example.com/\n--flag", false},
      {"", false},
  };
  // clang-format on
  for (const auto& c : cases) {
    Log::Clear();
    EXPECT_EQ(device.OpenWebAddress(c.url), c.opened) << c.url;
    EXPECT_EQ(Log::Contains("refused"), !c.opened) << c.url;
  }
}

// The audio back end of this build on SDL's dummy audio driver, which plays (silently) in real time.
class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ClipData clip;
    clip.name = "test/beep";
    clip.sampleRate = 22050;  // converted to 44100 stereo
    clip.channels = 1;
    clip.samples.assign(22050 / 5, 1000);  // 0.2 s
    beep = ClipBank::Add(clip);
    ASSERT_TRUE(audio.Open()) << "the dummy audio driver should always open";
  }
  bool WaitUntilSilent(int channel, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (!audio.IsPlaying(channel)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  SdlAudioOut audio;
  ClipId beep = kNoClip;
};

TEST_F(SdlAudioTest, EachPlayerKeepsItsOwnVolumeAndMute) {
  int music = audio.CreateChannel(), effects = audio.CreateChannel();
  audio.SetVolume(music, 0.5f, false);
  audio.SetVolume(effects, 1.0f, true);
  EXPECT_EQ(audio.MixerVolume(music), 64);
  EXPECT_EQ(audio.MixerVolume(effects), 0);
  audio.Play(music, beep, true);
  audio.Play(effects, beep, false);  // playing a clip does not undo the mute
  EXPECT_EQ(audio.MixerVolume(effects), 0);
  audio.SetVolume(effects, 0.25f, false);  // unmuted: the remembered volume, not full
  EXPECT_EQ(audio.MixerVolume(effects), 32);
  EXPECT_EQ(audio.MixerVolume(music), 64);
}

TEST_F(SdlAudioTest, PlayStopAndOneShotsCountForTheirPlayer) {
  int a = audio.CreateChannel(), b = audio.CreateChannel();
  EXPECT_FALSE(audio.IsPlaying(a));
  audio.Play(a, beep, false);
  EXPECT_TRUE(audio.IsPlaying(a));
  EXPECT_FALSE(audio.IsPlaying(b));
  EXPECT_TRUE(WaitUntilSilent(a, 3.0)) << "a 0.2 s clip should end";

  audio.PlayOnce(b, beep, 0.5f);
  audio.PlayOnce(b, beep, 0.5f);  // layered, not replacing
  EXPECT_TRUE(audio.IsPlaying(b));
  EXPECT_FALSE(audio.IsPlaying(a));
  audio.Stop(b);
  EXPECT_FALSE(audio.IsPlaying(b));

  audio.Play(a, beep, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_TRUE(audio.IsPlaying(a)) << "a loop keeps playing";
  audio.Stop(a);
  EXPECT_FALSE(audio.IsPlaying(a));
}

// A clip already in the device's format may be played from the bank's own samples: replacing it
// in the bank must make it afresh, never play what the bank let go of.
TEST_F(SdlAudioTest, AClipReplacedInTheBankPlaysItsNewSamples) {
  ClipData music;
  music.name = "test/stereo_loop";
  music.sampleRate = 44100;
  music.channels = 2;
  music.samples.assign(44100 / 5 * 2, 500);
  music.loop = true;
  ClipId id = ClipBank::Add(music);
  int channel = audio.CreateChannel();
  audio.Play(channel, id, true);
  EXPECT_TRUE(audio.IsPlaying(channel));
  music.samples.assign(44100 / 10 * 2, -500);  // shorter, and the old buffer goes
  ASSERT_EQ(ClipBank::Add(music), id);
  audio.Play(channel, id, false);
  EXPECT_TRUE(audio.IsPlaying(channel));
  EXPECT_TRUE(WaitUntilSilent(channel, 3.0)) << "the new 0.1 s clip plays once and ends";
  audio.Play(channel, beep, false);  // the other clips are made again too
  EXPECT_TRUE(audio.IsPlaying(channel));
}

TEST_F(SdlAudioTest, ManyOneShotsReuseABoundedPool) {
  int a = audio.CreateChannel();
  for (int i = 0; i < 200; ++i) audio.PlayOnce(a, beep, 1.0f);
  EXPECT_LE(audio.oneShotPoolSize(), size_t(SdlAudioOut::kMaxOneShots));
  EXPECT_TRUE(audio.IsPlaying(a));
  audio.DestroyChannel(a);
  int again = audio.CreateChannel();
  EXPECT_FALSE(audio.IsPlaying(again));
}

}  // namespace
}  // namespace gelmo
