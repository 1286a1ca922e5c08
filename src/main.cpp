// The gelmo executable: reads the command line, builds the content, picks the back end
// (a window, an offscreen software renderer for screenshots, or fully headless) and runs
// the app until it quits or a limit given on the command line is reached.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cerrno>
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
#include "platform/sdl/sdl_png.hpp"
#include "platform/sdl/sdl_mapping.hpp"
#include "platform/sdl/sdl_notice.hpp"
#include "platform/sdl/window_settings.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "platform/sprite.hpp"
#include "platform/time.hpp"
#include "run/game_controller.hpp"
#include "scenes/content.hpp"
#include "scenes/menu_screens.hpp"
#include "scenes/scenes.hpp"
#include "sound/sound.hpp"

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

// Tools that drive a run through the ordinary input path, wired into the app's frame start,
// and the ones that watch it, at the frame's end.
void AttachTools(App& app) {
  app.onFrameStart = [&app] {
    IInput* input = app.services().input;
    TouchTracker* tracker = input ? input->tracker() : nullptr;
    if (!tracker) return;
    if (g_scripted) g_script.Feed(Time::realTimeAsDouble(), *tracker, app.world(), Display::width(), Display::height());
    if (g_bot) g_bot->Feed(app.world(), *tracker, Display::width(), Display::height());
    g_ads->FrameStart(tracker, Display::width(), Display::height());
  };
  app.onFrameEnd = [&app] {
    g_ads->FrameEnd(Time::realTimeAsDouble());
    g_stats.Observe(app.world());
    if (g_trace.isOpen()) g_trace.Write(app.world());
    SaveNotice::ShowIfCannotSave();
  };
}

// The services an app is built on: with a trace, wrapped so that it hears sounds and vibrations.
Services Traced(const Services& services) { return g_trace.isOpen() ? g_trace.events().Tap(services) : services; }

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

void RegisterScenes() { RegisterGameScenes(g_data); }

constexpr int kWindowIconSize = 64;   // what window managers show in title bars and switchers

// The data folder beside the program (or the install's), found once; empty when there is none.
std::string g_dataFolder;
std::string g_dataFolderError;  // where it was looked for, when it was not found

// The game's font inside the data folder; empty without one.
std::string FontPath() { return g_dataFolder.empty() ? std::string() : g_dataFolder + kFontFile; }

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

int RunHeadless(const CommandLineOptions& o, uint64_t seed) {
  std::unique_ptr<IStore> store = OpenStore(o, true);
  if (SecondCopy(*store, false)) return 1;
  HeadlessPlatform platform;
  PixelRect screen = GameViewport(o.windowWidth, o.windowHeight);
  platform.display.SetSize(screen.w, screen.h);
  App app(Traced(platform.services(store.get())));
  g_ads->Attach(app);
  AttachTools(app);
  RegisterScenes();
  app.LoadNow(0);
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
  app.Shutdown();
  g_ads->Detach();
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
  std::unique_ptr<IStore> store = OpenStore(o, true);
  if (SecondCopy(*store, false)) return 1;
  if (auto bad = CheckFontFile(FontPath(), g_dataFolderError)) return Fail(*bad, 2);
  SdlFrontEnd frontEnd;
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
  {
    Services services = frontEnd.services(store.get());
    services.renderer = g_ads->WrapRenderer(services.renderer);
    App app(Traced(services));
    g_ads->Attach(app);
    frontEnd.Attach(&app);
    AttachTools(app);
    RegisterScenes();
    app.LoadNow(0);
    frontEnd.RunOffscreen(app, o.frames > 0 ? o.frames : 1);
    Image picture;
    if (!frontEnd.CaptureImage(&picture, &error) || !SavePng(picture, o.screenshotPath, &error))
      status = Fail("cannot write the screenshot: " + error);
    app.Shutdown();
    g_ads->Detach();
    frontEnd.Attach(nullptr);
  }
  return status;
}

int RunWindow(const CommandLineOptions& o, ContentBuild& content) {
  std::unique_ptr<IStore> store = OpenStore(o, false);
  if (SecondCopy(*store, true)) return 1;
  // A game without its text cannot be played: stopped here as a damaged scene data file is.
  if (auto bad = CheckFontFile(FontPath(), g_dataFolderError)) return Fail(*bad, 2);
  SdlFrontEnd frontEnd;
  SdlFrontEndConfig config;
  config.width = o.windowWidth;
  config.height = o.windowHeight;
  config.fontPath = FontPath();
  // The window's size, place and fullscreen from the last run, beside the save; a size given
  // with --window wins over the remembered one.
  const std::string windowPath = WindowSettingsPath(o.savePath.empty() ? SqliteStore::DefaultSavePath() : o.savePath);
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
  {
    Services services = frontEnd.services(store.get());
    services.renderer = g_ads->WrapRenderer(services.renderer);
    App app(Traced(services));
    g_ads->Attach(app);
    frontEnd.Attach(&app);
    AttachTools(app);
    g_script.onFullscreen = [&frontEnd] { frontEnd.ToggleFullscreen(); };
    RegisterScenes();
    app.LoadNow(0);
    RunLimits limits;
    limits.seconds = o.seconds;
    limits.frames = o.frames;
    frontEnd.RunWindowed(app, limits);
    if (!WriteWindowSettings(windowPath, frontEnd.CurrentWindowSettings(), &error))
      Log::Warning("window: cannot remember the window's size (" + error + ")");
    app.Shutdown();
    g_ads->Detach();
    frontEnd.Attach(nullptr);
  }
  return 0;
}

}  // namespace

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
    if (!SavePng(ComposeArtSheet(), o.artSheetPath, &error)) return Fail("cannot write the art sheet: " + error);
    return 0;
  }
  if (!o.iconPath.empty()) {
    std::string error;
    if (!SavePng(DrawGameIcon(o.iconSize), o.iconPath, &error)) return Fail("cannot write the icon: " + error);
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
    } else {
      // The shipped file is read through SDL_RWops, as a phone's package assets would be.
      const std::string path = g_dataFolder + kDataMarkerFile;
      std::vector<unsigned char> bytes;
      if (ReadAsset(path, bytes, &error, kMaxSceneDataBytes))
        data = ParseSceneData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                              EscapeBytes(path), &error);
      else
        error = "cannot read the scene data: " + error;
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
  g_ads = std::make_unique<StandInAds>(o.ads);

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
    ContentBuild content;
    status = !o.screenshotPath.empty() ? RunScreenshot(o, content) : RunWindow(o, content);
  }
  g_ads.reset();  // the network goes before anything static is torn down
  return FinishLog(FinishTrace(status));
}
