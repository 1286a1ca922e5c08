/*
 * Mixes clips of 16-bit stereo samples into one output buffer. A channel owns one voice for its
 * main sound, and one-shots take voices from a pool shared by all channels, tagged with the
 * channel that played them. The control methods only set up voices; Mix then reads them, moves
 * their positions on and frees those that reach their end. Channels and the pool refer to voices
 * by index, since the voice list can grow.
 */
#include "platform/sdl/core_mixer.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace gelmo {

void CoreMixer::SetClip(ClipId clip, const int16_t* frames, size_t frameCount) {
  if (clip == kNoClip) return;
  if (_clips.size() <= clip) _clips.resize(size_t(clip) + 1);
  // The samples are not copied, so they must stay in memory while the clip is set or a voice still
  // plays them. An empty clip is stored without frames, because Mix would spin forever on a
  // looping voice of zero length.
  _clips[clip] = frameCount > 0 ? Clip{frames, frameCount} : Clip{};
}

int CoreMixer::ReserveVoice() {
  if (!_freeVoices.empty()) {
    int v = _freeVoices.back();
    _freeVoices.pop_back();
    return v;
  }
  _voices.push_back({});
  return int(_voices.size() - 1);
}

int CoreMixer::VolumeFor(const Channel& c, float scale) const {
  if (c.mute) return 0;
  // The product is clamped before scaling, so volume 0.8 with scale 2 gives kMaxVolume and not 1.6
  // times it.
  return int(std::lround(std::clamp(c.volume * scale, 0.0f, 1.0f) * float(kMaxVolume)));
}

void CoreMixer::Start(int voice, const Clip& clip, bool loop, int volume) {
  Voice& v = _voices[size_t(voice)];
  v.frames = clip.frames;
  v.frameCount = clip.frameCount;
  v.position = 0;
  v.loop = loop;
  v.volume = volume;
}

int CoreMixer::CreateChannel() {
  const size_t index = FreeSlot(_channels);
  Channel& c = _channels[index];
  c = Channel{};
  c.used = true;
  c.voice = ReserveVoice();
  Silence(c.voice);
  _voices[size_t(c.voice)].volume = VolumeFor(c, 1);
  return int(index);
}

void CoreMixer::DestroyChannel(int channel) {
  if (!Valid(channel)) return;
  // Must come before the voice is handed back: it also cuts the channel's one-shots and clears
  // their owner, so a later channel in this slot does not inherit them.
  Stop(channel);
  Channel& c = _channels[size_t(channel)];
  _freeVoices.push_back(c.voice);
  c = Channel{};
}

void CoreMixer::Play(int channel, ClipId clip, bool loop) {
  if (!Valid(channel)) return;
  const Channel& c = _channels[size_t(channel)];
  if (!HasClip(clip)) {
    Silence(c.voice);
    return;
  }
  Start(c.voice, _clips[clip], loop, VolumeFor(c, 1));
}

void CoreMixer::PlayOnce(int channel, ClipId clip, float volumeScale) {
  if (!Valid(channel) || !HasClip(clip)) return;
  // Pool voices stay in the pool for reuse and do not go back to _freeVoices. When all
  // kMaxOneShots are sounding, the oldest is cut off, whichever channel played it.
  PoolVoice* voice = &PickOneShotVoice(
      _pool, size_t(kMaxOneShots), [&](int v) { return Sounding(v); }, [&] { return ReserveVoice(); });
  voice->owner = channel;
  voice->scale = volumeScale;
  voice->started = ++_playSerial;
  Start(voice->voice, _clips[clip], false, VolumeFor(_channels[size_t(channel)], volumeScale));
}

void CoreMixer::Stop(int channel) {
  if (!Valid(channel)) return;
  Silence(_channels[size_t(channel)].voice);
  for (auto& v : _pool)
    if (v.owner == channel) {
      Silence(v.voice);
      v.owner = -1;
    }
}

bool CoreMixer::IsPlaying(int channel) const {
  if (!Valid(channel)) return false;
  if (Sounding(_channels[size_t(channel)].voice)) return true;
  for (const auto& v : _pool)
    if (v.owner == channel && Sounding(v.voice)) return true;
  return false;
}

void CoreMixer::SetVolume(int channel, float volume, bool mute) {
  if (!Valid(channel)) return;
  Channel& c = _channels[size_t(channel)];
  c.volume = volume;
  c.mute = mute;
  _voices[size_t(c.voice)].volume = VolumeFor(c, 1);
  // One-shots already sounding follow the new volume, each still multiplied by the scale it was
  // played with.
  for (const auto& v : _pool)
    if (v.owner == channel) _voices[size_t(v.voice)].volume = VolumeFor(c, v.scale);
}

int CoreMixer::VoiceVolume(int channel) const {
  return Valid(channel) ? _voices[size_t(_channels[size_t(channel)].voice)].volume : -1;
}

void CoreMixer::Mix(int16_t* out, size_t frameCount) {
  // Sums in 32 bits at full precision, a block at a time, then scales and clips once.
  constexpr size_t kBlock = 256;
  std::array<int32_t, kBlock * 2> sum;
  while (frameCount > 0) {
    const size_t block = std::min(frameCount, kBlock);
    std::fill_n(sum.begin(), block * 2, 0);
    for (Voice& v : _voices) {
      size_t done = 0;
      while (v.frames && done < block) {
        // Stops at the end of the block or of the clip, whichever is nearer. A looping clip of 300
        // frames fills the first block of 256, then gives its last 44 and wraps for the other 212.
        const size_t n = std::min(block - done, v.frameCount - v.position);
        const int16_t* in = v.frames + v.position * 2;
        int32_t* acc = sum.data() + done * 2;
        // A silent voice skips the sum but still moves on below, so a muted sound keeps its place
        // and ends on time.
        if (v.volume > 0)
          for (size_t i = 0; i < n * 2; ++i) acc[i] += int32_t(in[i]) * v.volume;
        done += n;
        v.position += n;
        if (v.position >= v.frameCount) {
          v.position = 0;
          if (!v.loop) v.frames = nullptr;
        }
      }
    }
    // Clipping waits until all voices are summed: two samples of 20000 at full volume make 40000,
    // which becomes 32767 instead of wrapping negative.
    for (size_t i = 0; i < block * 2; ++i)
      out[i] = int16_t(std::clamp(sum[i] / kMaxVolume, int32_t(INT16_MIN), int32_t(INT16_MAX)));
    out += block * 2;
    frameCount -= block;
  }
}

}  // namespace gelmo
