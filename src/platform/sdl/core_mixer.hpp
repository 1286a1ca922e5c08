// The game's own mixer: the sound players' channels and the one-shots layered on them, mixed
// into 16-bit stereo frames. It knows nothing of SDL, so it is tested sample by sample;
// `SdlCoreAudio` runs it from the callback of SDL's audio device and takes the device's lock
// around every call.
//
// Every engine channel (one per sound player) owns a voice for its clip; one-shots take voices
// from a shared pool of at most kMaxOneShots (the oldest gives way when every one is busy),
// play at their player's volume times their scale, follow later volume changes of that player
// and count for its IsPlaying. Clips are registered already converted to the output's format
// (stereo, the device's rate); the mixer keeps a pointer to the frames, not a copy.
//
// Voices are added when a channel is created or the pool grows, never while mixing: Mix
// allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/clip_bank.hpp"
#include "platform/sdl/audio_slots.hpp"

namespace gelmo {

class CoreMixer {
 public:
  static constexpr int kMaxOneShots = 48;
  static constexpr int kMaxVolume = 128;  // a voice at this volume passes its samples unchanged

  // Frames of interleaved stereo samples for a clip id; they must outlive the mixer's use.
  void SetClip(ClipId clip, const int16_t* frames, size_t frameCount);
  bool HasClip(ClipId clip) const { return clip < _clips.size() && _clips[clip].frames; }

  int CreateChannel();
  void DestroyChannel(int channel);
  // Plays the clip from its start; an unknown or empty clip stops the channel's own voice.
  void Play(int channel, ClipId clip, bool loop);
  void PlayOnce(int channel, ClipId clip, float volumeScale);
  void Stop(int channel);  // the channel's clip and its one-shots
  bool IsPlaying(int channel) const;
  void SetVolume(int channel, float volume, bool mute);

  // Writes `frameCount` stereo frames (2 * frameCount samples), the sum of every voice
  // sounding, clipped to 16 bits; voices that reach their end stop, loops wrap.
  void Mix(int16_t* out, size_t frameCount);

  // Volume (0..kMaxVolume) of a channel's own voice, -1 for no channel; for tests.
  int VoiceVolume(int channel) const;
  size_t oneShotPoolSize() const { return _pool.size(); }

 private:
  struct Clip {
    const int16_t* frames = nullptr;
    size_t frameCount = 0;
  };
  struct Voice {
    const int16_t* frames = nullptr;  // null: silent
    size_t frameCount = 0;
    size_t position = 0;  // next frame to play
    bool loop = false;
    int volume = kMaxVolume;
  };
  struct Channel {
    bool used = false;
    int voice = -1;  // its own voice
    float volume = 1;
    bool mute = false;
  };
  using PoolVoice = OneShotVoice;

  bool Valid(int channel) const {
    return channel >= 0 && size_t(channel) < _channels.size() && _channels[size_t(channel)].used;
  }
  bool Sounding(int voice) const { return _voices[size_t(voice)].frames != nullptr; }
  int ReserveVoice();
  int VolumeFor(const Channel& c, float scale) const;
  void Start(int voice, const Clip& clip, bool loop, int volume);
  void Silence(int voice) { _voices[size_t(voice)].frames = nullptr; }

  std::vector<Clip> _clips;  // index: clip id
  std::vector<Voice> _voices;
  std::vector<int> _freeVoices;  // voices of destroyed channels
  std::vector<Channel> _channels;
  std::vector<PoolVoice> _pool;
  uint32_t _playSerial = 0;
};

}  // namespace gelmo
