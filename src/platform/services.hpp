// The platform services other than input and the store: display, device and audio out,
// each an interface with a headless and an SDL implementation, plus the game's access
// points (Screen, Application, Device).
#pragma once

#include <string_view>

#include "platform/clip_bank.hpp"

namespace gelmo {

class IDisplay {
 public:
  virtual ~IDisplay() = default;
  virtual int Width() const = 0;  // pixels of the game's screen
  virtual int Height() const = 0;
  virtual void SetFrameRate(int fps) = 0;
  virtual int FrameRate() const = 0;
};

class IDevice {
 public:
  virtual ~IDevice() = default;
  // One short vibration; strength from 0 (none) to 1 (the device's full strength).
  virtual void Vibrate(float strength) = 0;
  virtual void SetKeepScreenOn(bool on) = 0;
  // Only http and https addresses are opened; returns false (and logs) for anything else.
  virtual bool OpenWebAddress(std::string_view url) = 0;
};

// Sound out: the engine's SoundPlayer components each own one channel. A channel plays one
// clip (looped or not) and any number of one-shots layered over it.
class IAudioOut {
 public:
  virtual ~IAudioOut() = default;
  virtual int CreateChannel() = 0;
  virtual void DestroyChannel(int channel) = 0;
  virtual void Play(int channel, ClipId clip, bool loop) = 0;  // from the start
  virtual void PlayOnce(int channel, ClipId clip, float volumeScale) = 0;
  virtual void Stop(int channel) = 0;             // stops the clip and the one-shots
  virtual bool IsPlaying(int channel) const = 0;  // clip or any one-shot still sounding
  virtual void SetVolume(int channel, float volume, bool mute) = 0;
  // Holds every sound where it is while the app is away (focus lost, in the background, an
  // ad's video over it) and lets it go on when it is back; a held sound still counts as playing.
  virtual void SetHeld(bool /*held*/) {}
};

class Display {
 public:
  static int width();
  static int height();
  static void SetFrameRate(int fps);
  static int frameRate();
};

class Device {
 public:
  static void Vibrate(float strength = 1.0f);
  static void SetKeepScreenOn(bool on);
  static bool OpenWebAddress(std::string_view url);
};

// Installed by the app; null pointers fall back to do-nothing services.
void InstallDisplay(IDisplay* display);
void InstallDevice(IDevice* device);
void InstallAudio(IAudioOut* audio);
IDisplay& DisplayService();
IDevice& DeviceService();
IAudioOut& AudioService();

// True for an address starting with http:// or https:// (any case) and containing no
// control characters or spaces: what Device::OpenWebAddress will hand to the system.
bool IsWebAddress(std::string_view url);

}  // namespace gelmo
