// The headless backend: every service without a window, a sound card or a device, for
// tests and for simulation runs. Time comes from a virtual clock: the caller says how much
// real time each frame takes.
#pragma once

#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/input.hpp"
#include "platform/render.hpp"
#include "platform/services.hpp"

namespace gelmo {

class ScriptedInput : public IInput {
 public:
  // Raw events, as a back end would feed them; they show in the next frame.
  TouchTracker* tracker() override { return &_tracker; }
  void Down(Vector2 pos, int64_t finger = 0) { _tracker.Down(finger, pos); }
  void MoveTo(Vector2 pos, int64_t finger = 0) { _tracker.Move(finger, pos); }
  void Up(Vector2 pos, int64_t finger = 0) { _tracker.Up(finger, pos); }
  void Cancel(int64_t finger = 0) { _tracker.Cancel(finger); }
  void PressKey(Key k) { _tracker.PressKey(k); }

  void BeginFrame() override { _tracker.BeginFrame(); }
  int TouchCount() const override { return _tracker.TouchCount(); }
  Touch TouchAt(int index) const override { return _tracker.TouchAt(index); }
  bool KeyPressed(Key key) const override { return _tracker.KeyPressed(key); }

 private:
  TouchTracker _tracker;
};

class HeadlessDisplay : public IDisplay {
 public:
  HeadlessDisplay(int w = 540, int h = 960) : _w(w), _h(h) {}
  int Width() const override { return _w; }
  int Height() const override { return _h; }
  void SetSize(int w, int h) { _w = w, _h = h; }
  void SetFrameRate(int fps) override { _fps = fps; }
  int FrameRate() const override { return _fps; }

 private:
  int _w, _h, _fps = -1;
};

class HeadlessDevice : public IDevice {
 public:
  void Vibrate(float strength) override {
    ++vibrations;
    lastStrength = strength;
  }
  void SetKeepScreenOn(bool on) override { keepScreenOn = on; }
  bool OpenWebAddress(std::string_view url) override {
    openedUrls.emplace_back(url);
    return true;
  }
  int vibrations = 0;
  float lastStrength = 0;  // of the last vibration
  bool keepScreenOn = false;
  std::vector<std::string> openedUrls;
};

// Silent audio that still keeps time: a channel counts as playing for its clip's length
// (forever while looping) and for the length of every one-shot, in real time.
class HeadlessAudio : public IAudioOut {
 public:
  struct Channel {
    bool used = false;
    ClipId clip = kNoClip;
    bool loop = false;
    double clipEnd = 0;     // real time the clip stops sounding
    double oneShotEnd = 0;  // real time the last one-shot stops
    float volume = 1;
    bool mute = false;
    int plays = 0;
    int oneShots = 0;
    ClipId lastOneShot = kNoClip;
    float lastOneShotVolume = 0;
  };
  int CreateChannel() override;
  void DestroyChannel(int channel) override;
  void Play(int channel, ClipId clip, bool loop) override;
  void PlayOnce(int channel, ClipId clip, float volumeScale) override;
  void Stop(int channel) override;
  bool IsPlaying(int channel) const override;
  void SetVolume(int channel, float volume, bool mute) override;
  void SetHeld(bool h) override { held = h; }
  bool held = false;  // silent anyway: only whether the app asked for a hold
  const Channel& channel(int index) const { return _channels[size_t(index)]; }
  size_t channelCount() const { return _channels.size(); }
  // One-shots of a clip started so far, on any channel.
  int OneShotCount(ClipId clip) const { return clip < _oneShotsByClip.size() ? _oneShotsByClip[clip] : 0; }

 private:
  std::vector<Channel> _channels;
  std::vector<int> _oneShotsByClip;
};

class HeadlessRenderer : public IRenderer {
 public:
  // Off by default: a simulation run does not need the draw lists.
  bool buildFrames = false;
  bool WantsFrame() const override { return buildFrames; }
  void Render(const RenderFrame& frame) override {
    ++frames;
    lastSprites = frame.sprites.size();
    lastUi = frame.ui.size();
  }
  int frames = 0;
  size_t lastSprites = 0, lastUi = 0;
};

// Everything but the store, wired together; tests add a store when they need one.
struct HeadlessPlatform {
  ScriptedInput input;
  HeadlessDisplay display;
  HeadlessAudio audio;
  HeadlessDevice device;
  HeadlessRenderer renderer;
  Services services(IStore* store = nullptr) {
    Services s;
    s.input = &input;
    s.display = &display;
    s.audio = &audio;
    s.device = &device;
    s.renderer = &renderer;
    s.store = store;
    return s;
  }
};

// Runs `frames` frames of `realDelta` seconds each.
inline void RunFrames(App& app, int frames, double realDelta = 1.0 / 60.0) {
  for (int i = 0; i < frames; ++i) app.Frame(realDelta);
}

}  // namespace gelmo
