// A sound player on a scene object: one clip, a volume from 0 to 1 and a mute flag; plays
// its clip from the start, stops, reports whether it is playing, and plays further clips
// once on top of its own at a volume scale. It owns one channel of the audio out service.
#pragma once

#include "platform/clip_bank.hpp"
#include "platform/object.hpp"

namespace gelmo {

class SoundPlayer : public Component {
 public:
  GELMO_COMPONENT(SoundPlayer)
  SoundPlayer() = default;
  SoundPlayer(const SoundPlayer& o);

  ClipId clip = kNoClip;
  bool loop = false;

  float volume() const { return _volume; }
  void SetVolume(float v);  // clamped to 0..1
  bool mute() const { return _mute; }
  void SetMute(bool m);

  void Play();
  void Stop();
  bool isPlaying() const;
  // Plays `c` once over whatever the player is playing, at volume() x volumeScale.
  void PlayOnce(ClipId c, float volumeScale = 1.0f);
  int channel() const { return _channel; }

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void ApplyVolume();
  float _volume = 1;
  bool _mute = false;
  int _channel = -1;
};

}  // namespace gelmo
