// The SDL2 front end: the window (or an offscreen surface for screenshots), the renderer,
// input, display, device and audio services, the system's lifecycle events and the paced
// frame loop.
//
// Lifecycle events go through an SDL event filter rather than the event queue: on a phone the
// system may give no time after "going to the background", so the filter tells the app at
// once (App::PostEvent commits the store before it returns) and the game hears it at the start
// of its next frame. Events are pumped right before each frame, so a touch read at the start of
// a frame shows in that frame's picture.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/app.hpp"
#include "platform/sdl/sdl_audio_out.hpp"
#include "platform/sdl/sdl_device.hpp"
#include "platform/sdl/sdl_display.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl/sdl_renderer.hpp"
#include "platform/sdl/window_settings.hpp"
#include "platform/sprite.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct _SDL_GameController;
union SDL_Event;

namespace gelmo {

// What Open says when SDL found no real display for a window (only its offscreen or dummy
// video driver): an invisible game would run at full speed for nobody.
inline constexpr const char* kNoDisplayMessage = "no display found; use --headless or --screenshot";

struct SdlFrontEndConfig {
  int width = 540, height = 960;
  // A software renderer drawing into a surface: no display, no window, no sound.
  bool offscreen = false;
  // Offscreen: the largest size ResizeOffscreen may give the picture later (0: width, height).
  int offscreenMaxWidth = 0, offscreenMaxHeight = 0;
  bool sound = true;
  // Where and how the window last was (size, place, fullscreen): it opens so again, clamped to
  // the screen. Without it the window opens at width x height, centred.
  std::optional<WindowSettings> window;
  std::string title = "Gelmo";
  // The window's icon; an empty image leaves the system's default.
  Image icon;
  // The TrueType file for text; empty: no text is drawn.
  std::string fontPath;
  // With SDL's software renderer in a window the game can draw at most this wide and have the
  // present scale up (0: never capped, the default: drawn only where it changed, the full size
  // costs less than drawing capped and scaling every frame up, whichever way SDL shows the
  // picture). Offscreen pictures are always drawn in full.
  int maxDrawnWidth = 0;
  // A phone's width, for a caller that wants a cap.
  static constexpr int kPhoneWidth = 1080;
  // The helpers the renderer borrows (null: the program's shared pool; a benchmark compares).
  WorkerPool* pool = nullptr;
};

// Frame pacing, apart from SDL so it can be tested exactly. A present that waits for the display
// takes most of a period; one that does not returns at once. After a few presents in a row that
// waited, the present paces the loop; after one that did not, the loop sleeps until the next
// frame is due. Frames are due on a steady timeline one period apart, so a sleep that ends late
// does not push every later frame back; a frame that ran long restarts the timeline.
class FramePacer {
 public:
  static constexpr double kFinalWait = 0.002;  // slept precisely rather than with SDL_Delay
  static constexpr int kTrustAfter = 3;        // waiting presents in a row

  void SawPresent(double presentSeconds, double period) {
    _waited = presentSeconds > period * 0.25 ? std::min(_waited + 1, kTrustAfter) : 0;
  }
  bool presentPaces() const { return _waited >= kTrustAfter; }
  double NextDeadline(double deadline, double now, double period) const {
    double next = deadline + period;
    return next < now - period ? now : next;
  }

 private:
  int _waited = 0;
};

// Stops a loop after so much real time or so many frames (whichever is given and comes first).
struct RunLimits {
  std::optional<double> seconds;
  int frames = 0;  // 0: no limit
  // Above 0: every frame's real delta is a whole number of these seconds, the rest carried to
  // the next frame, the same number kept while the game's clock is within a few of them of the
  // real one (a recorded run keeps its frame times in a few bytes).
  double deltaQuantum = 0;
};

class SdlFrontEnd {
 public:
  SdlFrontEnd() = default;
  ~SdlFrontEnd();
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  // False with a reason when SDL, the window or the renderer cannot be had.
  bool Open(const SdlFrontEndConfig& config, std::string* error);
  // Every service but the store; valid once Open succeeded.
  Services services(IStore* store);
  // Starts handing lifecycle events to the app (and stops when the app is gone).
  void Attach(App* app);

  // Polls pending events into input and the app, and follows the window's size.
  void PumpEvents();
  // The window's icon (nothing without a window or with an empty image).
  void SetWindowIcon(const Image& icon);
  void Present();
  // Windowed: frames paced to the requested rate (by a present that is seen to wait for the
  // display, else by sleeping), each given its measured real delta, until the app quits or a
  // limit is reached.
  void RunWindowed(App& app, const RunLimits& limits);
  // Offscreen: `frames` frames of 1/60 s each, no waiting.
  void RunOffscreen(App& app, int frames);
  // Writes the last presented picture of an offscreen run as a PNG.
  bool SaveScreenshot(const std::string& path, std::string* error);
  // Offscreen: the picture takes a new size (within the configured largest), as a window the
  // player resizes would; the next frame is laid out for it.
  bool ResizeOffscreen(int width, int height);
  // Offscreen: the picture as it stands, width x height pixels of 0xAARRGGBB, row by row.
  const uint32_t* OffscreenPixels(int* width, int* height, int* pitchPixels) const;

  // F11 and Alt+Enter switch between the window and desktop fullscreen.
  static bool IsFullscreenToggle(int scancode, int modifiers);
  void ToggleFullscreen();
  // The window as it stands, to remember for the next start: its windowed size and place (kept
  // from before a switch to fullscreen) and whether it is fullscreen now.
  WindowSettings CurrentWindowSettings() const;
  // The offscreen picture as RGBA pixels, for the game's own PNG writer.
  bool CaptureImage(Image* out, std::string* error);

  bool vsync() const { return _vsync; }
  bool offscreen() const { return _surface != nullptr; }
  SdlRenderer* renderer() { return _gameRenderer.get(); }
  SdlInput& input() { return _input; }
  SdlDisplay& display() { return _display; }
  SdlAudioOut& audio() { return _audio; }

 private:
  static int Filter(void* self, SDL_Event* event);
  // Seconds per frame: the requested rate, capped by the display's refresh rate.
  double FramePeriod() const;
  void UpdateLayout();
  void Close();
  void OpenPad(int deviceIndex);
  void ClosePad(int instanceId);

  SDL_Window* _window = nullptr;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<SdlRenderer> _gameRenderer;
  SdlInput _input;
  SdlDisplay _display;
  SdlDevice _device;
  SdlAudioOut _audio;
  HeadlessAudio _silentAudio;
  HeadlessDevice _quietDevice;
  std::atomic<App*> _app{nullptr};
  bool _vsync = false;
  bool _sdlStarted = false;
  bool _padsStarted = false;
  bool _logToSdl = false;
  int _offscreenW = 0, _offscreenH = 0;  // the picture's size inside the surface
  WindowSettings _windowed;              // the last windowed size and place
  void NoteWindowPlace();
  std::array<_SDL_GameController*, 4> _pads{};
  bool _filterInstalled = false;
};

}  // namespace gelmo
