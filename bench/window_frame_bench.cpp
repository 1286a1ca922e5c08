// Frames through the real presenting path: a window drawn by SDL's software renderer at the
// phone sizes 540x960, 1080x1920 and 1440x2560, every frame timed on the wall clock around
// the event pump, the frame (which draws) and the present, from the very first frame on, so
// first-use costs count. The built-in player plays with the gelmo kept alive, and the score
// is pushed past the first threshold as the run starts, so a boss is on screen for most of it.
//
// Beside each size the floor is measured in the same process: a bare SDL window with the same
// renderer that only clears and presents. The game can hardly be faster than that.
//
//   BM_WindowFrames/W/H     45 s of play, unpaced (frames back to back, 1/60 s of game each)
//   BM_WindowSession/W/H    300 s of play, unpaced: the worst frame after the first
//   BM_WindowPaced/W/H      20 s through the front end's own paced loop: frames dropped, and
//                           how much of the wall time the main thread spent on the CPU
//                           (GELMO_BENCH_GAPS=1 lists each dropped frame on stderr)
//   BM_FirstPicture         from nothing made to the first picture presented, the way the
//                           executable starts
//
// A display is needed (under Xvfb: xvfb-run -s "-screen 0 1600x2700x24" bench/window_frame_bench).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/bot.hpp"
#include "platform/app.hpp"
#include "platform/clip_bank.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/sdl/sdl_front_end.hpp"
#include "platform/sdl/sdl_renderer_choice.hpp"
#include "platform/sprite.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/world.hpp"
#include "player/player_controller.hpp"
#include "scenes/content.hpp"
#include "scenes/scenes.hpp"
#include "score/score_ui.hpp"
#include "tools/run_session.hpp"
#include "tutorial/tutorial_controller.hpp"

namespace {

using namespace gelmo;

double Now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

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
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return out;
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

struct Play {
  std::vector<double> frames;    // seconds, the first frame first
  std::vector<double> frameCpu;  // main thread CPU seconds of each frame
  std::vector<double> loads;     // frames in which a scene loaded, and the frame after (its first)
  std::vector<double> playing;   // every other frame after the first
  std::vector<double> playingCpu;  // their main thread CPU time
  double firstLoad = 0;          // the menu scene built before the first frame
  int bossFrames = 0;            // frames that ended with a boss alive
  std::vector<double> pacedEnds; // paced runs: when each frame ended
  std::vector<int> pacedLoads;   // paced runs: scenes loaded so far at each frame's end
  double cpu = 0, wall = 0;      // paced runs: main thread CPU time against wall time
};

// Plays in a window of w x h: `frames` unpaced frames, or (frames 0) `pacedSeconds` through
// the front end's paced loop.
bool PlayInWindow(benchmark::State& state, int w, int h, int frames, double pacedSeconds, Play& play,
                  int maxDrawnWidth = 0) {
  const SceneData& data = testing::ShippedSceneData();
  Log::SetEchoSubsystemsOnly(true);
  UseSoftwareRenderer(frames == 0);
  MemoryStore store;
  SdlFrontEnd frontEnd;
  SdlFrontEndConfig config;
  config.width = w;
  config.height = h;
  config.sound = false;
  config.maxDrawnWidth = maxDrawnWidth;
  std::string error;
  if (!frontEnd.Open(config, &error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  TutorialController::isActive = false;
  PlayerController::SetIsEnableNoDeath(true);
  Random::Seed(5);
  {
    App app(frontEnd.services(&store));
    frontEnd.Attach(&app);
    BotOptions bo;
    bo.seed = 5;
    Bot bot(bo);
    bool pushed = false;
    app.onFrameStart = [&] {
      if (TouchTracker* t = frontEnd.input().tracker()) bot.Feed(app.world(), *t, Display::width(), Display::height());
    };
    app.onFrameEnd = [&] {
      World& world = app.world();
      if (!pushed && Scenes::currentIndex() == kRunScene)
        if (SceneObject* o = world.FindNamed("ScoreUI"))
          if (auto* score = o->Find<ScoreUI>()) {
            score->score = std::max(score->score, ScoreUI::kFirstNeedScore + 1);
            pushed = true;
          }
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
    if (frames > 0) {
      play.frames.reserve(size_t(frames));
      bool loadedLast = false;
      for (int i = 0; i < frames && !app.quitRequested(); ++i) {
        int loads = Scenes::loadCount();
        double start = Now(), cpu = ThreadCpuSeconds();
        frontEnd.PumpEvents();
        app.Frame(1.0 / 60.0);
        frontEnd.Present();
        double took = Now() - start;
        play.frames.push_back(took);
        play.frameCpu.push_back(ThreadCpuSeconds() - cpu);
        bool loaded = Scenes::loadCount() != loads;
        if (loaded || loadedLast) {
          play.loads.push_back(took);
        } else if (i > 0) {
          play.playing.push_back(took);
          play.playingCpu.push_back(play.frameCpu.back());
        }
        loadedLast = loaded;
      }
    } else {
      play.pacedEnds.reserve(size_t(pacedSeconds * 70));
      play.pacedLoads.reserve(size_t(pacedSeconds * 70));
      RunLimits limits;
      limits.seconds = pacedSeconds;
      double cpu0 = ThreadCpuSeconds(), wall0 = Now();
      frontEnd.RunWindowed(app, limits);
      play.cpu = ThreadCpuSeconds() - cpu0;
      play.wall = Now() - wall0;
    }
    app.Shutdown();
    frontEnd.Attach(nullptr);
  }
  PlayerController::SetIsEnableNoDeath(false);
  return true;
}

void ReportFrames(benchmark::State& state, const Play& play, const std::vector<double>& floor) {
  Spread all = SpreadOf(play.frames);
  Spread fl = SpreadOf(floor);
  std::vector<double> rest(play.frames.begin() + (play.frames.empty() ? 0 : 1), play.frames.end());
  state.counters["p50_ms"] = all.p50;
  state.counters["p99_ms"] = all.p99;
  state.counters["max_ms"] = all.max;
  state.counters["first_ms"] = play.frames.empty() ? 0 : play.frames.front() * 1e3;
  state.counters["max_after_first_ms"] = SpreadOf(rest).max;
  state.counters["max_load_frame_ms"] = SpreadOf(play.loads).max;
  state.counters["max_play_frame_ms"] = SpreadOf(play.playing).max;
  state.counters["cpu_max_play_frame_ms"] = SpreadOf(play.playingCpu).max;
  state.counters["menu_build_ms"] = play.firstLoad * 1e3;
  state.counters["floor_p50_ms"] = fl.p50;
  state.counters["floor_p99_ms"] = fl.p99;
  state.counters["floor_max_ms"] = fl.max;
  state.counters["p50_over_floor"] = fl.p50 > 0 ? all.p50 / fl.p50 : 0;
  state.counters["cpu_p50_ms"] = SpreadOf(play.frameCpu).p50;
  state.counters["cpu_p99_ms"] = SpreadOf(play.frameCpu).p99;
  state.counters["boss_frames"] = play.bossFrames;
  state.counters["frames"] = double(play.frames.size());
  state.counters["peak_rss_mib"] = PeakRssMiB();
  const char* straight = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  state.SetLabel(straight && (*straight == '0' || SDL_strcasecmp(straight, "false") == 0) ? "shown straight"
                                                                                        : "shown through a texture");
}

void BM_WindowFrames(benchmark::State& state) {
  if (!DisplayAvailable(state)) return;
  const int w = int(state.range(0)), h = int(state.range(1));
  const int cap = state.range(2) ? SdlFrontEndConfig::kPhoneWidth : 0;
  for (auto _ : state) {
    std::vector<double> floor = FloorFrames(w, h, 600);
    Play play;
    if (!PlayInWindow(state, w, h, 60 * 45, 0, play, cap)) return;
    ReportFrames(state, play, floor);
  }
}
BENCHMARK(BM_WindowFrames)
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Args({1440, 2560, 1})
    ->Args({1440, 2560, 0})
    ->ArgNames({"w", "h", "cap"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_WindowSession(benchmark::State& state) {
  if (!DisplayAvailable(state)) return;
  const int w = int(state.range(0)), h = int(state.range(1));
  for (auto _ : state) {
    std::vector<double> floor = FloorFrames(w, h, 600);
    Play play;
    if (!PlayInWindow(state, w, h, 60 * 300, 0, play)) return;
    ReportFrames(state, play, floor);
  }
}
BENCHMARK(BM_WindowSession)->Args({1080, 1920})->ArgNames({"w", "h"})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_WindowPaced(benchmark::State& state) {
  if (!DisplayAvailable(state)) return;
  const int w = int(state.range(0)), h = int(state.range(1));
  for (auto _ : state) {
    Play play;
    if (!PlayInWindow(state, w, h, 0, 20, play)) return;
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
  }
}
BENCHMARK(BM_WindowPaced)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Args({1440, 2560})
    ->ArgNames({"w", "h"})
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
    if (!frontEnd.Open(config, &error)) {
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

BENCHMARK_MAIN();
