/*
 * Ties a component's sound state to one audio channel, held from OnCreate to OnDestroyed. Volume
 * and mute set before that are kept and applied when the channel is made, while Play and PlayOnce
 * without a channel do nothing.
 */
#include "platform/sound_player.hpp"

#include <algorithm>

#include "platform/services.hpp"

namespace gelmo {

// The channel is left out, so a copy starts at -1 and gets its own in OnCreate.
SoundPlayer::SoundPlayer(const SoundPlayer& o)
    : Component(o), clip(o.clip), loop(o.loop), _volume(o._volume), _mute(o._mute) {}

void SoundPlayer::OnCreate() {
  _channel = AudioService().CreateChannel();
  ApplyVolume();
}

void SoundPlayer::OnDestroyed() {
  if (_channel >= 0) AudioService().DestroyChannel(_channel);
  _channel = -1;
}

void SoundPlayer::ApplyVolume() {
  if (_channel >= 0) AudioService().SetVolume(_channel, _volume, _mute);
}

void SoundPlayer::SetVolume(float v) {
  _volume = std::clamp(v, 0.0f, 1.0f);
  ApplyVolume();
}

void SoundPlayer::SetMute(bool m) {
  _mute = m;
  ApplyVolume();
}

void SoundPlayer::Play() {
  if (_channel >= 0 && clip != kNoClip) AudioService().Play(_channel, clip, loop);
}

void SoundPlayer::Stop() {
  if (_channel >= 0) AudioService().Stop(_channel);
}

bool SoundPlayer::isPlaying() const {
  return _channel >= 0 && AudioService().IsPlaying(_channel);
}

void SoundPlayer::PlayOnce(ClipId c, float volumeScale) {
  if (_channel >= 0 && c != kNoClip) AudioService().PlayOnce(_channel, c, std::max(volumeScale, 0.0f));
}

}  // namespace gelmo
