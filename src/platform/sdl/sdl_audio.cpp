#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/log.hpp"

namespace gelmo {

SdlAudio::SdlAudio() = default;

SdlAudio::~SdlAudio() {
  if (!_open) return;
  // Playback stops before the chunks go, and the device closes before the subsystem under it
  // quits.
  Mix_HaltChannel(-1);
  FreeChunks();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
  if (_open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Line(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
    return false;
  }
  // No changes allowed (as the game's own mixer asks): the clips are converted to kFrequency, so a
  // device that ran at another rate would play every clip too fast or too slow.
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    Log::Line(std::string("audio: no sound device (") + Mix_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  _open = true;
  _mixerChannels = 0;
  Mix_AllocateChannels(32);
  _channels.reserve(32);
  _pool.reserve(kMaxOneShots);
  // The clips are converted by LoadClips once they are all registered: the window (and this
  // device) opens while they are still being synthesized on another thread.
  return true;
}

void SdlAudio::LoadClips() {
  if (!_open) return;
  uint32_t count = ClipBank::Count();
  // Ids run from 1 to the count inclusive.
  for (ClipId id = 1; id <= count; ++id) Chunk(id);
}

void SdlAudio::FreeChunks() {
  // Each chunk is freed before clear() releases the bytes it may point into, so no channel is left
  // playing freed memory.
  for (auto& c : _chunks)
    if (c.chunk) Mix_FreeChunk(c.chunk);  // halts the channels playing it
  _chunks.clear();
}

Mix_Chunk* SdlAudio::Chunk(ClipId clip) {
  if (clip == kNoClip) return nullptr;
  // Chunks may play the bank's samples in place: a changed bank makes them afresh.
  if (_bankRevision != ClipBank::Revision()) {
    FreeChunks();
    _bankRevision = ClipBank::Revision();
  }
  if (clip < _chunks.size() && _chunks[clip].chunk) return _chunks[clip].chunk;
  const ClipData* data = ClipBank::Get(clip);
  if (!data || data->samples.empty() || data->sampleRate <= 0 || (data->channels != 1 && data->channels != 2))
    return nullptr;
  if (_chunks.size() <= clip) _chunks.resize(size_t(clip) + 1);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(data->channels), data->sampleRate, AUDIO_S16SYS, 2,
                        kFrequency) < 0) {
    Log::Line("audio: cannot convert the clip " + data->name + ": " + SDL_GetError());
    return nullptr;
  }
  Converted& out = _chunks[clip];
  size_t len = data->samples.size() * sizeof(int16_t);
  if (!cvt.needed) {
    // Already the device's format (the stereo music and ambience): played from the bank's own
    // samples, which stay put until the bank changes (see above), rather than from a copy.
    out.chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(data->samples.data())), Uint32(len));
    return out.chunk;
  }
  out.bytes.assign(len * size_t(std::max(1, cvt.len_mult)), 0);
  std::memcpy(out.bytes.data(), data->samples.data(), len);
  cvt.buf = out.bytes.data();
  cvt.len = int(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Line("audio: cannot convert the clip " + data->name + ": " + SDL_GetError());
    out.bytes.clear();
    return nullptr;
  }
  out.bytes.resize(cvt.needed ? size_t(cvt.len_cvt) : len);
  // The chunk points into `bytes`, which keeps its buffer when the list of chunks grows.
  out.chunk = Mix_QuickLoad_RAW(out.bytes.data(), Uint32(out.bytes.size()));
  return out.chunk;
}

int SdlAudio::ReserveMixerChannel() {
  if (!_freeMixers.empty()) {
    int m = _freeMixers.back();
    _freeMixers.pop_back();
    return m;
  }
  // -1 only asks for the count. With 32 allocated and all handed out, the next line grows the
  // mixer to 64 and channel 32 is given.
  int allocated = Mix_AllocateChannels(-1);
  if (_mixerChannels >= allocated) Mix_AllocateChannels(std::max(32, allocated * 2));
  return _mixerChannels++;
}

int SdlAudio::VolumeFor(const Channel& c, float scale) const {
  if (c.mute) return 0;
  // Clamped before scaling to the mixer's range: volume 0.5 at scale 0.5 gives 32 of 128, and a
  // product above 1 gives 128.
  return int(std::lround(std::clamp(c.volume * scale, 0.0f, 1.0f) * float(MIX_MAX_VOLUME)));
}

int SdlAudio::CreateChannel() {
  if (!_open) return _silent.CreateChannel();
  const size_t index = FreeSlot(_channels);
  Channel& c = _channels[index];
  c = Channel{};
  c.used = true;
  c.mixer = ReserveMixerChannel();
  // A reused mixer channel starts silent, at the new owner's volume and not the last one's.
  Mix_HaltChannel(c.mixer);
  Mix_Volume(c.mixer, VolumeFor(c, 1));
  return int(index);
}

void SdlAudio::DestroyChannel(int channel) {
  if (!_open) return _silent.DestroyChannel(channel);
  if (!Valid(channel)) return;
  // Stop also releases the one-shots, so a later channel in this slot does not inherit them. It
  // needs the slot still in use, so it runs before the reset.
  Stop(channel);
  Channel& c = _channels[size_t(channel)];
  _freeMixers.push_back(c.mixer);
  c = Channel{};
}

void SdlAudio::Play(int channel, ClipId clip, bool loop) {
  if (!_open) return _silent.Play(channel, clip, loop);
  if (!Valid(channel)) return;
  Channel& c = _channels[size_t(channel)];
  Mix_Chunk* chunk = Chunk(clip);
  // A clip that cannot play still ends the one before it; the player's one-shots go on.
  if (!chunk) {
    Mix_HaltChannel(c.mixer);
    return;
  }
  Mix_Volume(c.mixer, VolumeFor(c, 1));
  Mix_PlayChannel(c.mixer, chunk, loop ? -1 : 0);
}

void SdlAudio::PlayOnce(int channel, ClipId clip, float volumeScale) {
  if (!_open) return _silent.PlayOnce(channel, clip, volumeScale);
  if (!Valid(channel)) return;
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  PoolVoice* voice = &PickOneShotVoice(
      _pool, size_t(kMaxOneShots), [](int v) { return Mix_Playing(v) != 0; },
      [&] { return ReserveMixerChannel(); });
  voice->owner = channel;
  voice->scale = volumeScale;
  voice->started = ++_playSerial;
  Mix_Volume(voice->voice, VolumeFor(_channels[size_t(channel)], volumeScale));
  Mix_PlayChannel(voice->voice, chunk, 0);
}

void SdlAudio::Stop(int channel) {
  if (!_open) return _silent.Stop(channel);
  if (!Valid(channel)) return;
  Mix_HaltChannel(_channels[size_t(channel)].mixer);
  for (auto& v : _pool)
    if (v.owner == channel) {
      Mix_HaltChannel(v.voice);
      // Without an owner the voice is passed over by later volume changes and by IsPlaying.
      v.owner = -1;
    }
}

bool SdlAudio::IsPlaying(int channel) const {
  if (!_open) return _silent.IsPlaying(channel);
  if (!Valid(channel)) return false;
  if (Mix_Playing(_channels[size_t(channel)].mixer)) return true;
  // A finished one-shot keeps its owner, so the mixer must also say that it still sounds.
  for (const auto& v : _pool)
    if (v.owner == channel && Mix_Playing(v.voice)) return true;
  return false;
}

void SdlAudio::SetVolume(int channel, float volume, bool mute) {
  if (!_open) return _silent.SetVolume(channel, volume, mute);
  if (!Valid(channel)) return;
  Channel& c = _channels[size_t(channel)];
  c.volume = volume;
  c.mute = mute;
  Mix_Volume(c.mixer, VolumeFor(c, 1));
  // Each one-shot keeps its own scale, so the new volume is multiplied afresh and not applied on
  // top of the old.
  for (const auto& v : _pool)
    if (v.owner == channel) Mix_Volume(v.voice, VolumeFor(c, v.scale));
}

int SdlAudio::MixerVolume(int channel) const {
  if (!_open || !Valid(channel)) return -1;
  // A volume of -1 reads the present one and leaves it unchanged.
  return Mix_Volume(_channels[size_t(channel)].mixer, -1);
}

void SdlAudio::SetHeld(bool held) {
  if (!_open) return;
  // A paused mixer channel still counts as playing, so the players' state is unchanged.
  if (held) Mix_Pause(-1);
  else Mix_Resume(-1);
}

}  // namespace gelmo
