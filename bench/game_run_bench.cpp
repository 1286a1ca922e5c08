// A headless bot run of 600 simulated seconds, from a fresh app in the menu to the end: the
// target is at most 0.5 s of wall time on one core, 1200 simulated seconds per wall second.
// The content (art and sound) is built once before, as the game does at start-up.
#include <benchmark/benchmark.h>

#include <chrono>

#include "tools/run_session.hpp"

namespace {

void BM_HeadlessBotRun600s(benchmark::State& state) {
  gelmo::testing::ShippedSceneData();
  double wall = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    gelmo::testing::SessionOptions o;
    o.seed = seed++;
    gelmo::testing::BotSession session(o);
    session.Seconds(600);
    benchmark::DoNotOptimize(session.stats.frames);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  double perRun = wall / double(state.iterations());
  state.counters["wall_s_per_600s"] = perRun;
  state.counters["sim_s_per_wall_s"] = 600.0 / perRun;
  state.counters["target_ratio"] = (600.0 / perRun) / 1200.0;  // above 1: the target is met
}
BENCHMARK(BM_HeadlessBotRun600s)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
