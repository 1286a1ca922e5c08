// The long soak: two hours of simulated time played by the bot as many whole runs (it gives up
// eight minutes into each, after the owl and the squirrel have come), with the checks of
// tools/run_soak.hpp. A failed check fails the benchmark with the list of problems.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "tools/run_soak.hpp"

namespace {

void BM_Soak2Hours(benchmark::State& state) {
  gelmo::testing::ShippedSceneData();
  for (auto _ : state) {
    gelmo::testing::SoakResult r = gelmo::testing::RunSoak(7, 7200, 480);
    std::printf("soak: %s\n", gelmo::testing::Describe(r).c_str());
    const auto& s = r.stats;
    state.counters["runs"] = double(s.finishedRuns);
    state.counters["bosses"] = double(s.bosses);
    state.counters["max_enemies"] = double(s.maxEnemies);
    state.counters["max_drivers"] = double(s.maxDrivers);
    state.counters["max_routine_blocks"] = double(s.maxRoutineBlocks);
    state.counters["sim_s_per_wall_s"] = 7200.0 / r.wallSeconds;
    if (!r.problems.empty()) state.SkipWithError(("soak failed: " + r.problems.front()).c_str());
  }
}
BENCHMARK(BM_Soak2Hours)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
