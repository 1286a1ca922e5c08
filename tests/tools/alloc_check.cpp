// The allocation check: builds the busy scene (300 movers with hooks, routines, trigger boxes
// and sprites), lets it warm up so every list and pool has reached its working size, then
// counts calls of the global operator new over 600 frames. A frame in steady state must not
// touch the heap: on a phone that is where the stutter comes from. Exits 1 with the count
// (and the first sizes seen) if any allocation happens, 2 on a bad command line.
//
// It also checks that the scene really was busy during the counted frames (routines
// resumed, contacts came and went, draw lists were built), so a zero cannot come from a
// scene that quietly stopped doing anything.
#define GELMO_DEFINE_COUNTING_NEW
#include "alloc_check.hpp"

#include <cstdio>
#include <cstring>

namespace {

using namespace gelmo;
using namespace gelmo::tools;

constexpr int kObjects = 300;
constexpr int kWarmupFrames = 120;
constexpr int kCountedFrames = 600;

struct Totals {
  long frameSteps = 0, timedSteps = 0, enters = 0, exits = 0;
};

Totals Sum(World& world) {
  Totals t;
  world.ForEachObject([&](SceneObject& o) {
    if (auto* m = o.Find<Mover>()) {
      t.frameSteps += m->frameSteps;
      t.timedSteps += m->timedSteps;
      t.enters += m->enters;
      t.exits += m->exits;
    }
  });
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    std::fprintf(stderr, "alloc_check: unexpected argument \"%s\" (this program takes none)\n", argv[1]);
    return 2;
  }
#ifdef GELMO_SANITIZED
  std::printf("alloc_check: sanitizer build; counting through the replaced operator new all the same\n");
#endif

  uint64_t beforeBuild = HeapAllocations();
  Stage stage([] { BuildMovers(kObjects); });
  if (HeapAllocations() == beforeBuild) {
    // Building 300 objects cannot be free: the replaced operator new is not the one in use.
    std::fprintf(stderr,
                 "alloc_check: FAILED: the counting operator new saw nothing while the scene was built\n");
    return 1;
  }
  stage.Frames(kWarmupFrames);

  Totals before = Sum(stage.world());
  int renderedBefore = stage.platform.renderer.frames;
  long physicsSteps = 0;

  uint64_t start = HeapAllocations();
  g_recordSizes = true;
  for (int i = 0; i < kCountedFrames; ++i) {
    stage.app->Frame(1.0 / 60.0);
    physicsSteps += stage.app->physicsStepsLastFrame();
  }
  g_recordSizes = false;
  uint64_t allocations = HeapAllocations() - start;

  Totals after = Sum(stage.world());
  int rendered = stage.platform.renderer.frames - renderedBefore;
  long frameSteps = after.frameSteps - before.frameSteps;
  long timedSteps = after.timedSteps - before.timedSteps;
  long enters = after.enters - before.enters;
  long exits = after.exits - before.exits;

  std::printf("alloc_check: %d movers, %d frames counted after %d of warm-up\n", kObjects, kCountedFrames,
              kWarmupFrames);
  std::printf(
      "alloc_check: %ld physics steps, %ld end-of-frame and %ld timed routine steps, %ld enters, %ld exits, "
      "%d draw lists of %zu sprites\n",
      physicsSteps, frameSteps, timedSteps, enters, exits, rendered, stage.platform.renderer.lastSprites);
  std::printf("alloc_check: %llu heap allocations\n", static_cast<unsigned long long>(allocations));

  bool busy = physicsSteps > 0 && frameSteps > 0 && timedSteps > 0 && enters > 0 && exits > 0 &&
              rendered == kCountedFrames && stage.platform.renderer.lastSprites == size_t(kObjects);
  if (!busy) {
    std::fprintf(stderr, "alloc_check: FAILED: the scene was not busy during the counted frames\n");
    return 1;
  }
  if (allocations != 0) {
    size_t seen = std::min(g_recordedCount.load(), std::size(g_recordedSizes));
    std::fprintf(stderr, "alloc_check: FAILED: steady-state frames allocated; first sizes:");
    for (size_t i = 0; i < seen; ++i) std::fprintf(stderr, " %zu", g_recordedSizes[i]);
    std::fprintf(stderr, "\n");
    return 1;
  }
  std::printf("alloc_check: passed\n");
  return 0;
}
