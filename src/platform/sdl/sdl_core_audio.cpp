#include "platform/sdl/sdl_core_audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/log.hpp"

namespace gelmo {

// Holds the device's lock: the callback does not run while the mixer changes.
class SdlCoreAudio::Lock {
 public:
  explicit Lock(uint32_t device) : _device(device) { SDL_LockAudioDevice(_device); }
  ~Lock() { SDL_UnlockAudioDevice(_device); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  uint32_t _device;
};

SdlCoreAudio::SdlCoreAudio() = default;

SdlCoreAudio::~SdlCoreAudio() {
  if (!_device) return;
  SDL_CloseAudioDevice(_device);  // waits for a callback under way
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlCoreAudio::Open() {
  if (_device) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Line(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kFrequency;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlCoreAudio::Callback;
  want.userdata = this;
  // No changes allowed: SDL converts from this format to whatever the card takes.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    Log::Line(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  _device = device;
  // The clips are converted by LoadClips once they are all registered (see SdlAudio::Open).
  SDL_PauseAudioDevice(_device, 0);
  return true;
}

void SdlCoreAudio::Callback(void* self, uint8_t* stream, int length) {
  // 16-bit stereo: four bytes a frame.
  static_cast<SdlCoreAudio*>(self)->_mixer.Mix(reinterpret_cast<int16_t*>(stream), size_t(length) / 4);
}

void SdlCoreAudio::LoadClips() {
  if (!_device) return;
  uint32_t count = ClipBank::Count();
  for (ClipId id = 1; id <= count; ++id) Prepare(id);
}

// Converting runs outside the device's lock (the callback never reads `_converted`); only
// handing the frames to the mixer takes it.
bool SdlCoreAudio::Prepare(ClipId clip) {
  if (clip == kNoClip) return false;
  if (_mixer.HasClip(clip)) return true;
  const ClipData* data = ClipBank::Get(clip);
  if (!data || data->samples.empty() || data->sampleRate <= 0 || (data->channels != 1 && data->channels != 2))
    return false;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(data->channels), data->sampleRate, AUDIO_S16SYS, 2,
                        kFrequency) < 0) {
    Log::Line("audio: cannot convert the clip " + data->name + ": " + SDL_GetError());
    return false;
  }
  const size_t length = data->samples.size() * sizeof(int16_t);
  // Room for the conversion to grow the data in place, in whole samples.
  auto samples = std::make_unique<std::vector<int16_t>>(
      (length * size_t(std::max(1, cvt.len_mult)) + sizeof(int16_t) - 1) / sizeof(int16_t), int16_t(0));
  std::memcpy(samples->data(), data->samples.data(), length);
  cvt.buf = reinterpret_cast<Uint8*>(samples->data());
  cvt.len = int(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Line("audio: cannot convert the clip " + data->name + ": " + SDL_GetError());
    return false;
  }
  samples->resize((cvt.needed ? size_t(cvt.len_cvt) : length) / sizeof(int16_t));
  if (_converted.size() <= clip) _converted.resize(size_t(clip) + 1);
  _converted[clip] = std::move(samples);
  Lock lock(_device);
  _mixer.SetClip(clip, _converted[clip]->data(), _converted[clip]->size() / 2);
  return true;
}

int SdlCoreAudio::CreateChannel() {
  if (!_device) return _silent.CreateChannel();
  Lock lock(_device);
  return _mixer.CreateChannel();
}

void SdlCoreAudio::DestroyChannel(int channel) {
  if (!_device) return _silent.DestroyChannel(channel);
  Lock lock(_device);
  _mixer.DestroyChannel(channel);
}

void SdlCoreAudio::Play(int channel, ClipId clip, bool loop) {
  if (!_device) return _silent.Play(channel, clip, loop);
  Prepare(clip);
  Lock lock(_device);
  _mixer.Play(channel, clip, loop);
}

void SdlCoreAudio::PlayOnce(int channel, ClipId clip, float volumeScale) {
  if (!_device) return _silent.PlayOnce(channel, clip, volumeScale);
  Prepare(clip);
  Lock lock(_device);
  _mixer.PlayOnce(channel, clip, volumeScale);
}

void SdlCoreAudio::Stop(int channel) {
  if (!_device) return _silent.Stop(channel);
  Lock lock(_device);
  _mixer.Stop(channel);
}

bool SdlCoreAudio::IsPlaying(int channel) const {
  if (!_device) return _silent.IsPlaying(channel);
  Lock lock(_device);
  return _mixer.IsPlaying(channel);
}

void SdlCoreAudio::SetVolume(int channel, float volume, bool mute) {
  if (!_device) return _silent.SetVolume(channel, volume, mute);
  Lock lock(_device);
  _mixer.SetVolume(channel, volume, mute);
}

void SdlCoreAudio::SetHeld(bool held) {
  if (!_device) return;
  // A paused device stops calling back, so every voice stays where it is and still counts
  // as playing.
  SDL_PauseAudioDevice(_device, held ? 1 : 0);
}

int SdlCoreAudio::MixerVolume(int channel) const {
  if (!_device) return -1;
  Lock lock(_device);
  return _mixer.VoiceVolume(channel);
}

size_t SdlCoreAudio::oneShotPoolSize() const {
  if (!_device) return 0;
  Lock lock(_device);
  return _mixer.oneShotPoolSize();
}

}  // namespace gelmo
