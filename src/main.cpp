// The gelmo executable: reads the command line, builds the content, picks the back end
// (a window, an offscreen software renderer for screenshots, or fully headless) and runs
// the app until it quits or a limit given on the command line is reached.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/bot.hpp"
#include "app/command_line.hpp"
#include "app/input_script.hpp"
#include "app/run_stats.hpp"
#include "app/trace.hpp"
#include "art/art.hpp"
#include "art/art_png.hpp"
#include "data/scene_data.hpp"
#include "platform/app.hpp"
#include "platform/headless/headless.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/sdl/sdl_front_end.hpp"
#include "platform/sdl/sdl_mapping.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/store/sqlite_store.hpp"
#include "platform/sprite.hpp"
#include "platform/time.hpp"
#include "scenes/content.hpp"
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
RunStats g_stats;

// Tools that drive a run through the ordinary input path, wired into the app's frame start,
// and the ones that watch it, at the frame's end.
void AttachTools(App& app) {
  app.onFrameStart = [&app] {
    IInput* input = app.services().input;
    TouchTracker* tracker = input ? input->tracker() : nullptr;
    if (!tracker) return;
    if (g_scripted) g_script.Feed(Time::realTimeAsDouble(), *tracker, app.world(), Display::width(), Display::height());
    if (g_bot) g_bot->Feed(app.world(), *tracker, Display::width(), Display::height());
  };
  app.onFrameEnd = [&app] {
    g_stats.Observe(app.world());
    if (g_trace.isOpen()) g_trace.Write(app.world());
  };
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

std::string DefaultDataPath() {
#ifdef GELMO_ASSETS_DIR
  return std::string(GELMO_ASSETS_DIR) + "/scene_data.json";
#else
  return "assets/scene_data.json";
#endif
}

std::unique_ptr<IStore> OpenStore(const CommandLineOptions& o, bool offscreenRun) {
  // Automated runs must not touch the player's own save unless they are told to.
  if (o.savePath.empty() && offscreenRun) return std::make_unique<MemoryStore>();
  std::string path = o.savePath.empty() ? SqliteStore::DefaultSavePath() : o.savePath;
  return std::make_unique<SqliteStore>(path);
}

int RunHeadless(const CommandLineOptions& o, uint64_t seed) {
  std::unique_ptr<IStore> store = OpenStore(o, true);
  HeadlessPlatform platform;
  PixelRect screen = GameViewport(o.windowWidth, o.windowHeight);
  platform.display.SetSize(screen.w, screen.h);
  App app(platform.services(store.get()));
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
  if (g_bot) std::printf("%s\n", g_stats.SummaryLine(seed, elapsed, wall).c_str());
  return 0;
}

int RunScreenshot(const CommandLineOptions& o, ContentBuild& content) {
  // Nothing here needs a display; the dummy driver keeps SDL from looking for one.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::unique_ptr<IStore> store = OpenStore(o, true);
  SdlFrontEnd frontEnd;
  SdlFrontEndConfig config;
  config.width = o.windowWidth;
  config.height = o.windowHeight;
  config.offscreen = true;
  config.sound = false;
  std::string error;
  if (!frontEnd.Open(config, &error)) return Fail(error);
  content.Wait();
  int status = 0;
  {
    App app(frontEnd.services(store.get()));
    frontEnd.Attach(&app);
    AttachTools(app);
    RegisterScenes();
    app.LoadNow(0);
    frontEnd.RunOffscreen(app, o.frames > 0 ? o.frames : 1);
    if (!frontEnd.SaveScreenshot(o.screenshotPath, &error)) status = Fail(error);
    app.Shutdown();
    frontEnd.Attach(nullptr);
  }
  return status;
}

int RunWindow(const CommandLineOptions& o, ContentBuild& content) {
  std::unique_ptr<IStore> store = OpenStore(o, false);
  SdlFrontEnd frontEnd;
  SdlFrontEndConfig config;
  config.width = o.windowWidth;
  config.height = o.windowHeight;
  std::string error;
  if (!frontEnd.Open(config, &error)) return Fail(error + " (try --headless or --screenshot)");
  content.Wait();
  {
    App app(frontEnd.services(store.get()));
    frontEnd.Attach(&app);
    AttachTools(app);
    RegisterScenes();
    app.LoadNow(0);
    RunLimits limits;
    limits.seconds = o.seconds;
    limits.frames = o.frames;
    frontEnd.RunWindowed(app, limits);
    app.Shutdown();
    frontEnd.Attach(nullptr);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLineResult cl = ParseCommandLine(argc, argv);
  switch (cl.kind) {
    case CommandLineResult::Kind::Help: std::fputs(cl.text.c_str(), stdout); return 0;
    case CommandLineResult::Kind::Version: std::printf("%s\n", cl.text.c_str()); return 0;
    case CommandLineResult::Kind::Error: std::fprintf(stderr, "%s\n", cl.text.c_str()); return cl.ExitCode();
    case CommandLineResult::Kind::Run: break;
  }
  const CommandLineOptions& o = cl.options;

  if (!o.artSheetPath.empty()) {
    RegisterArt();
    std::string error;
    if (!WritePng(ComposeArtSheet(), o.artSheetPath, &error)) return Fail("cannot write the art sheet: " + error);
    return 0;
  }
  if (!o.inputPath.empty()) {
    if (auto error = InputScript::Load(o.inputPath, g_script)) return Fail(*error, 2);
    g_scripted = true;
  }

  {
    std::string error;
    std::optional<SceneData> data = LoadSceneData(o.dataPath.empty() ? DefaultDataPath() : o.dataPath, &error);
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
  if (o.headless) {
    // Nothing is drawn: of the pictures only their sizes are kept.
    Sprites::SetKeepPixels(false);
    BuildContent();
    Log::SetEchoSubsystemsOnly(true);
    return FinishTrace(RunHeadless(o, seed));
  }
  // Drawn while the window opens.
  ContentBuild content;
  if (!o.screenshotPath.empty()) return FinishTrace(RunScreenshot(o, content));
  return FinishTrace(RunWindow(o, content));
}
