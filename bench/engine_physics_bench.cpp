// One physics step (contacts and their callbacks) with 300 trigger boxes that move between
// steps, a third of them turned so the exact oriented test is exercised, dense enough that
// many overlap and pairs keep entering and leaving. Moving the 300 boxes is inside the timed
// loop (a few hundred nanoseconds, against the step's tens of microseconds).
#define GELMO_DEFINE_COUNTING_NEW
#include <benchmark/benchmark.h>

#include <vector>

#include "tools/alloc_check.hpp"

namespace {

using namespace gelmo;
using namespace gelmo::tools;

long g_enters = 0;

class ContactCounter : public Component {
 public:
  GELMO_COMPONENT(ContactCounter)
  void OnContactBegin(TriggerBox&) override { ++g_enters; }
};

void BM_PhysicsStep300(benchmark::State& state) {
  struct Body {
    Transform* transform;
    Vector2 velocity;
  };
  std::vector<Body> bodies;
  Stage stage(
      [&bodies] {
        Lcg rng(11);
        for (int i = 0; i < 300; ++i) {
          SceneObject* o = CreateObject("box");
          o->transform().position = {rng.Range(-kArenaHalfWidth, kArenaHalfWidth),
                                     rng.Range(-kArenaHalfHeight, kArenaHalfHeight), 0};
          if (i % 3 == 0) o->transform().angles.z = rng.Range(0.0f, 90.0f);
          BoxSettings box;
          box.size = {rng.Range(0.4f, 1.0f), rng.Range(0.4f, 1.0f)};
          o->Add<TriggerBox>(box);
          o->Add<ContactCounter>();
          bodies.push_back({&o->transform(), {rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f)}});
        }
      },
      false);
  Physics& physics = stage.world().physics();
  auto move = [&bodies] {
    for (Body& b : bodies) {
      Vector3& p = b.transform->position;
      p.x += b.velocity.x * Time::kStepTime;
      p.y += b.velocity.y * Time::kStepTime;
      if (p.x < -kArenaHalfWidth || p.x > kArenaHalfWidth) b.velocity.x = -b.velocity.x;
      if (p.y < -kArenaHalfHeight || p.y > kArenaHalfHeight) b.velocity.y = -b.velocity.y;
    }
  };
  for (int i = 0; i < 100; ++i) {
    move();
    physics.Step();
  }
  long entersBefore = g_enters;
  double contacts = 0;
  uint64_t heapBefore = HeapAllocations();
  for (auto _ : state) {
    move();
    physics.Step();
    contacts += double(physics.ContactCount());
  }
  uint64_t heap = HeapAllocations() - heapBefore;  // before the counter map allocates
  state.counters["boxes"] = double(physics.BoxCount());
  state.counters["contacts"] = benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
  state.counters["enters_per_step"] =
      benchmark::Counter(double(g_enters - entersBefore), benchmark::Counter::kAvgIterations);
  state.counters["heap_allocs"] = double(heap);
}
BENCHMARK(BM_PhysicsStep300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
