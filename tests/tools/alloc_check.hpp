// Shared by the allocation check and the engine benchmarks: a counting replacement of the
// global operator new/delete, a headless stage with one scene, and the "busy scene" both
// programs measure: objects that move in OnFrame and OnStep, each with a running
// routine (end-of-frame waits and game-second waits), a trigger box and a sprite.
//
// The replaced operators are defined only in the one translation unit of each program that
// defines GELMO_DEFINE_COUNTING_NEW before including this header (a replacement must exist
// exactly once per program and cannot be inline).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

#include "platform/app.hpp"
#include "platform/headless/headless.hpp"
#include "platform/log.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/routine.hpp"
#include "platform/sprite.hpp"
#include "platform/time.hpp"

namespace gelmo::tools {

// Calls of any global operator new since the program started. The programs that use it
// allocate from one thread, so a relaxed load and store does (a locked add would put a few
// nanoseconds on every allocation the spawn benchmark measures).
inline std::atomic<uint64_t> g_heapAllocations{0};
// While armed, the sizes of the first few allocations are kept (without allocating) so a
// failing check can say what it saw.
inline std::atomic<bool> g_recordSizes{false};
inline size_t g_recordedSizes[8] = {};
inline std::atomic<size_t> g_recordedCount{0};

inline uint64_t HeapAllocations() {
  return g_heapAllocations.load(std::memory_order_relaxed);
}

inline void NoteAllocation(size_t size) {
  g_heapAllocations.store(g_heapAllocations.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  if (g_recordSizes.load(std::memory_order_relaxed)) {
    size_t i = g_recordedCount.fetch_add(1, std::memory_order_relaxed);
    if (i < std::size(g_recordedSizes)) g_recordedSizes[i] = size;
  }
}

// A headless app whose scene 0 is whatever `build` makes.
class Stage {
 public:
  explicit Stage(std::function<void()> build, bool buildDrawLists = true) {
    Log::SetEcho(false);
    platform.renderer.buildFrames = buildDrawLists;
    app = std::make_unique<App>(platform.services());
    Scenes::Register(0, std::move(build));
    app->LoadNow(0);
  }
  ~Stage() {
    app.reset();
    Scenes::Register(0, [] {});
  }
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  void Frames(int n, double dt = 1.0 / 60.0) { RunFrames(*app, n, dt); }
  World& world() { return app->world(); }

  HeadlessPlatform platform;
  std::unique_ptr<App> app;
};

// Small deterministic generator, so every run builds the same scene.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : _s(seed) {}
  float Next01() {
    _s = _s * 1664525u + 1013904223u;
    return float(_s >> 8) / float(1u << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }

 private:
  uint32_t _s;
};

// The arena the movers bounce in, in world units (centred on the origin).
constexpr float kArenaHalfWidth = 10.0f;
constexpr float kArenaHalfHeight = 15.0f;

class Mover : public Component {
 public:
  GELMO_COMPONENT(Mover)
  Vector2 velocity;
  float spin = 0;  // degrees per second of game time
  float blinkSeconds = 0.1f;
  int enters = 0, exits = 0;
  int frameSteps = 0, timedSteps = 0;
  Routine routine;

  void OnStart() override {
    routine = Blink();
    StartRoutine(routine);
  }
  void OnStep() override {
    Vector3& p = transform().position;
    float dt = Time::stepTime();
    p.x += velocity.x * dt;
    p.y += velocity.y * dt;
    if (p.x < -kArenaHalfWidth || p.x > kArenaHalfWidth) velocity.x = -velocity.x;
    if (p.y < -kArenaHalfHeight || p.y > kArenaHalfHeight) velocity.y = -velocity.y;
  }
  void OnFrame() override {
    float& z = transform().angles.z;
    z += spin * Time::frameTime();
    if (z > 360.0f) z -= 360.0f;
  }
  void OnContactBegin(TriggerBox&) override { ++enters; }
  void OnContactEnd(TriggerBox&) override { ++exits; }

 private:
  // A few end-of-frame steps, then a wait in game seconds, forever (until the object goes).
  Routine Blink() {
    auto* sprite = Find<SpriteView>();
    for (;;) {
      for (int i = 0; i < 3; ++i) {
        ++frameSteps;
        if (sprite) sprite->color.a = i == 1 ? 0.8f : 1.0f;
        co_yield WaitEndOfFrame();
      }
      ++timedSteps;
      co_yield WaitSeconds(blinkSeconds);
    }
  }
};

inline SpriteId BenchSprite() {
  SpriteId id = Sprites::Find("bench_box");
  if (id != kNoSprite) return id;
  SpriteInfo info;
  info.name = "bench_box";
  info.image = Image(16, 16, PackRGBA(200, 120, 60));
  info.pixelsPerUnit = 32.0f;
  return Sprites::Add(std::move(info));
}

// Builds `count` movers (plus a camera) into the current scene. Half of them spin, so the
// contact test sees rotated boxes too.
inline void BuildMovers(int count, uint32_t seed = 7) {
  SpriteId sprite = BenchSprite();
  SceneObject* cam = CreateObject("Main Camera");
  cam->Add<Camera>()->halfHeight = kArenaHalfHeight;
  Lcg rng(seed);
  for (int i = 0; i < count; ++i) {
    SceneObject* o = CreateObject("mover");
    o->SetTag(i % 2 ? "Enemy" : "");
    o->transform().position = {rng.Range(-kArenaHalfWidth, kArenaHalfWidth),
                               rng.Range(-kArenaHalfHeight, kArenaHalfHeight), 0};
    BoxSettings box;
    box.size = {0.6f, 0.6f};
    o->Add<TriggerBox>(box);
    o->Add<SpriteView>(sprite, i % 3);
    auto* m = o->Add<Mover>();
    m->velocity = {rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f)};
    m->spin = i % 2 ? rng.Range(-90.0f, 90.0f) : 0.0f;
    m->blinkSeconds = rng.Range(0.05f, 0.3f);
  }
}

// The checks' one optional argument, a number of seconds (0 < seconds <= 100000); false, with
// a line on stderr naming the program, when it is something else.
inline bool ReadSecondsArgument(int argc, char** argv, const char* program, double& seconds) {
  if (argc < 2) return true;
  char* end = nullptr;
  const double value = std::strtod(argv[1], &end);
  if (!end || *end || !(value > 0 && value <= 1e5)) {
    std::fprintf(stderr, "%s: expected a number of seconds, got \"%s\"\n", program, argv[1]);
    return false;
  }
  seconds = value;
  return true;
}

}  // namespace gelmo::tools

#ifdef GELMO_DEFINE_COUNTING_NEW
// Replacements of every global allocation function. They allocate with malloc, so under
// AddressSanitizer the memory is still checked (ASan intercepts malloc and free).
namespace gelmo::tools::detail {
inline void* Allocate(size_t size) {
  NoteAllocation(size);
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
inline void* AllocateAligned(size_t size, std::align_val_t align) {
  NoteAllocation(size);
  size_t a = std::max(size_t(align), sizeof(void*));
  void* p = nullptr;
  if (posix_memalign(&p, a, size ? size : 1) != 0) throw std::bad_alloc();
  return p;
}
}  // namespace gelmo::tools::detail

void* operator new(size_t size) {
  return gelmo::tools::detail::Allocate(size);
}
void* operator new[](size_t size) {
  return gelmo::tools::detail::Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return gelmo::tools::detail::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return gelmo::tools::detail::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(size_t size, std::align_val_t a) {
  return gelmo::tools::detail::AllocateAligned(size, a);
}
void* operator new[](size_t size, std::align_val_t a) {
  return gelmo::tools::detail::AllocateAligned(size, a);
}
void* operator new(size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return gelmo::tools::detail::AllocateAligned(size, a);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return gelmo::tools::detail::AllocateAligned(size, a);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
#endif
