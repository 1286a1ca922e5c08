// Spawning and destroying a template of three components (trigger box, sprite, a mover),
// the way hazards come and go: Spawn, Destroy, and the end-of-frame pass that really
// removes the object. Measured in an empty scene and beside the 300 movers of the busy
// scene, since removal walks the world's lists. Heap allocations per spawn are reported too
// (spawning is the one place the engine is allowed to allocate).
#define GELMO_DEFINE_COUNTING_NEW
#include <benchmark/benchmark.h>

#include "tools/alloc_check.hpp"

namespace {

using namespace gelmo;
using namespace gelmo::tools;

void BM_SpawnAndDestroy(benchmark::State& state) {
  const int population = int(state.range(0));
  SceneObject* hazard = nullptr;
  Stage stage([&] {
    BuildMovers(population);
    hazard = CreateTemplate("Hazard");
    BoxSettings box;
    box.size = {0.5f, 0.8f};
    hazard->Add<TriggerBox>(box);
    hazard->Add<SpriteView>(BenchSprite(), 2);
    hazard->Add<Mover>()->velocity = {0, -2};
  });
  stage.Frames(60);
  World& world = stage.world();
  const size_t objects = world.CountObjects();
  uint64_t heapBefore = HeapAllocations();
  for (auto _ : state) {
    SceneObject* o = world.Spawn(hazard, nullptr);
    benchmark::DoNotOptimize(o);
    world.Destroy(o);
    world.DestroyMarked();
  }
  uint64_t heap = HeapAllocations() - heapBefore;  // before the counter map allocates
  if (world.CountObjects() != objects) state.SkipWithError("spawned objects were not removed");
  state.counters["heap_allocs_per_spawn"] =
      benchmark::Counter(double(heap), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SpawnAndDestroy)->Arg(0)->Arg(300);

// A burst: 20 spawned in one frame, all destroyed by the same end-of-frame pass.
void BM_SpawnBurstOf20(benchmark::State& state) {
  SceneObject* hazard = nullptr;
  Stage stage([&] {
    BuildMovers(300);
    hazard = CreateTemplate("Hazard");
    hazard->Add<TriggerBox>();
    hazard->Add<SpriteView>(BenchSprite(), 2);
    hazard->Add<Mover>();
  });
  stage.Frames(60);
  World& world = stage.world();
  SceneObject* spawned[20];
  for (auto _ : state) {
    for (auto*& o : spawned) o = world.Spawn(hazard, nullptr);
    for (auto* o : spawned) world.Destroy(o);
    world.DestroyMarked();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 20);
}
BENCHMARK(BM_SpawnBurstOf20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
