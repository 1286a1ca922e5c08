// CPU time of the frames of a busy run, simulation and drawing, with the SDL front end's
// software renderer drawing offscreen at 540x960 (the dummy video driver: no display). The bot
// plays; after a warm-up into the run every frame's thread CPU time is taken around the pump,
// the frame (which draws) and the present, and the percentiles are reported. The target is a
// 99th percentile at or below 2.1 ms, a quarter of a 120 Hz frame.
//
// The menu is measured the same way over a visit of all its screens (the side panel sliding,
// the shop's thirteen skins, the carousel's gelmo, the bonuses): a menu frame must cost no
// more than a busy run frame, so `steady_p99_vs_busy_run` (run p99 / menu p99 outside the
// two frames after each press, when both ran) is at least 1. `p99_vs_busy_run` counts every
// frame, the presses' first frames too, where a screen not seen lately rasters its labels.
// A menu screen at rest is not drawn again (the frame is the same as the last one):
// `kept_pct` says how many frames were, and `drawn_p50_ms` / `drawn_p99_ms` what the frames
// that were drawn cost (a slide, the carousel's gelmo, a new screen).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/bot.hpp"
#include "app/run_stats.hpp"
#include "menu/menu_audio_controller.hpp"
#include "platform/app.hpp"
#include "platform/sdl/sdl_front_end.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"
#include "scenes/scenes.hpp"
#include "tools/run_session.hpp"

namespace {

using namespace gelmo;

double g_busyRunP99 = 0;  // ms, once the run benchmark has run

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The front end both benchmarks draw with: SDL's software renderer offscreen at 540x960, with
// the game's font, since the labels are part of a frame's cost.
bool OpenOffscreen(SdlFrontEnd& frontEnd, benchmark::State& state) {
  SdlFrontEndConfig config;
  config.width = 540;
  config.height = 960;
  config.offscreen = true;
  config.sound = false;
  config.fontPath = GELMO_FONT_PATH;
  std::string error;
  if (frontEnd.Open(config, &error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

void BM_BusyRunFrameCpu(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const SceneData& data = testing::ShippedSceneData();
  std::vector<double> samples;
  size_t enemies = 0, objects = 0;
  for (auto _ : state) {
    MemoryStore store;
    // Past the tutorial, so the forty seconds before the samples fill the shaft.
    store.SetInt("completeTutorial", 1);
    store.SetInt("completeBossTutorial", 1);
    SdlFrontEnd frontEnd;
    if (!OpenOffscreen(frontEnd, state)) return;
    {
      Random::Seed(5);
      App app(frontEnd.services(&store));
      frontEnd.Attach(&app);
      BotOptions bo;
      bo.seed = 5;
      Bot bot(bo);
      RunStats stats;
      app.onFrameStart = [&] {
        if (TouchTracker* t = frontEnd.input().tracker())
          bot.Feed(app.world(), *t, Display::width(), Display::height());
      };
      app.onFrameEnd = [&] { stats.Observe(app.world()); };
      RegisterGameScenes(data);
      app.LoadNow(kMenuScene);
      auto frame = [&] {
        frontEnd.PumpEvents();
        app.Frame(1.0 / 60.0);
        frontEnd.Present();
      };
      for (int i = 0; i < 60 * 40; ++i) frame();  // into the run, the shaft filling up
      samples.reserve(samples.size() + 60 * 60);
      for (int i = 0; i < 60 * 60; ++i) {
        double t0 = ThreadCpuSeconds();
        frame();
        samples.push_back(ThreadCpuSeconds() - t0);
        size_t e = app.world().CountTagged("Enemy");
        enemies = std::max(enemies, e);
        objects = std::max(objects, app.world().CountObjects());
      }
      app.Shutdown();
      frontEnd.Attach(nullptr);
    }
  }
  std::sort(samples.begin(), samples.end());
  auto pct = [&](double p) {
    return samples[std::min(samples.size() - 1, size_t(p * double(samples.size())))] * 1e3;
  };
  state.counters["p50_ms"] = pct(0.50);
  state.counters["p90_ms"] = pct(0.90);
  state.counters["p99_ms"] = pct(0.99);
  state.counters["max_ms"] = samples.back() * 1e3;
  state.counters["p99_target_ratio"] = 2.1 / pct(0.99);  // above 1: the target is met
  g_busyRunP99 = pct(0.99);
  state.counters["max_enemies"] = double(enemies);
  state.counters["max_objects"] = double(objects);
}
BENCHMARK(BM_BusyRunFrameCpu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_MenuFrameCpu(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const SceneData& data = testing::ShippedSceneData();
  std::vector<double> samples, steady, drawn;
  uint64_t kept = 0;
  for (auto _ : state) {
    MemoryStore store;
    store.SetInt("skin_5", 1);
    SdlFrontEnd frontEnd;
    if (!OpenOffscreen(frontEnd, state)) return;
    {
      Random::Seed(5);
      App app(frontEnd.services(&store));
      frontEnd.Attach(&app);
      RegisterGameScenes(data);
      app.LoadNow(kMenuScene);
      auto frame = [&] {
        frontEnd.PumpEvents();
        app.Frame(1.0 / 60.0);
        frontEnd.Present();
      };
      for (int i = 0; i < 60; ++i) frame();
      MenuAudioController* m = app.world().FindNamed("MenuController")->Find<MenuAudioController>();
      void (*const visit[])(MenuAudioController&) = {[](MenuAudioController& c) { c.ShowLayout(); },
                                                     [](MenuAudioController& c) { c.ClickScoreButton(); },
                                                     [](MenuAudioController& c) { c.ShowLayout(); },
                                                     [](MenuAudioController& c) { c.Shop(); },
                                                     [](MenuAudioController& c) { c.ShowInfo(9); },
                                                     [](MenuAudioController& c) { c.Menu(), c.Skin(); },
                                                     [](MenuAudioController& c) { c.PreGame(); },
                                                     [](MenuAudioController& c) { c.Menu(); }};
      for (int round = 0; round < 8; ++round)
        for (auto op : visit) {
          op(*m);
          for (int i = 0; i < 60; ++i) {
            const uint64_t keptBefore = frontEnd.renderer()->framesKept();
            double t0 = ThreadCpuSeconds();
            frame();
            samples.push_back(ThreadCpuSeconds() - t0);
            if (frontEnd.renderer()->framesKept() == keptBefore) drawn.push_back(samples.back());
            else ++kept;
            // The frames right after a press raster the labels of a screen not seen lately.
            if (i >= 2) steady.push_back(samples.back());
          }
        }
      app.Shutdown();
      frontEnd.Attach(nullptr);
    }
  }
  if (samples.empty()) {
    state.SkipWithError("no menu frames were measured");
    return;
  }
  std::sort(samples.begin(), samples.end());
  auto pct = [&](double p) {
    return samples[std::min(samples.size() - 1, size_t(p * double(samples.size())))] * 1e3;
  };
  state.counters["p50_ms"] = pct(0.50);
  state.counters["p99_ms"] = pct(0.99);
  state.counters["max_ms"] = samples.back() * 1e3;
  state.counters["p99_target_ratio"] = 2.1 / pct(0.99);
  if (g_busyRunP99 > 0) state.counters["p99_vs_busy_run"] = g_busyRunP99 / pct(0.99);
  state.counters["kept_pct"] = 100.0 * double(kept) / double(samples.size());
  if (!drawn.empty()) {
    std::sort(drawn.begin(), drawn.end());
    state.counters["drawn_p50_ms"] = drawn[drawn.size() / 2] * 1e3;
    state.counters["drawn_p99_ms"] =
        drawn[std::min(drawn.size() - 1, size_t(0.99 * double(drawn.size())))] * 1e3;
  }
  std::sort(steady.begin(), steady.end());
  double steadyP99 = steady[std::min(steady.size() - 1, size_t(0.99 * double(steady.size())))] * 1e3;
  state.counters["steady_p99_ms"] = steadyP99;
  if (g_busyRunP99 > 0) state.counters["steady_p99_vs_busy_run"] = g_busyRunP99 / steadyP99;
}
BENCHMARK(BM_MenuFrameCpu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
