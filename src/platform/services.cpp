#include "platform/services.hpp"

#include <cctype>
#include <string>

#include "platform/log.hpp"

namespace gelmo {
namespace {

class NullDisplay : public IDisplay {
 public:
  int Width() const override { return 540; }
  int Height() const override { return 960; }
  // Remembered so that FrameRate reads back what was set, even with no display.
  void SetFrameRate(int fps) override { _fps = fps; }
  int FrameRate() const override { return _fps; }

 private:
  int _fps = 60;
};

class NullDevice : public IDevice {
 public:
  void Vibrate(float) override {}
  void SetKeepScreenOn(bool) override {}
  bool OpenWebAddress(std::string_view) override { return false; }
};

class NullAudio : public IAudioOut {
 public:
  // Numbers count up from 0, so callers that take a negative channel for "none" still get a usable
  // one.
  int CreateChannel() override { return _next++; }
  void DestroyChannel(int) override {}
  void Play(int, ClipId, bool) override {}
  void PlayOnce(int, ClipId, float) override {}
  void Stop(int) override {}
  bool IsPlaying(int) const override { return false; }
  void SetVolume(int, float, bool) override {}

 private:
  int _next = 0;
};

NullDisplay g_nullDisplay;
NullDevice g_nullDevice;
NullAudio g_nullAudio;
IDisplay* g_display = nullptr;
IDevice* g_device = nullptr;
IAudioOut* g_audio = nullptr;
}  // namespace

void InstallDisplay(IDisplay* display) {
  g_display = display;
}
void InstallDevice(IDevice* device) {
  g_device = device;
}
void InstallAudio(IAudioOut* audio) {
  g_audio = audio;
}
IDisplay& DisplayService() {
  return g_display ? *g_display : g_nullDisplay;
}
IDevice& DeviceService() {
  return g_device ? *g_device : g_nullDevice;
}
IAudioOut& AudioService() {
  return g_audio ? *g_audio : g_nullAudio;
}

int Display::width() {
  return DisplayService().Width();
}
int Display::height() {
  return DisplayService().Height();
}
void Display::SetFrameRate(int fps) {
  DisplayService().SetFrameRate(fps);
}
int Display::frameRate() {
  return DisplayService().FrameRate();
}

void Device::Vibrate(float strength) {
  DeviceService().Vibrate(strength);
}
void Device::SetKeepScreenOn(bool on) {
  DeviceService().SetKeepScreenOn(on);
}
bool Device::OpenWebAddress(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Line("device: refused to open a non-web address");
    return false;
  }
  return DeviceService().OpenWebAddress(url);
}

bool IsWebAddress(std::string_view url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
  // control characters. As unsigned values they pass.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace gelmo
