/*
 * Ties a component to one channel of the audio service: Awake creates it, OnDestroy gives it back,
 * and the calls between do nothing while _channel is negative.
 */
#include "platform/audio_source.hpp"

#include <algorithm>

#include "platform/services.hpp"

namespace gelmo {

// The channel is deliberately not copied: two sources sharing one would both destroy it.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), loop(o.loop), _volume(o._volume), _mute(o._mute) {}

void AudioSource::Awake() {
  _channel = AudioService().CreateChannel();
  ApplyVolume();
}

void AudioSource::OnDestroy() {
  if (_channel >= 0) AudioService().DestroyChannel(_channel);
  _channel = -1;
}

void AudioSource::ApplyVolume() {
  // Volume and mute set before Awake are only stored; Awake applies them once the channel exists.
  if (_channel >= 0) AudioService().SetVolume(_channel, _volume, _mute);
}

void AudioSource::SetVolume(float v) {
  _volume = std::clamp(v, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetMute(bool m) {
  _mute = m;
  ApplyVolume();
}

void AudioSource::Play() {
  if (_channel >= 0 && clip != kNoClip) AudioService().Play(_channel, clip, loop);
}

void AudioSource::Stop() {
  if (_channel >= 0) AudioService().Stop(_channel);
}

bool AudioSource::isPlaying() const { return _channel >= 0 && AudioService().IsPlaying(_channel); }

void AudioSource::PlayOneShot(AudioClipId c, float volumeScale) {
  // A negative scale becomes 0, while one above 1 passes unchanged.
  if (_channel >= 0 && c != kNoClip) AudioService().PlayOneShot(_channel, c, std::max(volumeScale, 0.0f));
}

}  // namespace gelmo
