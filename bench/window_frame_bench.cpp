// Frames through the real presenting path: a window drawn by SDL's software renderer at the
// phone sizes 540x960, 1080x1920 and 1440x2560, with the real font, every frame timed on the
// wall clock around the event pump, the frame (which draws) and the present.
//
// Beside each the floor is measured in the same process, just before and just after: a bare SDL
// window with the same renderer that only clears and presents. The game can hardly be faster.
//
//   BM_Scenario/S/W/H      a scenario of play, unpaced (frames back to back, 1/60 s of game
//                          each), as shipped and again drawn whole on the main thread alone:
//                          run (the forest, no boss), tutorial (a first run), owl_hits (the
//                          owl's fight, the gelmo hit every second and a half: a shake each
//                          time), autumn and city (runs started there, --start-setting's way),
//                          menu (its screens one after the other, sliding), ad_card (the stand-in
//                          network's video card up), run_to_menu (a run, back to the menu, again;
//                          its first half second, the first picture of all, is not counted: that
//                          is BM_FirstPicture's).
//                          Wall time p50 / p99 / max against the floor's, the same whole; CPU a
//                          frame of the main thread and of every thread (all_over_whole: every
//                          thread's against the main thread's drawing whole alone); heap calls a
//                          frame on any thread (the floor's: BM_FloorHeapCalls); the main
//                          thread's worst frames in CPU (GELMO_BENCH_SLOW=MS lists those over MS)
//   BM_WindowPaced/W/H/S   20 s through the front end's own paced loop in setting S (0 forest,
//                          1 autumn, 2 city, a boss on screen for most of it): frames dropped,
//                          and how much of the wall time the main thread and every thread spent
//                          on the CPU (GELMO_BENCH_GAPS=1 lists each dropped frame on stderr)
//   BM_FirstPicture        from nothing made to the first picture presented, the way the
//                          executable starts
//
// A display is needed (under Xvfb: xvfb-run -s "-screen 0 1600x2700x24" bench/window_frame_bench).
// Two cores: taskset -c 0,1 bench/window_frame_bench (the helpers follow the cores given).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/bot.hpp"
#include "app/stand_in_ads.hpp"
#include "menu/menu_audio_controller.hpp"
#include "platform/app.hpp"
#include "platform/clip_bank.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/sdl/sdl_front_end.hpp"
#include "platform/sdl/sdl_renderer_choice.hpp"
#include "platform/sprite.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/worker_pool.hpp"
#include "platform/world.hpp"
#include "player/player_controller.hpp"
#include "run/game_controller.hpp"
#include "run/main_controller.hpp"
#include "scenes/content.hpp"
#include "scenes/scenes.hpp"
#include "score/score_ui.hpp"
#include "tools/run_session.hpp"
#include "tutorial/tutorial_controller.hpp"

// Every heap call of the process, on any thread, from the C library's allocator down: the
// game's own, SDL's, the X library's.
// GELMO_BENCH_HEAP_STACKS=N prints where the first N heap calls of measured frames came from.
std::atomic<uint64_t> g_heapCalls{0};
std::atomic<int> g_stacksLeft{0};
std::atomic<bool> g_measuring{false};
thread_local bool t_inStack = false;
void NoteHeapCall() {
  g_heapCalls.fetch_add(1, std::memory_order_relaxed);
  if (!g_measuring.load(std::memory_order_relaxed) || t_inStack ||
      g_stacksLeft.load(std::memory_order_relaxed) <= 0)
    return;
  if (g_stacksLeft.fetch_sub(1) <= 0) return;
  t_inStack = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  static const char kLine[] = "--- heap call in a measured frame\n";
  if (write(2, kLine, sizeof kLine - 1) < 0) {
  }
  backtrace_symbols_fd(frames, n, 2);
  t_inStack = false;
}
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* malloc(size_t n) {
  NoteHeapCall();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  NoteHeapCall();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  NoteHeapCall();
  return __libc_realloc(p, n);
}
}

namespace {

using namespace gelmo;

uint64_t HeapCalls() {
  return g_heapCalls.load(std::memory_order_relaxed);
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Now() {
  return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double PeakRssMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

struct Spread {
  double p50 = 0, p99 = 0, max = 0;
};
Spread SpreadOf(std::vector<double> v) {
  Spread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  auto at = [&](double p) { return v[std::min(v.size() - 1, size_t(p * double(v.size())))] * 1e3; };
  s.p50 = at(0.50);
  s.p99 = at(0.99);
  s.max = v.back() * 1e3;
  return s;
}

bool DisplayAvailable(benchmark::State& state) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
  state.SkipWithError("needs a display (run it under xvfb-run)");
  return false;
}

// Unpaced runs ask for no vsync, so that a present which would wait for the display (SDL's
// software renderer simulates vsync) does not hide what a frame costs.
void UseSoftwareRenderer(bool vsync) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, vsync ? "1" : "0");
}

// The floor shows its pictures the way the front end does on this machine (see
// sdl_renderer_choice.hpp); SDL_FRAMEBUFFER_ACCELERATION=1 in the environment measures both
// through SDL's texture path instead.
RendererChoice PrepareFloorWindow() {
  UseSoftwareRenderer(false);
  return ChooseRendererForWindow();
}

// A bare window that only clears and presents, as fast as it goes.
std::vector<double> FloorFrames(int w, int h, int frames) {
  std::vector<double> out;
  bool started = false;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started) SDL_Delay(500);
  }
  if (!started) return out;
  PrepareFloorWindow();
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
  SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (r) {
    out.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) {
      double t0 = Now();
      SDL_PumpEvents();
      SDL_SetRenderDrawColor(r, 20, 23, 31, 255);
      SDL_RenderClear(r);
      SDL_RenderPresent(r);
      out.push_back(Now() - t0);
    }
    SDL_DestroyRenderer(r);
  }
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return out;
}

// What a player sees, scenario by scenario, each beside the floor (see the top of this file).
enum class Scenario { Run, Tutorial, OwlHits, Autumn, City, Menu, AdCard, RunToMenu };
constexpr const char* kScenarioNames[] = {"run",  "tutorial", "owl_hits", "autumn",
                                          "city", "menu",     "ad_card",  "run_to_menu"};

// How a scenario is drawn: as the game ships, or drawn whole each frame on the main thread
// alone (what the helpers and the drawing in parts are weighed against).
struct Drawing {
  bool whole = false;
  WorkerPool* pool = nullptr;  // null: the program's shared pool
};

struct Play {
  std::vector<double> frames;      // wall seconds of each measured frame
  std::vector<double> mainCpu;     // the main thread's CPU seconds of each
  std::vector<double> allCpu;      // the process's, every thread
  std::vector<double> heapCalls;   // heap calls made during each, on any thread
  std::vector<double> loadFrames;  // run to menu: the frames that loaded a scene and the next
  double firstLoad = 0;
  int bossFrames = 0;
  std::vector<double> pacedEnds;              // paced runs: when each frame ended
  std::vector<int> pacedLoads;                // paced runs: scenes loaded so far at each frame's end
  double cpu = 0, allCpuTotal = 0, wall = 0;  // paced runs
  uint64_t drawnInPart = 0, drawn = 0;        // measured frames drawn in parts, and drawn at all
};

const std::string& FontPath() {
  static const std::string path = std::string(GELMO_BINARY_DIR) + "/data/fonts/DejaVuSans-Bold.ttf";
  return path;
}

// The menu screens a person goes through, one every so often (the side panel sliding, the
// board, the shop and its skins, the carousel's gelmo, the bonuses).
void VisitMenu(World& world, int step) {
  SceneObject* o = world.FindNamed("MenuController");
  MenuAudioController* m = o ? o->Find<MenuAudioController>() : nullptr;
  if (!m) return;
  void (*const visit[])(MenuAudioController&) = {
      [](MenuAudioController& c) { c.ShowLayout(); }, [](MenuAudioController& c) { c.ClickScoreButton(); },
      [](MenuAudioController& c) { c.ShowLayout(); }, [](MenuAudioController& c) { c.Shop(); },
      [](MenuAudioController& c) { c.ShowInfo(9); },  [](MenuAudioController& c) { c.Menu(), c.Skin(); },
      [](MenuAudioController& c) { c.PreGame(); },    [](MenuAudioController& c) { c.Menu(); }};
  visit[size_t(step) % std::size(visit)](*m);
}

ScoreUI* Score(World& world) {
  SceneObject* o = world.FindNamed("ScoreUI");
  return o ? o->Find<ScoreUI>() : nullptr;
}

// Plays `scenario` in a window of w x h: `warmUp` frames, then `frames` measured ones, unpaced
// (1/60 s of game each); or (frames 0) `pacedSeconds` through the front end's paced loop.
bool PlayInWindow(benchmark::State& state, int w, int h, Scenario scenario, int warmUp, int frames,
                  double pacedSeconds, const Drawing& drawing, Play& play) {
  const SceneData& data = testing::ShippedSceneData();
  Log::SetEchoSubsystemsOnly(true);
  UseSoftwareRenderer(frames == 0);
  MemoryStore store;
  if (scenario != Scenario::Tutorial) store.SetInt("completeTutorial", 1);
  SdlFrontEnd frontEnd;
  SdlFrontEndConfig config;
  config.width = w;
  config.height = h;
  config.sound = false;
  config.fontPath = FontPath();
  config.pool = drawing.pool;
  std::string error;
  // On a busy machine Xvfb now and then turns a connection away for a moment.
  bool opened = false;
  for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
    opened = frontEnd.Open(config, &error);
    if (!opened) SDL_Delay(500);
  }
  if (!opened) {
    state.SkipWithError(error.c_str());
    return false;
  }
  if (drawing.whole) frontEnd.renderer()->SetDrawOnlyChanges(false);
  TutorialController::isActive = false;
  // The gelmo is kept alive, but in the owl's fight, where its hits (and their shakes) count.
  PlayerController::SetIsEnableNoDeath(scenario != Scenario::OwlHits);
  GameController::startSetting = scenario == Scenario::Autumn ? 1 : scenario == Scenario::City ? 2 : 0;
  Random::Seed(5);
  StandInAds ads(AdFill::Fill);
  {
    Services services = frontEnd.services(&store);
    services.renderer = ads.WrapRenderer(services.renderer);
    App app(services);
    ads.Attach(app);
    frontEnd.Attach(&app);
    BotOptions bo;
    bo.seed = 5;
    bo.buysBonuses = false;
    Bot bot(bo);
    const bool inMenu = scenario == Scenario::Menu || scenario == Scenario::AdCard;
    int loadNext = -1;  // a scene to load from inside the next frame
    app.onFrameStart = [&] {
      if (loadNext == kMenuScene && Scenes::currentIndex() == kRunScene && MainController::instance)
        if (GameController* g = MainController::instance->GameController()) g->Restart();
      if (loadNext == kRunScene && Scenes::currentIndex() == kMenuScene) Scenes::Load(kRunScene);
      loadNext = -1;
      TouchTracker* t = frontEnd.input().tracker();
      if (!t) return;
      if (!inMenu) bot.Feed(app.world(), *t, Display::width(), Display::height());
      ads.FrameStart(t, Display::width(), Display::height());
    };
    // Bosses come by score: the run's score is pushed past the next threshold (boss runs only).
    const bool bosses = frames == 0 || scenario == Scenario::OwlHits;
    app.onFrameEnd = [&] {
      ads.FrameEnd(Time::realTimeAsDouble());
      World& world = app.world();
      if (bosses && Scenes::currentIndex() == kRunScene)
        if (ScoreUI* score = Score(world)) score->score = std::max(score->score, score->needScore + 1);
      if (world.FindTagged("Boss")) ++play.bossFrames;
      if (pacedSeconds > 0) {
        play.pacedEnds.push_back(Now());
        play.pacedLoads.push_back(Scenes::loadCount());
      }
    };
    RegisterGameScenes(data);
    double t0 = Now();
    app.LoadNow(kMenuScene);
    play.firstLoad = Now() - t0;
    // The menu's audio lives on into the run, as when START is pressed.
    if (!inMenu) Scenes::Load(kRunScene);
    if (frames > 0) {
      for (std::vector<double>* v :
           {&play.frames, &play.mainCpu, &play.allCpu, &play.heapCalls, &play.loadFrames})
        v->reserve(size_t(frames));
      bool loadedLast = false;
      int menuStep = 0;
      const char* slow = std::getenv("GELMO_BENCH_SLOW");
      const double slowMs = slow ? std::atof(slow) : 0;
      uint64_t keptBefore = 0;
      for (int i = 0; i < warmUp + frames && !app.quitRequested(); ++i) {
        const int at = i - warmUp;  // frames into the measured part
        World& world = app.world();
        switch (scenario) {
          case Scenario::OwlHits:
            // A hit every second and a half once the owl is there: a shake, a life taken and
            // given back, so the fight goes on.
            if (at >= 0 && at % 90 == 0 && world.FindTagged("Boss") && MainController::instance)
              if (PlayerController* p = MainController::instance->PlayerController()) {
                p->SetAdditionPower(4);
                p->Death();
              }
            break;
          case Scenario::Menu:
            if (at >= 0 && at % 45 == 0) VisitMenu(world, menuStep++);
            break;
          case Scenario::AdCard:
            // The card up again as soon as one ends and a video is ready.
            if (i >= warmUp - 30 && !ads.network().showing() &&
                ads.network().IsLoaded(AdType::kRewardedVideo))
              ads.network().Show(AdType::kRewardedVideo);
            break;
          case Scenario::RunToMenu:
            // Into a run, two seconds of it, back to the menu, a second there, again: asked for
            // inside a frame, as a button does, so the load falls in the frames measured.
            if (at >= 0 && at % 180 == 0) loadNext = kMenuScene;
            if (at >= 0 && at % 180 == 60) loadNext = kRunScene;
            break;
          default: break;
        }
        const int loads = Scenes::loadCount();
        if (at == 0) {
          play.drawnInPart = frontEnd.renderer()->framesDrawnInPart();
          keptBefore = frontEnd.renderer()->framesKept();
        }
        g_measuring = at >= 0;
        const uint64_t heap = HeapCalls();
        const double start = Now(), cpu = ThreadCpuSeconds(), all = ProcessCpuSeconds();
        frontEnd.PumpEvents();
        app.Frame(1.0 / 60.0);
        frontEnd.Present();
        const double took = Now() - start;
        const bool loaded = Scenes::loadCount() != loads;
        if (at >= 0) {
          play.frames.push_back(took);
          play.mainCpu.push_back(ThreadCpuSeconds() - cpu);
          if (slowMs > 0 && play.mainCpu.back() * 1e3 > slowMs)
            std::fprintf(stderr, "slow frame %d: %.2f ms wall, %.2f ms main CPU, scene %d, loads %d\n", at,
                         took * 1e3, play.mainCpu.back() * 1e3, Scenes::currentIndex(), Scenes::loadCount());
          play.allCpu.push_back(ProcessCpuSeconds() - all);
          play.heapCalls.push_back(double(HeapCalls() - heap));
          if (loaded || loadedLast) play.loadFrames.push_back(took);
        }
        loadedLast = loaded;
      }
      g_measuring = false;
      play.drawn = uint64_t(frames) - (frontEnd.renderer()->framesKept() - keptBefore);
    } else {
      play.pacedEnds.reserve(size_t(pacedSeconds * 70));
      play.pacedLoads.reserve(size_t(pacedSeconds * 70));
      RunLimits limits;
      limits.seconds = pacedSeconds;
      const double cpu0 = ThreadCpuSeconds(), all0 = ProcessCpuSeconds(), wall0 = Now();
      frontEnd.RunWindowed(app, limits);
      play.cpu = ThreadCpuSeconds() - cpu0;
      play.allCpuTotal = ProcessCpuSeconds() - all0;
      play.wall = Now() - wall0;
    }
    play.drawnInPart = frontEnd.renderer()->framesDrawnInPart() - play.drawnInPart;
    app.Shutdown();
    ads.Detach();
    frontEnd.Attach(nullptr);
  }
  GameController::startSetting = 0;
  PlayerController::SetIsEnableNoDeath(false);
  return true;
}

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / double(v.size());
}

// The scenario as shipped and drawn whole on the main thread alone, each beside the floor
// measured just before and just after it.
void BM_Scenario(benchmark::State& state) {
  if (!DisplayAvailable(state)) return;
  const auto scenario = Scenario(state.range(0));
  const int w = int(state.range(1)), h = int(state.range(2));
  const int frames = scenario == Scenario::RunToMenu ? 1440 : scenario == Scenario::Tutorial ? 900 : 720;
  const int warmUp = scenario == Scenario::OwlHits ? 240 : scenario == Scenario::RunToMenu ? 30 : 120;
  state.SetLabel(kScenarioNames[size_t(scenario)]);
  for (auto _ : state) {
    std::vector<double> floor = FloorFrames(w, h, 300);
    Play shipped, whole;
    if (!PlayInWindow(state, w, h, scenario, warmUp, frames, 0, {}, shipped)) return;
    WorkerPool alone(0);
    if (!PlayInWindow(state, w, h, scenario, warmUp, frames, 0, {true, &alone}, whole)) return;
    std::vector<double> after = FloorFrames(w, h, 300);
    floor.insert(floor.end(), after.begin(), after.end());
    const Spread s = SpreadOf(shipped.frames), wh = SpreadOf(whole.frames), fl = SpreadOf(floor);
    state.counters["p50_ms"] = s.p50;
    state.counters["p99_ms"] = s.p99;
    state.counters["max_ms"] = s.max;
    state.counters["floor_p50_ms"] = fl.p50;
    state.counters["floor_max_ms"] = fl.max;
    state.counters["p50_over_floor"] = fl.p50 > 0 ? s.p50 / fl.p50 : 0;
    state.counters["whole_p50_ms"] = wh.p50;
    state.counters["whole_p99_ms"] = wh.p99;
    state.counters["whole_max_ms"] = wh.max;
    state.counters["main_cpu_ms"] = Mean(shipped.mainCpu) * 1e3;
    // The main thread's own worst frames: what a frame costs it, whatever the scheduler did.
    const Spread mainCpu = SpreadOf(shipped.mainCpu);
    state.counters["main_cpu_p99_ms"] = mainCpu.p99;
    state.counters["main_cpu_max_ms"] = mainCpu.max;
    state.counters["all_cpu_ms"] = Mean(shipped.allCpu) * 1e3;
    state.counters["whole_main_cpu_ms"] = Mean(whole.mainCpu) * 1e3;
    // What every thread spent against what the main thread alone spends drawing whole.
    state.counters["all_over_whole"] =
        Mean(whole.mainCpu) > 0 ? Mean(shipped.allCpu) / Mean(whole.mainCpu) : 0;
    // The worst frames in CPU over every thread: what drawing in parts costs at worst against
    // drawing whole (the wall clock's worst frames on a shared machine are the scheduler's).
    const Spread cpu = SpreadOf(shipped.allCpu), wholeCpu = SpreadOf(whole.allCpu);
    state.counters["all_cpu_p99_ms"] = cpu.p99;
    state.counters["all_cpu_max_ms"] = cpu.max;
    state.counters["whole_cpu_p99_ms"] = wholeCpu.p99;
    state.counters["whole_cpu_max_ms"] = wholeCpu.max;
    state.counters["in_part_pct"] =
        shipped.drawn ? 100.0 * double(shipped.drawnInPart) / double(shipped.drawn) : 0;
    state.counters["heap_calls"] = Mean(shipped.heapCalls);
    state.counters["heap_frames_pct"] =
        100.0 *
        double(std::count_if(shipped.heapCalls.begin(), shipped.heapCalls.end(),
                             [](double c) { return c > 3.5; })) /
        double(std::max<size_t>(1, shipped.heapCalls.size()));
    state.counters["max_load_frame_ms"] = SpreadOf(shipped.loadFrames).max;
    state.counters["boss_frames"] = shipped.bossFrames;
    state.counters["frames"] = double(shipped.frames.size());
    state.counters["peak_rss_mib"] = PeakRssMiB();
  }
}

void ScenarioArgs(benchmark::internal::Benchmark* b) {
  for (int s = 0; s < int(std::size(kScenarioNames)); ++s)
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1440, 2560}})
      b->Args({s, w, h});
}
BENCHMARK(BM_Scenario)
    ->Apply(ScenarioArgs)
    ->ArgNames({"scenario", "w", "h"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The floor's heap calls a frame, counted as the game's are.
void BM_FloorHeapCalls(benchmark::State& state) {
  if (!DisplayAvailable(state)) return;
  for (auto _ : state) {
    const uint64_t before = HeapCalls();
    std::vector<double> floor = FloorFrames(1080, 1920, 0);  // opened and closed: not counted
    const uint64_t opening = HeapCalls() - before;
    const uint64_t start = HeapCalls();
    floor = FloorFrames(1080, 1920, 600);
    state.counters["heap_calls"] = double(HeapCalls() - start - opening) / 600.0;
  }
}
BENCHMARK(BM_FloorHeapCalls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_WindowPaced(benchmark::State& state) {
  if (!DisplayAvailable(state)) return;
  const int w = int(state.range(0)), h = int(state.range(1));
  const Scenario setting = state.range(2) == 1   ? Scenario::Autumn
                           : state.range(2) == 2 ? Scenario::City
                                                 : Scenario::Run;
  for (auto _ : state) {
    Play play;
    if (!PlayInWindow(state, w, h, setting, 0, 0, 20, {}, play)) return;
    // A frame is dropped when the picture stood for more than one and a half periods.
    const double period = 1.0 / SdlDisplay::kDefaultFrameRate;
    int dropped = 0, droppedAtLoads = 0;
    std::vector<double> gaps;
    for (size_t i = 2; i < play.pacedEnds.size(); ++i) {  // the first frame builds the menu
      double gap = play.pacedEnds[i] - play.pacedEnds[i - 1];
      gaps.push_back(gap);
      if (gap <= period * 1.5) continue;
      ++dropped;
      // A scene loaded in this frame or the one before (the new scene's first frame).
      droppedAtLoads += play.pacedLoads[i] != play.pacedLoads[i - 2];
      if (std::getenv("GELMO_BENCH_GAPS"))
        std::fprintf(stderr, "gap %.1f ms at frame %zu (%.2f s)%s\n", gap * 1e3, i,
                     play.pacedEnds[i] - play.pacedEnds[0],
                     play.pacedLoads[i] != play.pacedLoads[i - 2] ? ", a scene load" : "");
    }
    Spread g = SpreadOf(gaps);
    state.counters["fps"] = play.wall > 0 ? double(play.pacedEnds.size()) / play.wall : 0;
    state.counters["dropped"] = dropped;
    state.counters["dropped_at_loads"] = droppedAtLoads;
    state.counters["dropped_pct"] = gaps.empty() ? 0 : 100.0 * dropped / double(gaps.size());
    state.counters["gap_p50_ms"] = g.p50;
    state.counters["gap_p99_ms"] = g.p99;
    state.counters["gap_max_ms"] = g.max;
    state.counters["cpu_pct"] = play.wall > 0 ? 100.0 * play.cpu / play.wall : 0;
    state.counters["all_cpu_pct"] = play.wall > 0 ? 100.0 * play.allCpuTotal / play.wall : 0;
    state.counters["boss_frames"] = play.bossFrames;
    state.counters["peak_rss_mib"] = PeakRssMiB();
  }
}
BENCHMARK(BM_WindowPaced)
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({1440, 2560, 0})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 2})
    ->ArgNames({"w", "h", "setting"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_FirstPicture(benchmark::State& state) {
  if (!DisplayAvailable(state)) return;
  const SceneData& data = testing::ShippedSceneData();
  UseSoftwareRenderer(false);
  std::vector<double> samples;
  for (auto _ : state) {
    Sprites::Clear();
    ClipBank::Clear();
    double t0 = Now();
    MemoryStore store;
    SdlFrontEnd frontEnd;
    SdlFrontEndConfig config;
    config.width = 1080;
    config.height = 1920;
    config.sound = false;
    std::string error;
    ContentBuild content;  // as the executable does: drawn while the window opens
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
      opened = frontEnd.Open(config, &error);
      if (!opened) SDL_Delay(500);
    }
    if (!opened) {
      state.SkipWithError(error.c_str());
      return;
    }
    content.Wait();
    {
      App app(frontEnd.services(&store));
      frontEnd.Attach(&app);
      RegisterGameScenes(data);
      app.LoadNow(kMenuScene);
      frontEnd.PumpEvents();
      app.Frame(0);
      frontEnd.Present();
      samples.push_back(Now() - t0);
      app.Shutdown();
      frontEnd.Attach(nullptr);
    }
  }
  Spread s = SpreadOf(samples);
  state.counters["first_picture_p50_ms"] = s.p50;
  state.counters["first_picture_max_ms"] = s.max;
}
BENCHMARK(BM_FirstPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (const char* n = std::getenv("GELMO_BENCH_HEAP_STACKS")) {
    void* warm[2];
    backtrace(warm, 2);  // its first call loads what it needs, itself from the heap
    g_stacksLeft = std::atoi(n);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
