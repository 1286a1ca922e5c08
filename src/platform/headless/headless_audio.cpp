/*
 * Simulates audio channels without making a sound: playing is only bookkeeping against the
 * real-time clock. CreateChannel hands out an index that the other methods take, Play and PlayOnce
 * record when a clip would end, and IsPlaying compares those times with the clock. Only
 * DestroyChannel checks its index, so the others need one that came from CreateChannel.
 */
#include <algorithm>

#include "platform/headless/headless.hpp"
#include "platform/time.hpp"

namespace gelmo {

int HeadlessAudio::CreateChannel() {
  for (size_t i = 0; i < _channels.size(); ++i) {
    if (!_channels[i].used) {
      _channels[i] = Channel{};
      _channels[i].used = true;
      return int(i);
    }
  }
  _channels.push_back(Channel{});
  _channels.back().used = true;
  return int(_channels.size()) - 1;
}

void HeadlessAudio::DestroyChannel(int channel) {
  if (channel >= 0 && size_t(channel) < _channels.size()) _channels[size_t(channel)].used = false;
}

void HeadlessAudio::Play(int channel, ClipId clip, bool loop) {
  Channel& c = _channels[size_t(channel)];
  c.clip = clip;
  c.loop = loop;
  c.clipEnd = Time::realTimeAsDouble() + ClipBank::Length(clip);
  ++c.plays;
}

void HeadlessAudio::PlayOnce(int channel, ClipId clip, float volumeScale) {
  Channel& c = _channels[size_t(channel)];
  // One-shots on a channel share the latest end: a 0.5 s clip started right after a 2 s one leaves
  // the end at 2 s.
  c.oneShotEnd = std::max(c.oneShotEnd, Time::realTimeAsDouble() + ClipBank::Length(clip));
  ++c.oneShots;
  // Grows with room to spare: clip 10 on an empty table makes 74 counters.
  if (_oneShotsByClip.size() <= clip) _oneShotsByClip.resize(clip + 64, 0);
  ++_oneShotsByClip[clip];
  c.lastOneShot = clip;
  c.lastOneShotVolume = volumeScale * c.volume;
}

void HeadlessAudio::Stop(int channel) {
  Channel& c = _channels[size_t(channel)];
  c.clip = kNoClip;
  c.loop = false;
  c.clipEnd = c.oneShotEnd = 0;
}

bool HeadlessAudio::IsPlaying(int channel) const {
  const Channel& c = _channels[size_t(channel)];
  double now = Time::realTimeAsDouble();
  bool clipPlaying = c.clip != kNoClip && (c.loop || now < c.clipEnd);
  return clipPlaying || now < c.oneShotEnd;
}

void HeadlessAudio::SetVolume(int channel, float volume, bool mute) {
  Channel& c = _channels[size_t(channel)];
  c.volume = volume;
  c.mute = mute;
}

}  // namespace gelmo
