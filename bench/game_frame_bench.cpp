// CPU time of the frames of a busy run, simulation and drawing, with the SDL front end's
// software renderer drawing offscreen at 540x960 (the dummy video driver: no display). The bot
// plays; after a warm-up into the run every frame's thread CPU time is taken around the pump,
// the frame (which draws) and the present, and the percentiles are reported. The target is a
// 99th percentile at or below 2.1 ms, a quarter of a 120 Hz frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/bot.hpp"
#include "app/run_stats.hpp"
#include "platform/app.hpp"
#include "platform/sdl/sdl_front_end.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"
#include "scenes/scenes.hpp"
#include "tools/run_session.hpp"

namespace {

using namespace gelmo;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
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
    SdlFrontEndConfig config;
    config.width = 540;
    config.height = 960;
    config.offscreen = true;
    config.sound = false;
    config.fontPath = GELMO_FONT_PATH;  // the labels are part of the frame's cost
    std::string error;
    if (!frontEnd.Open(config, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    {
      Random::Seed(5);
      App app(frontEnd.services(&store));
      frontEnd.Attach(&app);
      BotOptions bo;
      bo.seed = 5;
      Bot bot(bo);
      RunStats stats;
      app.onFrameStart = [&] {
        if (TouchTracker* t = frontEnd.input().tracker()) bot.Feed(app.world(), *t, Display::width(), Display::height());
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
  auto pct = [&](double p) { return samples[std::min(samples.size() - 1, size_t(p * double(samples.size())))] * 1e3; };
  state.counters["p50_ms"] = pct(0.50);
  state.counters["p90_ms"] = pct(0.90);
  state.counters["p99_ms"] = pct(0.99);
  state.counters["max_ms"] = samples.back() * 1e3;
  state.counters["p99_target_ratio"] = 2.1 / pct(0.99);  // above 1: the target is met
  state.counters["max_enemies"] = double(enemies);
  state.counters["max_objects"] = double(objects);
}
BENCHMARK(BM_BusyRunFrameCpu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
