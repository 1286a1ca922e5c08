#include "platform/sdl/sdl_front_end.hpp"

#include <cstdio>
#include <cstring>
#include <string_view>
#if defined(__unix__)
#include <unistd.h>
#endif

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/log.hpp"
#include "platform/sdl/sdl_memory.hpp"
#include "platform/sdl/sdl_png.hpp"
#include "platform/sdl/sdl_renderer_choice.hpp"

namespace gelmo {

namespace {
// The game's log through SDL's, which on Android writes to the system log.
void SdlLogSink(std::string_view line, bool warning) {
  SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, warning ? SDL_LOG_PRIORITY_WARN : SDL_LOG_PRIORITY_INFO,
                 "%.*s", int(line.size()), line.data());
}
}  // namespace

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
// What libraries under SDL print on stderr while a subsystem starts, caught and passed on less
// the lines that only repeat what the game says itself in one line of its own: Wayland's
// "XDG_RUNTIME_DIR is invalid" on a machine without a display (the game says "no display
// found"), and ALSA's lines when there is no sound card (the game says "no sound device").
class StderrSieve {
 public:
  StderrSieve() {
    std::fflush(stderr);
    _file = std::tmpfile();
    if (!_file) return;
    _saved = dup(STDERR_FILENO);
    if (_saved < 0 || dup2(fileno(_file), STDERR_FILENO) < 0) {  // then stderr stays as it is
      if (_saved >= 0) close(_saved);
      std::fclose(_file);
      _file = nullptr;
    }
  }
  ~StderrSieve() {
    if (!_file) return;
    std::fflush(stderr);
    dup2(_saved, STDERR_FILENO);
    close(_saved);
    std::rewind(_file);
    char line[1024];
    while (std::fgets(line, sizeof line, _file))
      if (!IsNoise(line)) std::fputs(line, stderr);
    std::fclose(_file);
  }
  StderrSieve(const StderrSieve&) = delete;
  StderrSieve& operator=(const StderrSieve&) = delete;
  static bool IsNoise(std::string_view line) {
    return line.find("XDG_RUNTIME_DIR is invalid") != std::string_view::npos ||
           line.substr(0, 9) == "ALSA lib ";
  }

 private:
  std::FILE* _file = nullptr;
  int _saved = -1;
};
#else
struct StderrSieve {};
#endif

SdlFrontEnd::~SdlFrontEnd() {
  Close();
}

namespace {
// The usable part of the display the remembered window stood on (its centre), or else of the
// first display.
PixelRect ScreenFor(const WindowSettings& s) {
  int display = 0;
  if (s.placed) {
    SDL_Point centre{s.x + s.width / 2, s.y + s.height / 2};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect r;
      if (SDL_GetDisplayBounds(i, &r) == 0 && SDL_PointInRect(&centre, &r)) display = i;
    }
  }
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(display, &r) != 0) return {};
  return {r.x, r.y, r.w, r.h};
}
}  // namespace

// Can run twice, since each pointer is nulled and each flag cleared as it goes. The order matters:
// the filter holds a pointer to this object, so it goes first; the game renderer goes before the
// SDL renderer it was built on, and that one before the surface or window it draws to.
void SdlFrontEnd::Close() {
  if (_filterInstalled) {
    SDL_SetEventFilter(nullptr, nullptr);
    _filterInstalled = false;
  }
  _app = nullptr;
  if (_logToSdl) {
    Log::SetSink(nullptr);
    _logToSdl = false;
  }
  _gameRenderer.reset();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  _renderer = nullptr;
  if (_surface) SDL_FreeSurface(_surface);
  _surface = nullptr;
  if (_window) SDL_DestroyWindow(_window);
  _window = nullptr;
  for (SDL_GameController*& pad : _pads) {
    if (pad) SDL_GameControllerClose(pad);
    pad = nullptr;
  }
  if (_padsStarted) {
    _padsStarted = false;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  if (_sdlStarted) {
    _sdlStarted = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

bool SdlFrontEnd::Open(const SdlFrontEndConfig& config, std::string* error) {
  auto fail = [&](std::string what) {
    if (error) *error = what + ": " + SDL_GetError();
    Close();
    return false;
  };
  Log::SetSink(&SdlLogSink);
  _logToSdl = true;
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  // The mouse becomes a finger, so the game has one input path; touches are not mirrored
  // as mouse events for us (they are ignored anyway).
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // A scene's new textures take the memory of the last scene's (see sdl_memory.hpp).
  SdlMemory::Install();

  if (config.offscreen) {
    // No window: the events subsystem is enough (and needs no display).
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return fail("cannot start SDL");
    _sdlStarted = true;
    _offscreenW = config.width;
    _offscreenH = config.height;
    _surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(config.width, config.offscreenMaxWidth),
                                              std::max(config.height, config.offscreenMaxHeight), 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!_surface) return fail("cannot create the offscreen surface");
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) return fail("cannot create the software renderer");
  } else {
    int started = 0;
    {
      StderrSieve sieve;
      started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (started != 0) return fail("cannot start SDL video");
    _sdlStarted = true;
    // Gamepads are welcome but not needed: without the subsystem the keyboard still plays.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) _padsStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
      if (error) *error = kNoDisplayMessage;
      Close();
      return false;
    }
    WindowSettings place;
    place.width = config.width;
    place.height = config.height;
    if (config.window) place = ClampToScreen(*config.window, ScreenFor(*config.window));
    const int wx = place.placed ? place.x : int(SDL_WINDOWPOS_CENTERED);
    const int wy = place.placed ? place.y : int(SDL_WINDOWPOS_CENTERED);
    _window = SDL_CreateWindow(config.title.c_str(), wx, wy, place.width, place.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) return fail("cannot open the window");
    NoteWindowPlace();
    if (place.fullscreen && SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      Log::Line(std::string("window: cannot change fullscreen: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(_window, 180, 320);
    SetWindowIcon(config.icon);
    const RendererChoice choice = ChooseRendererForWindow();
    if (choice == RendererChoice::Accelerated) {
      _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
    } else {
      Log::Line(std::string("render: ") + RendererChoiceName(choice));
      _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_renderer) {
      Log::Line(std::string("render: no hardware renderer (") + SDL_GetError() + "); using the software one");
      _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_renderer) return fail("cannot create a renderer");
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer, &info) == 0) {
      _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
      Log::Line(std::string("render: ") + info.name + (_vsync ? " with vsync" : " without vsync"));
    }
  }
  _gameRenderer = std::make_unique<SdlRenderer>(_renderer, config.fontPath, config.pool);
  // A window shows the last scene for the frames its new pictures take; a screenshot or an
  // offscreen picture wants every frame whole.
  _gameRenderer->SetLoadOverFrames(!config.offscreen);
  SDL_RendererInfo info;
  if (!config.offscreen && SDL_GetRendererInfo(_renderer, &info) == 0 &&
      (info.flags & SDL_RENDERER_SOFTWARE) && (info.flags & SDL_RENDERER_TARGETTEXTURE))
    _gameRenderer->SetDrawnWidthCap(config.maxDrawnWidth);
  if (!config.offscreen && config.sound) {
    StderrSieve sieve;
    _audio.Open();
  }
  UpdateLayout();
  return true;
}

// The pointers lead into this object, so it must outlive whoever uses them. The store is passed
// through and stays the caller's.
Services SdlFrontEnd::services(IStore* store) {
  Services s;
  s.input = &_input;
  s.display = &_display;
  s.audio = _audio.isOpen() ? static_cast<IAudioOut*>(&_audio) : &_silentAudio;
  s.device = offscreen() ? static_cast<IDevice*>(&_quietDevice) : &_device;
  s.renderer = _gameRenderer.get();
  s.store = store;
  return s;
}

void SdlFrontEnd::Attach(App* app) {
  _app = app;
  if (app && !_filterInstalled) {
    SDL_SetEventFilter(&SdlFrontEnd::Filter, this);
    _filterInstalled = true;
    // Setting the filter discards the events queued so far, among them the gamepads SDL found
    // as it started: those are opened here, or they would wait to be plugged in again.
    if (_padsStarted)
      for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
  } else if (!app && _filterInstalled) {
    SDL_SetEventFilter(nullptr, nullptr);
    _filterInstalled = false;
  }
}

// May run on a system thread (Android's lifecycle callbacks): it only posts to the app, which
// is thread-safe, and flags the renderer. Every event stays in the queue for PumpEvents.
int SdlFrontEnd::Filter(void* self, SDL_Event* e) {
  auto* fe = static_cast<SdlFrontEnd*>(self);
  // Loaded once per event, so the null test and the call in post see the same pointer even if
  // Attach changes it meanwhile.
  App* app = fe->_app.load();
  auto post = [&](AppEvent ev) {
    if (app) app->PostEvent(ev);
  };
  switch (e->type) {
    case SDL_APP_WILLENTERBACKGROUND: post(AppEvent::WillEnterBackground); break;
    case SDL_APP_DIDENTERFOREGROUND: post(AppEvent::DidEnterForeground); break;
    case SDL_APP_TERMINATING:
    case SDL_QUIT: post(AppEvent::Quit); break;
    case SDL_WINDOWEVENT:
      switch (e->window.event) {
        // Minimising can raise both events, so the app may hear FocusLost twice in a row.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: post(AppEvent::FocusLost); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: post(AppEvent::FocusGained); break;
        // The window lost what it showed, or its surface is new: the next frame is drawn whole.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (fe->_gameRenderer) fe->_gameRenderer->NotifyWindowChanged();
          break;
        default: break;
      }
      break;
    // A targets reset loses what was drawn into textures and a device reset loses the textures
    // themselves; both are reported to the renderer in the same way.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      if (fe->_gameRenderer) fe->_gameRenderer->NotifyDeviceReset();
      break;
    default: break;
  }
  return 1;
}

// Asks the renderer for its size in pixels, since with high DPI the window's own size can be
// smaller: a 540x960 window at double scale has 1080x1920 pixels. When the size cannot be read,
// the last layout stays.
void SdlFrontEnd::UpdateLayout() {
  int w = 0, h = 0;
  if (_surface) {
    w = _offscreenW;
    h = _offscreenH;
  } else if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) {
    return;
  }
  PixelRect vp = GameViewport(w, h);
  if (vp.w <= 0 || vp.h <= 0) return;  // minimised: keep the last layout
  // Display, input and renderer all take their sizes from the same viewport. If one were left out,
  // touches would no longer land where things are drawn.
  LogicalScreen logical = LogicalScreenFor(vp);
  _display.SetSize(logical.w, logical.h);
  _input.SetViewport(vp, w, h);
  _gameRenderer->SetViewport(vp);
}

bool SdlFrontEnd::IsFullscreenToggle(int scancode, int modifiers) {
  if (scancode == SDL_SCANCODE_F11) return true;
  return (modifiers & KMOD_ALT) != 0 &&
         (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER);
}

void SdlFrontEnd::ToggleFullscreen() {
  if (!_window) return;
  // The desktop flag contains the plain fullscreen bit, so either kind of fullscreen counts and is
  // left by passing 0.
  bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Line(std::string("window: cannot change fullscreen: ") + SDL_GetError());
}

void SdlFrontEnd::NoteWindowPlace() {
  if (!_window ||
      (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
    return;
  SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
  SDL_GetWindowSize(_window, &_windowed.width, &_windowed.height);
  _windowed.placed = true;
}

WindowSettings SdlFrontEnd::CurrentWindowSettings() const {
  WindowSettings s = _windowed;
  s.fullscreen = _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
  return s;
}

void SdlFrontEnd::OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* slot : _pads)
    if (slot && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) == id) return;  // open already
  for (SDL_GameController*& slot : _pads) {
    if (slot) continue;
    slot = SDL_GameControllerOpen(deviceIndex);
    if (slot) Log::Line(std::string("input: gamepad ") + SDL_GameControllerName(slot));
    return;
  }
}

void SdlFrontEnd::ClosePad(int instanceId) {
  for (SDL_GameController*& slot : _pads) {
    // Instance ids stay with a pad while it is connected, whereas device indexes shift as others
    // come and go.
    if (slot && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) == instanceId) {
      SDL_GameControllerClose(slot);
      slot = nullptr;
    }
  }
}

void SdlFrontEnd::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat &&
        IsFullscreenToggle(e.key.keysym.scancode, e.key.keysym.mod)) {
      ToggleFullscreen();
      continue;  // Alt+Enter is not also an Enter
    }
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_RESIZED))
      NoteWindowPlace();
    if (e.type == SDL_CONTROLLERDEVICEADDED) OpenPad(e.cdevice.which);
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) ClosePad(e.cdevice.which);
    _input.HandleEvent(e);
    bool back =
        (e.type == SDL_KEYDOWN && !e.key.repeat &&
         (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) ||
        (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_B);
    if (back) {
      if (App* app = _app.load()) app->PostEvent(AppEvent::BackPressed);
    }
  }
  UpdateLayout();
}

void SdlFrontEnd::Present() {
  if (_gameRenderer) _gameRenderer->Present();
  else SDL_RenderPresent(_renderer);
}

void SdlFrontEnd::SetWindowIcon(const Image& icon) {
  if (!_window) return;
  if (SDL_Surface* surface = WrapImage(icon)) {
    // SDL makes its own copy of the icon, so the surface can be freed straight away.
    SDL_SetWindowIcon(_window, surface);
    SDL_FreeSurface(surface);
  }
}

double SdlFrontEnd::FramePeriod() const {
  // The requested rate, but never faster than the display refreshes (when it says).
  int rate = _display.EffectiveFrameRate();
  SDL_DisplayMode mode;
  // A refresh rate of 0 means unknown and is ignored. Asking for 120 on a 60 Hz display gives 1/60
  // s, asking for 30 gives 1/30 s. EffectiveFrameRate is at least 1, so the division below is
  // never by zero.
  if (_window && SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 0)
    rate = std::min(rate, mode.refresh_rate);
  return 1.0 / double(rate);
}

void SdlFrontEnd::RunWindowed(App& app, const RunLimits& limits) {
  const double freq = double(SDL_GetPerformanceFrequency());
  auto now = [freq] { return double(SDL_GetPerformanceCounter()) / freq; };
  const double start = now();
  double last = start;
  double deadline = start;
  double quanta = 0;  // of the last frame, with RunLimits::deltaQuantum
  int frames = 0;
  FramePacer pacer;
  while (!app.quitRequested()) {
    double frameStart = now();
    PumpEvents();
    double delta = frames == 0 ? 0.0 : frameStart - last;
    if (limits.deltaQuantum > 0 && frames > 0) {
      // Whole quanta only, the rest carried: the game's clock follows the real one. While the two
      // stay within a few quanta the last frame's count is kept, so a steady rhythm (60 Hz, or
      // 144 Hz, which is no whole number of quanta) hands the game one number for many frames.
      constexpr double kSlack = 8;
      const double owed = delta / limits.deltaQuantum;
      if (quanta <= 0 || std::fabs(owed - quanta) > kSlack) quanta = std::max(0.0, std::round(owed));
      delta = quanta * limits.deltaQuantum;
      last += delta;
    } else {
      last = frameStart;
    }
    app.Frame(delta);
    double presentStart = now();
    Present();
    double presentEnd = now();
    ++frames;
    if (limits.frames > 0 && frames >= limits.frames) break;
    if (limits.seconds && presentEnd - start >= *limits.seconds) break;

    // Whatever the renderer claims, only a present seen to wait is trusted to pace the loop;
    // otherwise the loop sleeps until the next frame is due (never spinning).
    const double period = FramePeriod();
    pacer.SawPresent(presentEnd - presentStart, period);
    deadline = pacer.NextDeadline(deadline, presentEnd, period);
    double wait = deadline - now();
    if (pacer.presentPaces() || wait <= 0) continue;
    if (wait > FramePacer::kFinalWait) SDL_Delay(Uint32((wait - FramePacer::kFinalWait) * 1000.0));
    double rest = deadline - now();
    if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
  }
}

void SdlFrontEnd::RunOffscreen(App& app, int frames) {
  for (int i = 0; i < frames && !app.quitRequested(); ++i) {
    PumpEvents();
    // The fixed step makes game time independent of the machine's speed. As the first frame gets
    // 0, 60 frames advance the game by 59/60 s.
    app.Frame(i == 0 ? 0.0 : 1.0 / 60.0);
    Present();
  }
}

bool SdlFrontEnd::SaveScreenshot(const std::string& path, std::string* error) {
  if (!_surface) {
    if (error) *error = "screenshots are taken from offscreen runs only";
    return false;
  }
  SDL_Surface* picture = _surface;
  // The surface can be larger than the picture, so only its top-left part is copied out for
  // saving.
  if (_offscreenW != _surface->w || _offscreenH != _surface->h) {
    picture = SDL_CreateRGBSurfaceWithFormat(0, _offscreenW, _offscreenH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect part{0, 0, _offscreenW, _offscreenH};
    if (!picture || SDL_BlitSurface(_surface, &part, picture, nullptr) != 0) {
      if (picture) SDL_FreeSurface(picture);
      if (error) *error = std::string("cannot copy the picture: ") + SDL_GetError();
      return false;
    }
  }
  int status = IMG_SavePNG(picture, path.c_str());
  // Frees the cropped copy only; _surface belongs to this object until Close.
  if (picture != _surface) SDL_FreeSurface(picture);
  if (status != 0) {
    if (error) *error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

bool SdlFrontEnd::ResizeOffscreen(int width, int height) {
  // A refused size changes nothing. The surface never grows, so its dimensions are the upper
  // limit.
  if (!_surface || width <= 0 || height <= 0 || width > _surface->w || height > _surface->h) return false;
  _offscreenW = width;
  _offscreenH = height;
  // What lies outside the new picture is not part of it: keep it black, like a window's edge.
  SDL_FillRect(_surface, nullptr, SDL_MapRGB(_surface->format, 0, 0, 0));
  UpdateLayout();
  return true;
}

const uint32_t* SdlFrontEnd::OffscreenPixels(int* width, int* height, int* pitchPixels) const {
  if (!_surface) return nullptr;
  if (width) *width = _offscreenW;
  if (height) *height = _offscreenH;
  // Rows are the surface's width apart, not the picture's: a 540 wide picture on a 1080 wide
  // surface usually has a pitch of 1080. The pointer belongs to the surface, so it is good until
  // Close and later frames draw over it.
  if (pitchPixels) *pitchPixels = _surface->pitch / 4;
  return static_cast<const uint32_t*>(_surface->pixels);
}

bool SdlFrontEnd::CaptureImage(Image* out, std::string* error) {
  if (!_surface) {
    if (error) *error = "screenshots are taken from offscreen runs only";
    return false;
  }
  // ABGR8888 names the packed 32-bit value; on a little-endian machine the bytes in memory are
  // then R, G, B, A.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(_surface, SDL_PIXELFORMAT_ABGR8888, 0);
  if (!rgba) {
    if (error) *error = std::string("cannot read the offscreen picture: ") + SDL_GetError();
    return false;
  }
  // The picture is the top-left part of the surface when the offscreen size was made smaller.
  *out = Image(_offscreenW, _offscreenH);
  SDL_LockSurface(rgba);
  // Copied row by row because the surface's pitch can be wider than the picture.
  for (int y = 0; y < _offscreenH; ++y)
    std::memcpy(&out->at(0, y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                size_t(_offscreenW) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace gelmo
