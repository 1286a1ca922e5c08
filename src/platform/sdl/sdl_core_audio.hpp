// Sound out through SDL's own audio device, mixed by the game (`CoreMixer`): the back end for
// builds without SDL2_mixer (GELMO_SDL_MIXER=OFF, as on 64-bit ARM). It behaves as `SdlAudio`
// does: the same channels, volumes, one-shot pool and hold, at 44100 Hz 16-bit stereo (SDL
// converts for the card when it wants another format). Every clip is converted once; calls
// take the device's lock for the moment they change the mixer, so nothing waits on the sound
// card. When no audio device can be opened the channels fall back to the silent headless
// audio, which still keeps time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/headless/headless.hpp"
#include "platform/sdl/core_mixer.hpp"
#include "platform/services.hpp"

namespace gelmo {

class SdlCoreAudio : public IAudioOut {
 public:
  SdlCoreAudio();
  ~SdlCoreAudio() override;
  SdlCoreAudio(const SdlCoreAudio&) = delete;
  SdlCoreAudio& operator=(const SdlCoreAudio&) = delete;

  // Opens the device; false (logged once) when there is none, and the audio stays silent.
  bool Open();
  bool isOpen() const { return _device != 0; }
  // Converts every registered clip not converted yet (call after registering the sounds).
  void LoadClips();

  int CreateChannel() override;
  void DestroyChannel(int channel) override;
  void Play(int channel, ClipId clip, bool loop) override;
  void PlayOnce(int channel, ClipId clip, float volumeScale) override;
  void Stop(int channel) override;
  bool IsPlaying(int channel) const override;
  void SetVolume(int channel, float volume, bool mute) override;
  void SetHeld(bool held) override;

  // Volume (0..128) of an engine channel's own voice, for tests.
  int MixerVolume(int channel) const;
  size_t oneShotPoolSize() const;

  static constexpr int kFrequency = 44100;
  static constexpr int kMaxOneShots = CoreMixer::kMaxOneShots;

 private:
  class Lock;
  static void Callback(void* self, uint8_t* stream, int length);
  // Converts a clip to the mixer's format once and hands it to the mixer; false when it cannot.
  bool Prepare(ClipId clip);

  uint32_t _device = 0;   // SDL_AudioDeviceID; 0 while closed
  HeadlessAudio _silent;  // used when the device did not open
  CoreMixer _mixer;
  // Converted clips, index: clip id. Each buffer keeps its place when the list grows, so the
  // mixer's pointers into them stay good.
  std::vector<std::unique_ptr<std::vector<int16_t>>> _converted;
};

}  // namespace gelmo
