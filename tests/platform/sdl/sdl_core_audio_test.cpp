// The game's own mixer, sample by sample, and on SDL's dummy audio device: the back end of
// builds without SDL2_mixer, tested in every build.
#include "platform/sdl/sdl_core_audio.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/clip_bank.hpp"
#include "platform/log.hpp"
#include "platform/sdl/core_mixer.hpp"

namespace gelmo {
namespace {

// Stereo frames all holding the same left and right samples.
std::vector<int16_t> Constant(size_t frames, int16_t left, int16_t right) {
  std::vector<int16_t> s(frames * 2, left);
  for (size_t i = 1; i < s.size(); i += 2) s[i] = right;
  return s;
}

class CoreMixerTest : public ::testing::Test {
 protected:
  std::vector<int16_t> Mix(size_t frames) {
    std::vector<int16_t> out(frames * 2, int16_t(12345));  // anything left unwritten shows
    mixer.Mix(out.data(), frames);
    return out;
  }
  void Add(ClipId id, const std::vector<int16_t>& frames) {
    mixer.SetClip(id, frames.data(), frames.size() / 2);
  }

  CoreMixer mixer;
  const std::vector<int16_t> loud = Constant(1000, 1000, -500);
  const std::vector<int16_t> soft = Constant(1000, 200, 300);
  const std::vector<int16_t> full = Constant(1000, 30000, -30000);
};

TEST_F(CoreMixerTest, TwoClipsAddUpAtTheirVolumesAndClip) {
  Add(1, loud);
  Add(2, soft);
  Add(3, full);
  int a = mixer.CreateChannel(), b = mixer.CreateChannel();
  EXPECT_EQ(Mix(4), Constant(4, 0, 0)) << "nothing playing is silence";

  mixer.SetVolume(b, 0.5f, false);
  mixer.Play(a, 1, false);
  mixer.Play(b, 2, false);
  EXPECT_EQ(Mix(300), Constant(300, 1000 + 100, -500 + 150));  // more than one block, no seam

  mixer.SetVolume(a, 1.0f, true);  // muted: b alone, a keeps its place
  EXPECT_EQ(Mix(2), Constant(2, 100, 150));
  EXPECT_TRUE(mixer.IsPlaying(a));

  mixer.Play(a, 3, false);  // a mute survives a new clip
  mixer.SetVolume(a, 1.0f, false);
  mixer.PlayOnce(b, 3, 1.0f);  // at b's volume times 1: 15000
  EXPECT_EQ(Mix(1), Constant(1, 32767, -32768)) << "30000 + 15000 + 100 clips at the 16-bit limits";
}

TEST_F(CoreMixerTest, ClipsEndLoopsWrapAndStopSilencesOneShotsToo) {
  std::vector<int16_t> ramp(600);
  for (size_t i = 0; i < 300; ++i) ramp[2 * i] = int16_t(i), ramp[2 * i + 1] = int16_t(-int(i));
  Add(1, ramp);
  Add(2, loud);
  int once = mixer.CreateChannel(), looped = mixer.CreateChannel();

  mixer.Play(once, 1, false);
  std::vector<int16_t> out = Mix(400);
  EXPECT_EQ(out[2 * 299], 299);
  EXPECT_EQ(out[2 * 300], 0) << "the clip ended after its last frame";
  EXPECT_EQ(out[2 * 399 + 1], 0);
  EXPECT_FALSE(mixer.IsPlaying(once));

  mixer.Play(looped, 1, true);
  out = Mix(610);
  EXPECT_EQ(out[2 * 300], 0);
  EXPECT_EQ(out[2 * 301 + 1], -1) << "the loop starts over";
  EXPECT_EQ(out[2 * 609], 9);
  EXPECT_TRUE(mixer.IsPlaying(looped));

  mixer.PlayOnce(looped, 2, 0.5f);
  mixer.PlayOnce(looped, 2, 0.5f);  // layered, not replacing
  EXPECT_EQ(Mix(1)[0], 10 + 500 + 500);
  EXPECT_FALSE(mixer.IsPlaying(once)) << "one-shots count for their own player only";
  mixer.SetVolume(looped, 0.5f, false);  // one-shots follow their player's volume
  EXPECT_EQ(Mix(1)[0], 11 / 2 + 250 + 250);
  mixer.Stop(looped);
  EXPECT_FALSE(mixer.IsPlaying(looped));
  EXPECT_EQ(Mix(8), Constant(8, 0, 0));

  mixer.Play(once, 99, false);  // an unknown clip plays nothing
  EXPECT_FALSE(mixer.IsPlaying(once));
}

TEST_F(CoreMixerTest, ManyOneShotsShareABoundedPoolAndDestroyedChannelsLeaveNothingBehind) {
  Add(1, loud);
  int a = mixer.CreateChannel();
  for (int i = 0; i < 200; ++i) mixer.PlayOnce(a, 1, 0.01f);
  EXPECT_EQ(mixer.oneShotPoolSize(), size_t(CoreMixer::kMaxOneShots));
  EXPECT_EQ(Mix(1)[0], CoreMixer::kMaxOneShots * 1000 * 1 / CoreMixer::kMaxVolume)
      << "the oldest gave way: as many voices as the pool, at volume 1 of 128";
  mixer.DestroyChannel(a);
  int again = mixer.CreateChannel();
  EXPECT_FALSE(mixer.IsPlaying(again));
  EXPECT_EQ(mixer.VoiceVolume(again), CoreMixer::kMaxVolume);
  EXPECT_EQ(mixer.VoiceVolume(a + 7), -1);
  EXPECT_EQ(Mix(1), Constant(1, 0, 0)) << "the destroyed channel's one-shots stopped with it";
}

// The mixer behind SDL's audio device, on the dummy driver, which calls back in real time.
class SdlCoreAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ClipData clip;
    clip.name = "test/core-beep";
    clip.sampleRate = 22050;  // converted to 44100 stereo
    clip.channels = 1;
    clip.samples.assign(22050 / 5, 1000);  // 0.2 s
    beep = ClipBank::Add(clip);
    ASSERT_TRUE(audio.Open()) << "the dummy audio driver should always open";
  }
  bool SilentWithin(int channel, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (!audio.IsPlaying(channel)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  SdlCoreAudio audio;
  ClipId beep = kNoClip;
};

TEST_F(SdlCoreAudioTest, PlaysInRealTimeAndAHeldSoundWaits) {
  int a = audio.CreateChannel();
  audio.SetVolume(a, 0.25f, false);
  EXPECT_EQ(audio.MixerVolume(a), 32);
  audio.Play(a, beep, false);
  audio.SetHeld(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(audio.IsPlaying(a)) << "a held 0.2 s clip has not played on";
  audio.SetHeld(false);
  EXPECT_TRUE(SilentWithin(a, 3.0)) << "let go, the clip plays to its end";

  audio.PlayOnce(a, beep, 1.0f);
  EXPECT_TRUE(audio.IsPlaying(a));
  EXPECT_TRUE(SilentWithin(a, 3.0));
}

// What reaches the device, through SDL's disk driver, which writes the stream to a file: the
// clip, converted to 44100 Hz stereo, at its player's volume, then silence.
TEST(SdlCoreAudioOutput, TheDeviceGetsTheMixedClip) {
  Log::SetEcho(false);
  const std::string path = std::string(GELMO_BINARY_DIR) + "/core_audio_disk.raw";
  std::remove(path.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  ClipData clip;
  clip.name = "test/core-disk";
  clip.sampleRate = 44100;
  clip.channels = 1;
  clip.samples.assign(4410, 8000);  // 0.1 s
  ClipId id = ClipBank::Add(clip);
  {
    SdlCoreAudio audio;
    ASSERT_TRUE(audio.Open());
    int a = audio.CreateChannel();
    audio.SetVolume(a, 0.5f, false);
    audio.Play(a, id, false);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (audio.IsPlaying(a) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(audio.IsPlaying(a));
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream in(path, std::ios::binary);
  std::vector<int16_t> out;
  int16_t sample;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) out.push_back(sample);
  ASSERT_GE(out.size(), size_t(4410 * 2 + 2));
  size_t first = 0;  // the device may have called back once before the clip began
  while (first < out.size() && out[first] == 0) ++first;
  ASSERT_EQ(first % 2, 0u) << "left and right stay in step";
  ASSERT_LE(first + 4410 * 2 + 2, out.size());
  // SDL's conversion goes through floats and may round a sample down by one.
  for (size_t i = first; i < first + 4410 * 2; ++i) ASSERT_NEAR(out[i], 4000, 1) << "sample " << i;
  EXPECT_EQ(out[first + 4410 * 2], 0) << "silence after the clip";
  std::remove(path.c_str());
}

}  // namespace
}  // namespace gelmo
