// One whole headless frame (App::Frame) of the busy scene the allocation check uses: 300
// movers, each with OnFrame and OnStep moving it, a running routine (end-of-frame and
// game-second waits), a trigger box and a sprite, plus a camera. Frames are 1/60 s of real
// time, so five frames in six run a physics step. With draw lists (what a window build does
// every frame) and without (a headless simulation run skips them).
#define GELMO_DEFINE_COUNTING_NEW
#include <benchmark/benchmark.h>

#include "tools/alloc_check.hpp"

namespace {

using namespace gelmo;
using namespace gelmo::tools;

void BM_Frame300(benchmark::State& state) {
  const bool drawLists = state.range(0) != 0;
  Stage stage([] { BuildMovers(300); }, drawLists);
  stage.Frames(120);
  App& app = *stage.app;
  long steps = 0;
  uint64_t heapBefore = HeapAllocations();
  for (auto _ : state) {
    app.Frame(1.0 / 60.0);
    steps += app.physicsStepsLastFrame();
  }
  uint64_t heap = HeapAllocations() - heapBefore;  // before the counter map allocates
  state.counters["physics_steps_per_frame"] =
      benchmark::Counter(double(steps), benchmark::Counter::kAvgIterations);
  state.counters["heap_allocs"] = double(heap);
  state.counters["routines"] = double(stage.world().scheduler().DriverCount());
}
BENCHMARK(BM_Frame300)->ArgName("draw_lists")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
