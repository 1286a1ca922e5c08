// The gelmo executable: reads the command line, builds the content, picks the back end
// (a window, an offscreen software renderer for screenshots, or fully headless) and runs
// the app until it quits or a limit given on the command line is reached.
#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/bot.hpp"
#include "app/command_line.hpp"
#include "app/command_line_files.hpp"
#include "app/input_script.hpp"
#include "app/run_stats.hpp"
#include "app/stand_in_ads.hpp"
#include "app/trace.hpp"
#include "app/trace_replay.hpp"
#include "art/art.hpp"
#include "data/scene_data.hpp"
#include "menu/save_notice.hpp"
#include "platform/app.hpp"
#include "platform/headless/headless.hpp"
#include "platform/log.hpp"
#include "platform/quote.hpp"
#include "platform/random.hpp"
#include "platform/sdl/sdl_assets.hpp"
#include "platform/sdl/sdl_front_end.hpp"
#include "platform/sdl/sdl_mapping.hpp"
#include "platform/sdl/sdl_notice.hpp"
#include "platform/sdl/sdl_png.hpp"
#include "platform/sdl/window_settings.hpp"
#include "platform/sprite.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "platform/time.hpp"
#include "run/game_controller.hpp"
#if GELMO_BOARD_CLIENT
#include "board/board_client.hpp"
#endif
#include "menu/board_link.hpp"
#include "replay/replay.hpp"
#include "replay/replay_files.hpp"
#include "replay/replay_keeper.hpp"
#include "replay/replay_recorder.hpp"
#include "replay/replay_run.hpp"
#include "replay/replay_screen.hpp"
#include "run/replay_hooks.hpp"
#include "scenes/content.hpp"
#include "scenes/menu_screens.hpp"
#include "scenes/scenes.hpp"
#include "sound/sound.hpp"
#include "stage/run_seed.hpp"
#if defined(GELMO_WEB_PAGE)
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/ui.hpp"
#include "platform/web/web_page.hpp"
#include "platform/web/web_saves.hpp"
#include "platform/world.hpp"
#endif

namespace {

using namespace gelmo;

int Fail(const std::string& line, int code = 1) {
  std::fprintf(stderr, "gelmo: %s\n", line.c_str());
  return code;
}

SceneData g_data;
InputScript g_script;
bool g_scripted = false;
std::unique_ptr<Bot> g_bot;
TraceWriter g_trace;
LogFile g_log;  // --log
RunStats g_stats;
std::unique_ptr<StandInAds> g_ads;
uint64_t g_dataHash = 0;  // of the scene data's bytes, as replays name it
std::unique_ptr<ReplayRecorder> g_recorder;
std::string g_recordPath;  // --record
int g_recordedRuns = 0;

// The best runs kept beside the save, and what a window shows of replays (the last seconds of a
// run again, the daily ghost); none of it in a fully headless run.
std::unique_ptr<ReplayKeeper> g_keeper;
std::unique_ptr<ReplayScreen> g_screen;
std::string g_watchPath;  // WATCH BEST pressed: the replay to play once the menu's app has ended

void LoadGhost() {
  if (!g_screen || !g_keeper || !g_keeper->HasBest(ReplayMode::Daily)) return;
  std::FILE* f = std::fopen(g_keeper->GhostPath().c_str(), "rb");
  if (!f) return;
  std::vector<uint8_t> bytes;
  unsigned char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  g_screen->SetGhost(DecodeGhost(bytes), g_keeper->today());
}

// The renderer of a window (or a screenshot) with the replays' screen in front of it, and the
// popup's and the score board's buttons wired to it.
IRenderer* WithReplayScreen(IRenderer* inner, App** app) {
  g_screen = std::make_unique<ReplayScreen>(inner);
  LoadGhost();
  ReplayHooks::canWatchDeath = [] { return g_screen && g_screen->CanWatchDeath(); };
  ReplayHooks::watchDeath = [] {
    if (g_screen) g_screen->WatchDeath();
  };
  ReplayHooks::hasBest = [](int mode) {
    return g_keeper && g_keeper->HasBest(mode == 1 ? ReplayMode::Random : ReplayMode::Default);
  };
  ReplayHooks::watchBest = [app](int mode) {
    if (!g_keeper || !*app) return;
    g_watchPath = g_keeper->PathOf(mode == 1 ? ReplayMode::Random : ReplayMode::Default);
    (*app)->RequestQuit();
  };
  return g_screen.get();
}

void EndReplayScreen() {
  ReplayHooks::Clear();
  g_screen.reset();
}

// Every run is kept as a replay; --record writes each to its file as it ends, and the best of
// each mode is kept beside the save.
void StartRecorder(App& app) {
  g_recorder = std::make_unique<ReplayRecorder>(g_dataHash);
  g_recorder->onRunFinished = [](const Replay& run) {
    // A board in use (--board, or the BOARD panel's setting): handed to the client's thread.
    if (IBoardClient* board = BoardLink::Client()) board->Submit(WriteReplay(run));
    if (g_keeper) {
      const bool daily = run.mode == ReplayMode::Daily && g_screen;
      std::vector<uint8_t> ghost = daily ? EncodeGhost(g_screen->track()) : std::vector<uint8_t>{};
      if (g_keeper->Offer(run, ghost) && daily) g_screen->SetGhost(g_screen->track(), run.dailyDate);
    }
    if (g_recordPath.empty()) return;
    std::string error;
    if (!WriteReplayFile(RecordedRunPath(g_recordPath, ++g_recordedRuns), run, &error))
      std::fprintf(stderr, "gelmo: %s\n", error.c_str());
  };
  IInput* input = app.services().input;
  g_recorder->Attach(app, input ? input->tracker() : nullptr);
}

void StopRecorder() {
  if (g_recorder) g_recorder->Detach();
  g_recorder.reset();
}

// Tools that drive a run through the ordinary input path, wired into the app's frame start,
// and the ones that watch it, at the frame's end.
void AttachTools(App& app) {
  app.onFrameStart = [&app] {
    IInput* input = app.services().input;
    TouchTracker* tracker = input ? input->tracker() : nullptr;
    if (!tracker) return;
    if (g_scripted)
      g_script.Feed(Time::realTimeAsDouble(), *tracker, app.world(), Display::width(), Display::height());
    if (g_bot) g_bot->Feed(app.world(), *tracker, Display::width(), Display::height());
    g_ads->FrameStart(tracker, Display::width(), Display::height());
  };
  app.onFrameEnd = [&app] {
    g_ads->FrameEnd(Time::realTimeAsDouble());
    if (g_recorder) g_recorder->FrameEnd();
    g_stats.Observe(app.world());
    if (g_trace.isOpen()) g_trace.Write(app.world());
    SaveNotice::ShowIfCannotSave();
  };
}

// The services an app is built on: with a trace, wrapped so that it hears sounds and vibrations.
Services Traced(const Services& services) {
  return g_trace.isOpen() ? g_trace.events().Tap(services) : services;
}

// Closes the log file of --log; a line that could not be written turns a clean exit into a
// failure with a message.
int FinishLog(int status) {
  if (!g_log.Stream()) return status;
  Log::SetFile(nullptr);
  std::string error;
  if (g_log.Finish(Log::FileFailed(), &error)) return status;
  std::fprintf(stderr, "gelmo: %s\n", error.c_str());
  return status == 0 ? 1 : status;
}

// Closes the trace; a write that failed turns a clean exit into a failure with a message.
int FinishTrace(int status) {
  std::string error;
  if (!g_trace.Close(&error)) {
    std::fprintf(stderr, "gelmo: %s\n", error.c_str());
    return status == 0 ? 1 : status;
  }
  return status;
}

void RegisterScenes() {
  RegisterGameScenes(g_data);
}

constexpr int kWindowIconSize = 64;  // what window managers show in title bars and switchers

// The whole of a small file (the scene data, to hash what was loaded).
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// The data folder beside the program (or the install's), found once; empty when there is none.
std::string g_dataFolder;
std::string g_dataFolderError;  // where it was looked for, when it was not found

// The game's font inside the data folder; empty without one.
std::string FontPath() {
  return g_dataFolder.empty() ? std::string() : g_dataFolder + kFontFile;
}

// Prints help or version text; a stdout that cannot take it (a closed pipe, a full disk) is a
// failure, as it is for any tool whose whole job is that output.
int PrintOrFail(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "gelmo: cannot write to standard output\n");
    return 1;
  }
  return 0;
}

std::unique_ptr<IStore> OpenStore(const CommandLineOptions& o, bool offscreenRun) {
  // Automated runs must not touch the player's own save unless they are told to.
  if (o.savePath.empty() && offscreenRun) return std::make_unique<MemoryStore>();
  std::string path = o.savePath.empty() ? SqliteStore::DefaultSavePath() : o.savePath;
  return std::make_unique<SqliteStore>(path);
}

constexpr char kAlreadyRunning[] = "Gelmo is already running";

constexpr double kAlreadyRunningSeconds = 4;

// Whether another running copy of the game holds the save: then this one says so once (on
// screen too when it would have opened a window) and stops with exit code 1.
bool SecondCopy(const IStore& store, bool window) {
  const auto* save = dynamic_cast<const SqliteStore*>(&store);
  if (!save || !save->AlreadyRunning()) return false;
  Fail(std::string(kAlreadyRunning) + " (its save " + EscapeBytes(save->Path()) + " is in use)");
  if (window) ShowNoticeWindow(FontPath(), kAlreadyRunning, kAlreadyRunningSeconds);
  return true;
}

// A running game: its save, the back end it runs on (none at all, or an SDL front end with an
// offscreen surface, a window or a web page's canvas) and its app, built on them with the ads
// and the tools attached, and the recorder and the replays' screen where replays are kept, its
// first scene loaded. Each way of running makes one; Start builds the app and Stop tears it down
// in the reverse order, and a window starts it again after WATCH BEST has played its run.
class RunningGame {
 public:
  explicit RunningGame(std::unique_ptr<IStore> store) : _store(std::move(store)) {}
  // A web page's: the save opens only once the browser has read the save folder back.
  RunningGame() = default;
  ~RunningGame() { Stop(); }
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  const IStore& store() const { return *_store; }
  void SetStore(std::unique_ptr<IStore> store) { _store = std::move(store); }
  // No front end: the app runs on the headless services, with a display of this size.
  void UseHeadless(int width, int height) {
    _headless.emplace();
    _headless->display.SetSize(width, height);
  }
  // The front end, made on first asking (then opened by the caller).
  SdlFrontEnd& frontEnd() {
    if (!_frontEnd) _frontEnd.emplace();
    return *_frontEnd;
  }
  bool started() const { return _app.has_value(); }
  App& app() { return *_app; }

  // Without `replays` (the web page) no run is recorded and no replay can be watched.
  void Start(bool replays = true) {
    Services services;
    if (_frontEnd) {
      services = _frontEnd->services(_store.get());
      IRenderer* renderer = replays ? WithReplayScreen(services.renderer, &_current) : services.renderer;
      services.renderer = g_ads->WrapRenderer(renderer);
    } else {
      services = _headless->services(_store.get());
    }
    _app.emplace(Traced(services));
    _current = &*_app;
    g_ads->Attach(*_app);
    if (_frontEnd) _frontEnd->Attach(&*_app);
    AttachTools(*_app);
    RegisterScenes();
    if (replays) StartRecorder(*_app);
    _app->LoadNow(0);
  }

  void Stop() {
    if (!_app) return;
    StopRecorder();
    _app->Shutdown();
    g_ads->Detach();
    if (_frontEnd) _frontEnd->Attach(nullptr);
    _current = nullptr;
    _app.reset();
    if (_frontEnd) EndReplayScreen();
  }

 private:
  std::unique_ptr<IStore> _store;
  std::optional<HeadlessPlatform> _headless;
  std::optional<SdlFrontEnd> _frontEnd;
  App* _current = nullptr;  // what WATCH BEST ends
  std::optional<App> _app;
};

int RunHeadless(const CommandLineOptions& o, uint64_t seed) {
  RunningGame game(OpenStore(o, true));
  if (SecondCopy(game.store(), false)) return 1;
  PixelRect screen = GameViewport(o.windowWidth, o.windowHeight);
  game.UseHeadless(screen.w, screen.h);
  game.Start();
  App& app = game.app();
  constexpr double kStep = 1.0 / 60.0;
  constexpr double kDefaultSeconds = 60.0;
  double seconds = o.seconds.value_or(o.frames > 0 ? 0.0 : kDefaultSeconds);
  // Counted in whole frames: adding up 1/60 drifts, and N seconds must be exactly 60 N frames.
  long long secondsFrames = seconds > 0 ? std::llround(std::ceil(seconds / kStep - 1e-6)) : 0;
  double elapsed = 0;
  auto wallStart = std::chrono::steady_clock::now();
  for (long long frame = 0; !app.quitRequested(); ++frame) {
    if (o.frames > 0 && frame >= o.frames) break;
    if (seconds > 0 && frame >= secondsFrames) break;
    app.Frame(kStep);
    elapsed = double(frame + 1) * kStep;
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  game.Stop();
  if (g_bot) std::printf("%s\n", g_stats.SummaryLine(seed, elapsed, wall).c_str());
  return 0;
}

// The art is drawn on several threads, whose heaps keep the pages of every canvas and full
// picture freed once the registry holds its trimmed copies: those pages go back to the system.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

int RunScreenshot(const CommandLineOptions& o, ContentBuild& content) {
  // Nothing here needs a display; the dummy driver keeps SDL from looking for one.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  RunningGame game(OpenStore(o, true));
  if (SecondCopy(game.store(), false)) return 1;
  if (auto bad = CheckFontFile(FontPath(), g_dataFolderError)) return Fail(*bad, 2);
  SdlFrontEnd& frontEnd = game.frontEnd();
  SdlFrontEndConfig config;
  config.width = o.windowWidth;
  config.height = o.windowHeight;
  config.offscreen = true;
  config.sound = false;
  config.fontPath = FontPath();
  std::string error;
  if (!frontEnd.Open(config, &error)) return Fail(error);
  content.Wait();
  ReturnFreedMemory();
  int status = 0;
  game.Start();
  frontEnd.RunOffscreen(game.app(), o.frames > 0 ? o.frames : 1);
  Image picture;
  if (!frontEnd.CaptureImage(&picture, &error) || !SavePng(picture, o.screenshotPath, &error))
    status = Fail("cannot write the screenshot: " + error);
  game.Stop();
  return status;
}

// --replay FILE in a window, and WATCH BEST: the run played again alone, at the window's size it
// was played at. P or Space pauses, 2 and 4 play it at twice and four times the speed, 1 at its
// own; Escape stops it. False when the window was closed meanwhile.
std::optional<Replay> g_replayToPlay;

bool PlayReplayInWindow(SdlFrontEnd& frontEnd, const Replay& replay) {
  ReplaySandbox sandbox(replay);
  bool closed = false;
  {
    App app(Traced(sandbox.Apply(frontEnd.services(nullptr))));
    frontEnd.Attach(&app);
    RegisterScenes();
    ReplayTraceState& traced = ReplayTraceState::Get();
    app.onFrameEnd = [&app] {
      if (g_trace.isOpen()) g_trace.Write(app.world());
    };
    ReplayPlayback play(replay, g_data, app, sandbox.input, sandbox.ads);
    const double freq = double(SDL_GetPerformanceFrequency());
    auto now = [freq] { return double(SDL_GetPerformanceCounter()) / freq; };
    bool paused = false, held[6] = {};
    int speed = 1;
    double endedAt = -1, next = now();
    const SDL_Scancode keys[6] = {SDL_SCANCODE_P, SDL_SCANCODE_SPACE, SDL_SCANCODE_1,
                                  SDL_SCANCODE_2, SDL_SCANCODE_4,     SDL_SCANCODE_ESCAPE};
    while (!app.quitRequested()) {
      frontEnd.PumpEvents();
      const Uint8* state = SDL_GetKeyboardState(nullptr);
      bool pressed[6];
      for (int i = 0; i < 6; ++i) {
        pressed[i] = state[keys[i]] && !held[i];
        held[i] = state[keys[i]];
      }
      if (pressed[0] || pressed[1]) paused = !paused;
      if (pressed[2]) speed = 1;
      if (pressed[3]) speed = 2;
      if (pressed[4]) speed = 4;
      if (pressed[5]) break;
      if (!paused && !play.done()) {
        for (int i = 0; i < speed && !play.done(); ++i) {
          traced.playing = true;
          traced.frame = play.frame();
          play.Step();
        }
        if (play.done()) endedAt = now();
      }
      frontEnd.Present();
      // Held a moment on its last frame, then back.
      if (endedAt >= 0 && now() - endedAt > 1.5) break;
      next += 1.0 / 60.0;
      const double wait = next - now();
      if (wait > 0) SDL_Delay(Uint32(wait * 1000.0));
      else next = now();
    }
    closed = app.quitRequested();
    traced = {};
    app.Shutdown();
    frontEnd.Attach(nullptr);
  }
  return !closed;
}

int RunWindow(const CommandLineOptions& o, ContentBuild& content) {
  RunningGame game(OpenStore(o, false));
  if (SecondCopy(game.store(), true)) return 1;
  // A game without its text cannot be played: stopped here as a damaged scene data file is.
  if (auto bad = CheckFontFile(FontPath(), g_dataFolderError)) return Fail(*bad, 2);
  SdlFrontEnd& frontEnd = game.frontEnd();
  SdlFrontEndConfig config;
  config.width = o.windowWidth;
  config.height = o.windowHeight;
  // A replay plays at the size it was played at: its touches and buttons are where they were.
  if (g_replayToPlay) {
    config.width = g_replayToPlay->start.screenWidth;
    config.height = g_replayToPlay->start.screenHeight;
  }
  config.fontPath = FontPath();
  // The window's size, place and fullscreen from the last run, beside the save; a size given
  // with --window wins over the remembered one.
  const std::string windowPath =
      WindowSettingsPath(o.savePath.empty() ? SqliteStore::DefaultSavePath() : o.savePath);
  std::string error;
  config.window = ReadWindowSettings(windowPath, &error);
  if (!error.empty()) Log::Warning("window: " + EscapeBytes(windowPath) + " is not used (" + error + ")");
  if (config.window && o.windowGiven) {
    config.window->width = o.windowWidth;
    config.window->height = o.windowHeight;
  }
  error.clear();
  if (!frontEnd.Open(config, &error)) {
    if (error == kNoDisplayMessage) return Fail(error);
    return Fail(error + " (try --headless or --screenshot)");
  }
  content.Wait();
  ReturnFreedMemory();
  // Every clip is registered now: each is made ready for the mixer before the first frame.
  frontEnd.audio().LoadClips();
  // Drawn from the registry, so only once the art thread has filled it: drawn before, the icon
  // would register the art a second time, from this thread, while that one still writes.
  frontEnd.SetWindowIcon(DrawGameIcon(kWindowIconSize));
  if (g_replayToPlay) {
    PlayReplayInWindow(frontEnd, *g_replayToPlay);
    return 0;
  }
  for (;;) {
    game.Start();
    g_script.onFullscreen = [&frontEnd] { frontEnd.ToggleFullscreen(); };
    RunLimits limits;
    limits.seconds = o.seconds;
    limits.frames = o.frames;
    // Frame times in whole steps of the replays' quantum: a run is kept in a few bytes a second.
    limits.deltaQuantum = kReplayDeltaQuantum;
    frontEnd.RunWindowed(game.app(), limits);
    game.Stop();
    // WATCH BEST ended the menu's app: the best run plays, then the game starts again at its menu.
    if (g_watchPath.empty()) break;
    std::vector<uint8_t> bytes;
    std::string error;
    std::optional<Replay> replay;
    if (ReadReplayFile(g_watchPath, bytes, &error)) {
      ReplayRead read = ReadReplay(bytes);
      if (read) replay = std::move(read.replay);
      else error = read.error;
    }
    g_watchPath.clear();
    if (!replay) {
      Log::Warning("replay: " + error);
    } else if (!PlayReplayInWindow(frontEnd, *replay)) {
      break;  // the window was closed while it played
    }
  }
  if (!WriteWindowSettings(windowPath, frontEnd.CurrentWindowSettings(), &error))
    Log::Warning("window: cannot remember the window's size (" + error + ")");
  return 0;
}

#if defined(GELMO_WEB_PAGE)
// The game on a web page. StartPage opens the canvas, builds the content and starts reading the
// save folder back from the browser's storage, then returns: from then on the browser calls
// PageFrame at each animation frame, and the first frame after the folder was read opens the
// store and the app. Nothing of this is ever torn down: the page ends with its tab.
struct Page {
  RunningGame game;
  double last = 0;
  int frames = 0;
};

void StartApp(Page& page) {
  // A save another tab owns is read, and played on from memory: never written back.
  const web::SaveFolderState saves = web::saveFolderState();
  const bool canSave = saves == web::SaveFolderState::Ready;
  std::unique_ptr<IStore> inner;
  if (canSave || saves == web::SaveFolderState::InUse)
    inner = std::make_unique<SqliteStore>(std::string(web::kSaveFolder) + "/save.db");
  else inner = std::make_unique<MemoryStore>();
  page.game.SetStore(std::make_unique<web::SyncedStore>(std::move(inner), canSave, web::SyncSaves));
  page.game.frontEnd().audio().LoadClips();
  page.game.Start(false);
}

void PageFrame(void* context) {
  Page& page = *static_cast<Page*>(context);
  if (!page.game.started()) {
    if (web::saveFolderState() == web::SaveFolderState::Loading) return;
    StartApp(page);
  }
  const double startMs = emscripten_get_now();
  const double now = startMs / 1000.0;
  SdlFrontEnd& frontEnd = page.game.frontEnd();
  App& app = page.game.app();
  frontEnd.PumpEvents();
  app.Frame(page.frames == 0 ? 0.0 : now - page.last);
  page.last = now;
  frontEnd.Present();
  web::FrameShown(++page.frames, int(g_stats.runs), emscripten_get_now() - startMs);
  if (app.quitRequested()) {
    emscripten_cancel_main_loop();
    app.Shutdown();
  }
}

Page* g_page = nullptr;

int StartPage(const CommandLineOptions& o) {
  static Page page;
  g_page = &page;
  SdlFrontEndConfig config;
  config.width = o.windowWidth;
  config.height = o.windowHeight;
  config.fontPath = FontPath();
  std::string error;
  if (!page.game.frontEnd().Open(config, &error)) return Fail(error);
  web::StartLoadingSaves();
  // One thread: the content is made here, while the browser reads the save folder.
  BuildContent();
  web::WatchPage(
      [](void* p) {
        Page& hidden = *static_cast<Page*>(p);
        if (hidden.game.started()) hidden.game.app().PostEvent(AppEvent::WillEnterBackground);
        web::SyncSaves();
      },
      [](void* p) {
        Page& shown = *static_cast<Page*>(p);
        if (shown.game.started()) shown.game.app().PostEvent(AppEvent::DidEnterForeground);
      },
      &page);
  web::RunFrames(PageFrame, &page);
  return 0;
}
#endif

}  // namespace

#if defined(GELMO_WEB_PAGE)
// Where the centre of the UI object `name` is on the canvas, as fractions of its width and
// height; {-1, -1} when nothing by that name is on screen. The page's tests touch the buttons
// there, as a finger would.
extern "C" EMSCRIPTEN_KEEPALIVE const double* gelmo_web_find_button(const char* name) {
  static double where[2];
  where[0] = where[1] = -1;
  if (!g_page || !g_page->game.started()) return where;
  SceneObject* o = g_page->game.app().world().FindNamed(name);
  UiRect* r = o ? o->Find<UiRect>() : nullptr;
  int canvasW = 0, canvasH = 0;
  emscripten_get_canvas_element_size("#canvas", &canvasW, &canvasH);
  const int sw = Display::width(), sh = Display::height();
  if (!r || canvasW <= 0 || canvasH <= 0 || sw <= 0 || sh <= 0) return where;
  const ScreenRect rect = r->ComputeScreenRect(sw, sh);
  const PixelRect view = GameViewport(canvasW, canvasH);
  const double cx = (rect.x + rect.w * 0.5) / sw, cy = 1.0 - (rect.y + rect.h * 0.5) / sh;  // from the top
  where[0] = (view.x + cx * view.w) / canvasW;
  where[1] = (view.y + cy * view.h) / canvasH;
  return where;
}
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pixel buffers of megabytes come and go at every scene load (pictures scaled on several
  // threads, then uploaded and freed). glibc would raise its mmap threshold past their size after
  // the first is freed and serve the next ones from per-thread heaps, which keep the freed pages:
  // a fixed threshold maps every large block apart, and freeing it gives the memory back.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  CommandLineResult cl = ParseCommandLine(argc, argv);
  switch (cl.kind) {
    case CommandLineResult::Kind::Help: return PrintOrFail(cl.text);
    case CommandLineResult::Kind::Version: return PrintOrFail(cl.text + "\n");
    case CommandLineResult::Kind::Error: std::fprintf(stderr, "%s\n", cl.text.c_str()); return cl.ExitCode();
    case CommandLineResult::Kind::Run: break;
  }
  const CommandLineOptions& o = cl.options;
  if (auto bad = CheckCommandLineFiles(o)) {
    std::fprintf(stderr, "%s\n", bad->c_str());
    return 2;
  }

  if (!o.artSheetPath.empty()) {
    RegisterArt();
    std::string error;
    if (!SavePng(ComposeArtSheet(), o.artSheetPath, &error))
      return Fail("cannot write the art sheet: " + error);
    return 0;
  }
  if (!o.iconPath.empty()) {
    std::string error;
    if (!SavePng(DrawGameIcon(o.iconSize), o.iconPath, &error))
      return Fail("cannot write the icon: " + error);
    return 0;
  }
  if (!o.inputPath.empty()) {
    if (auto error = InputScript::Load(o.inputPath, g_script)) return Fail(*error, 2);
    g_scripted = true;
  }

  {
    std::string error;
    std::string folderError;
    if (auto folder = FindDataFolder(&folderError)) g_dataFolder = *folder;
    g_dataFolderError = folderError;
    if (o.dataPath.empty() && g_dataFolder.empty()) return Fail(folderError, 2);
    std::optional<SceneData> data;
    if (!o.dataPath.empty()) {
      data = LoadSceneData(o.dataPath, &error);
      if (data) {
        std::vector<uint8_t> bytes;
        std::string hashError;
        if (ReadWholeFile(o.dataPath, bytes)) g_dataHash = SceneDataHash(bytes);
      }
    } else {
      // The shipped file is read through SDL_RWops, as a phone's package assets would be.
      const std::string path = g_dataFolder + kDataMarkerFile;
      std::vector<unsigned char> bytes;
      if (ReadAsset(path, bytes, &error, kMaxSceneDataBytes)) {
        data = ParseSceneData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                              EscapeBytes(path), &error);
        g_dataHash = SceneDataHash(std::span<const uint8_t>(bytes.data(), bytes.size()));
      } else error = "cannot read the scene data: " + error;
    }
    if (!data) return Fail(error, 2);
    g_data = std::move(*data);
  }
  uint64_t seed = o.seed ? *o.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::Seed(seed);
  if (o.bot) {
    BotOptions bot;
    bot.seed = seed;
    g_bot = std::make_unique<Bot>(bot);
  }
  g_recordPath = o.recordPath;
  if (!g_recordPath.empty()) {
    // Each run's replay replaces a file there: a folder, a FIFO or a device is a bad command line.
    struct stat st {};
    if (stat(g_recordPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      return Fail("--record " + EscapeBytes(g_recordPath) + " is not a regular file (see --help)", 2);
  }
  if (!o.tracePath.empty()) {
    std::string error;
    if (!g_trace.Open(o.tracePath, &error)) return Fail(error, 2);
  }
  if (!o.logPath.empty()) {
    std::string error;
    if (!g_log.Open(o.logPath, &error)) return Fail(error, 2);
    Log::SetFile(g_log.Stream());
  }
  Log::SetVerbose(o.verbose);
  SetMenuDeveloperControls(o.dev);
  GameController::startSetting = o.dev ? o.startSetting : 0;
  if (!o.replayPath.empty()) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadReplayFile(o.replayPath, bytes, &error)) return FinishLog(Fail(error, 2));
    if (o.headless) {
      Log::SetEchoSubsystemsOnly(true);
      VerifyResult v = VerifyReplay(bytes, g_data, g_dataHash);
      if (v.readable)
        std::printf("score=%d coins=%d frames=%u\n", int(v.score), int(v.coins), unsigned(v.frames));
      if (!v.ok) std::fprintf(stderr, "gelmo: %s: %s\n", EscapeBytes(o.replayPath).c_str(), v.reason.c_str());
      return FinishLog(FinishTrace(v.ExitCode()));
    }
    ReplayRead read = ReadReplay(bytes);
    if (!read) return FinishLog(Fail(EscapeBytes(o.replayPath) + ": " + read.error, 2));
    if (read->gameVersion != ReplayGameVersion() || read->sceneDataHash != g_dataHash)
      return FinishLog(
          Fail(EscapeBytes(o.replayPath) + ": a replay of another game version or scene data", 2));
    g_replayToPlay = std::move(read.replay);
  }
  // The best runs go beside the player's own save (or the one given); automated runs on an
  // in-memory save keep none.
  if (!o.savePath.empty() || (!o.headless && o.screenshotPath.empty()))
    g_keeper = std::make_unique<ReplayKeeper>(
        ReplayKeeper::FolderOf(o.savePath.empty() ? SqliteStore::DefaultSavePath() : o.savePath),
        RunSeed::TodayUtc());
  g_ads = std::make_unique<StandInAds>(o.ads);
  {
    // The board's setting, outbox and players beside the save; the setting only where the
    // save is a real one (automated runs on a save in memory use a board only by --board).
    const std::string save = o.savePath.empty() ? SqliteStore::DefaultSavePath() : o.savePath;
    BoardLink::Factory factory;
#if GELMO_BOARD_CLIENT
    factory = [](const std::string& url, const std::string& folder) -> std::unique_ptr<IBoardClient> {
      return std::make_unique<BoardClient>(url, folder);
    };
#else
    if (!o.boardUrl.empty())
      std::fprintf(stderr,
                   "gelmo: this build has no leaderboard client (libcurl was missing); --board is ignored\n");
#endif
    BoardLink::Install(ReplayKeeper::FolderOf(save) + "/board",
                       !o.savePath.empty() || (!o.headless && o.screenshotPath.empty()), o.boardUrl,
                       std::move(factory));
  }

  int status = 0;
  if (o.headless) {
    // Nothing is drawn: of the pictures only their sizes are kept.
    Sprites::SetKeepPixels(false);
    BuildContent();
    Log::SetEchoSubsystemsOnly(true);
    status = RunHeadless(o, seed);
  } else {
    // Drawn while the window opens. The renderer reads the pictures only to scale them, so the
    // registry keeps them trimmed of their clear borders.
    Sprites::SetTrimPixels(true);
#if defined(GELMO_WEB_PAGE)
    if (o.screenshotPath.empty()) return StartPage(o);  // the browser runs the frames from here on
#endif
    ContentBuild content;
    status = !o.screenshotPath.empty() ? RunScreenshot(o, content) : RunWindow(o, content);
  }
  g_ads.reset();          // the network goes before anything static is torn down
  BoardLink::Shutdown();  // the clients' threads too (the runs not sent wait in the outbox)
  return FinishLog(FinishTrace(status));
}
