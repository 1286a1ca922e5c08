// Sound out through SDL2_mixer. Every engine channel (one per sound player) owns a mixer
// channel of its own for its clip, so each player's volume and mute hold on their own;
// one-shots layered on a player take mixer channels from a shared pool, play at the
// player's volume times their scale, follow later volume changes of that player, and count
// for its IsPlaying. Every clip is converted once to the mixer's format (44100 Hz, 16-bit,
// stereo). Mixer calls only hand chunks to the audio thread, so nothing here waits on the
// sound card. When no audio device can be opened the channel bookkeeping falls back to the
// silent headless audio, which still keeps time.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/headless/headless.hpp"
#include "platform/sdl/audio_slots.hpp"
#include "platform/services.hpp"

struct Mix_Chunk;

namespace gelmo {

class SdlAudio : public IAudioOut {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the device; false (logged once) when there is none, and the audio stays silent.
  bool Open();
  bool isOpen() const { return _open; }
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

  // Mixer volume (0..128) of an engine channel's own mixer channel, for tests.
  int MixerVolume(int channel) const;
  size_t oneShotPoolSize() const { return _pool.size(); }

  static constexpr int kFrequency = 44100;
  static constexpr int kMaxOneShots = 48;

 private:
  struct Channel {
    bool used = false;
    int mixer = -1;  // its own mixer channel
    float volume = 1;
    bool mute = false;
  };
  using PoolVoice = OneShotVoice;
  Mix_Chunk* Chunk(ClipId clip);
  int ReserveMixerChannel();
  int VolumeFor(const Channel& c, float scale) const;
  bool Valid(int channel) const {
    return channel >= 0 && size_t(channel) < _channels.size() && _channels[size_t(channel)].used;
  }

  bool _open = false;
  HeadlessAudio _silent;  // used when the device did not open
  std::vector<Channel> _channels;
  std::vector<int> _freeMixers;  // mixer channels of destroyed engine channels
  std::vector<PoolVoice> _pool;
  int _mixerChannels = 0;  // allocated in the mixer so far
  uint32_t _playSerial = 0;
  struct Converted {
    Mix_Chunk* chunk = nullptr;
    std::vector<uint8_t> bytes;  // empty when the chunk plays the bank's own samples
  };
  void FreeChunks();
  std::vector<Converted> _chunks;  // index: clip id
  uint64_t _bankRevision = 0;      // of the clip bank the chunks were made from
};

}  // namespace gelmo
