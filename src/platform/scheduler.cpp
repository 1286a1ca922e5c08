// Routine drivers and delayed calls. Drivers live in one vector in the order they were
// started; a resumed routine may start or stop others (even itself), so a step never keeps
// a reference into the vector across a resume, dead drivers are only flagged, and the vector
// is compacted when no resume is in progress.
#include "platform/scheduler.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/assert.hpp"
#include "platform/log.hpp"
#include "platform/time.hpp"
#include "platform/world.hpp"

namespace gelmo {

// ---- frame pool ------------------------------------------------------------------------
namespace {
constexpr size_t kClass = 64;        // block sizes are multiples of this
constexpr size_t kClasses = 32;      // up to 2 KiB from the pool; larger frames use malloc
constexpr size_t kChunkBlocks = 64;  // blocks carved per refill
struct FreeBlock {
  FreeBlock* next;
};
FreeBlock* g_free[kClasses] = {};
size_t g_live = 0;

size_t ClassOf(size_t size) {
  return (size + kClass - 1) / kClass;
}
}  // namespace

void* RoutinePool::Allocate(size_t size) {
  size_t cls = ClassOf(size);
  ++g_live;
  if (cls >= kClasses) {
    void* p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
  }
  if (!g_free[cls]) {
    size_t blockSize = cls * kClass;
    // Chunks are never returned: the pool only grows to the largest number of routines
    // alive at once, and after warm-up every frame comes from the free lists.
    auto* chunk = static_cast<unsigned char*>(std::malloc(blockSize * kChunkBlocks));
    if (!chunk) throw std::bad_alloc();
    for (size_t i = 0; i < kChunkBlocks; ++i) {
      auto* b = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
      b->next = g_free[cls];
      g_free[cls] = b;
    }
  }
  FreeBlock* b = g_free[cls];
  g_free[cls] = b->next;
  return b;
}

void RoutinePool::Free(void* p, size_t size) {
  if (!p) return;
  --g_live;
  size_t cls = ClassOf(size);
  if (cls >= kClasses) {
    std::free(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = g_free[cls];
  g_free[cls] = b;
}

size_t RoutinePool::LiveBlocks() {
  return g_live;
}

void Routine::promise_type::unhandled_exception() noexcept {
  Log::Line("routine: an exception escaped a routine");
  std::abort();
}

void Routine::Stop() const {
  if (!_h) return;
  _h.promise().stopped = true;
  // Its drivers go at once, so a step never has to ask whether its object was stopped.
  if (_h.promise().drivers > 0)
    if (World* w = World::CurrentOrNull()) w->scheduler().KillDriversOf(_h);
}

// ---- scheduler -------------------------------------------------------------------------
Scheduler::Scheduler() {
  _drivers.reserve(512);
  _calls.reserve(64);
}

Scheduler::~Scheduler() {
  _running = 0;
  StopAll();
}

inline void Scheduler::Step(size_t index) {
  // A live driver's object has not ended: the step that ends an object drops every driver
  // of it at once (below). Passes never nest and Start refuses to step a routine that is
  // running, so `h` is not executing here; the flag in its frame tells Start so.
  Routine::Handle h = _drivers[index].h;
  auto& p = h.promise();
  p.executing = true;
  h.resume();
  p.executing = false;
  Driver* d = &_drivers[index];
  if (h.done()) [[unlikely]] {
    Kill(*d);
    if (p.drivers > 1) KillDriversOf(h);
    return;
  }
  if (p.current.kind == WaitKind::EndOfFrame) [[likely]] {
    if (d->lane != kEndOfFrame) d->lane = kEndOfFrame;
  } else if (p.current.kind == WaitKind::GameSeconds) {
    d->lane = kGameSeconds;
    d->until = Time::gameTimeAsDouble() + p.current.seconds;
  } else {
    d->lane = kRealSeconds;
    d->until = Time::realTimeAsDouble() + p.current.seconds;
  }
}

void Scheduler::Start(Component* owner, const Routine& routine) {
  Routine::Handle h = routine.handle();
  if (!h || h.done() || h.promise().stopped) return;  // an ended or stopped object does nothing
  if (!owner || !owner->IsActive()) {
    Log::Line("routine: not started, its object is inactive");
    return;
  }
  ++h.promise().refs;  // the driver's own reference
  ++h.promise().drivers;
  Driver d;
  d.h = h;
  d.owner = owner;
  _drivers.push_back(d);
  size_t index = _drivers.size() - 1;
  if (h.promise().executing) {
    // Started from inside its own step: it takes its first step at the next timed pass.
    _drivers[index].lane = kRealSeconds;
    _drivers[index].until = 0;
    return;
  }
  // Starting runs the routine at once up to its first wait.
  ++_running;
  Step(index);
  --_running;
  if (_running == 0 && _dirty) Compact();
}

void Scheduler::Stop(const Routine& routine) {
  routine.Stop();
}

void Scheduler::StopOwnedBy(const Component* owner) {
  for (auto& d : _drivers)
    if (d.owner == owner && d.lane != kDead) Kill(d);
  if (_running == 0 && _dirty) Compact();
}

void Scheduler::KillDriversOf(Routine::Handle h) {
  for (auto& d : _drivers)
    if (d.h == h && d.lane != kDead) Kill(d);
  if (_running == 0 && _dirty) Compact();
}

void Scheduler::StopAll() {
  for (auto& d : _drivers) d.lane = kDead;
  for (auto& i : _calls) i.dead = true;
  _dirty = true;
  if (_running == 0) Compact();
}

void Scheduler::RunTimed() {
  // Each driver is visited once per pass, and drivers started during the pass are appended
  // after `n`, so nothing is resumed twice in one pass.
  uint64_t phase = ++_stamp;
  double game = Time::gameTimeAsDouble();
  double real = Time::realTimeAsDouble();
  ++_running;
  size_t n = _drivers.size();
  for (size_t i = 0; i < n; ++i) {
    const Driver& d = _drivers[i];
    if (d.lane == kEndOfFrame || d.lane == kDead) continue;
    if ((d.lane == kGameSeconds ? game : real) < d.until) continue;
    Step(i);
  }
  // Delayed and repeating calls (game time).
  size_t m = _calls.size();
  for (size_t i = 0; i < m; ++i) {
    PendingCall& inv = _calls[i];
    if (inv.dead || inv.stamp >= phase || game < inv.due) continue;
    if (ObjectTable::Resolve(inv.ownerObject) == nullptr) {
      inv.dead = true;
      _dirty = true;
      continue;
    }
    Component* owner = inv.owner;
    Thunk thunk = inv.thunk;
    unsigned char op[16];
    std::memcpy(op, inv.op, sizeof op);
    if (inv.period >= 0) {
      inv.due = inv.due + std::max(inv.period, 0.0001f);
    } else {
      inv.dead = true;
      _dirty = true;
    }
    thunk(owner, op);  // may add invocations: do not touch `inv` after this
  }
  --_running;
  if (_dirty) Compact();
}

void Scheduler::RunEndOfFrame() {
  ++_running;
  size_t n = _drivers.size();
  for (size_t i = 0; i < n; ++i) {
    const Driver& d = _drivers[i];
    if (d.lane != kEndOfFrame) continue;
    Step(i);
  }
  --_running;
  if (_dirty) Compact();
}

void Scheduler::Compact() {
  _dirty = false;
  size_t keep = 0;
  for (size_t i = 0; i < _drivers.size(); ++i) {
    Driver& d = _drivers[i];
    if (d.lane != kDead && (d.h.promise().stopped || d.h.done())) d.lane = kDead;
    if (d.lane == kDead) {
      Routine::Handle h = d.h;
      --h.promise().drivers;
      if (--h.promise().refs == 0) h.destroy();
      continue;
    }
    if (keep != i) _drivers[keep] = d;
    ++keep;
  }
  _drivers.resize(keep);
  _calls.erase(std::remove_if(_calls.begin(), _calls.end(), [](const PendingCall& i) { return i.dead; }),
               _calls.end());
}

void Scheduler::AddCall(Component* owner, const char* name, Thunk thunk, const void* op, size_t opSize,
                        float delay, float period) {
  PendingCall inv;
  inv.owner = owner;
  inv.ownerObject = owner->owner().id();
  inv.name = name;
  inv.thunk = thunk;
  std::memcpy(inv.op, op, std::min(opSize, sizeof inv.op));
  inv.due = Time::gameTimeAsDouble() + std::max(delay, 0.0f);
  inv.period = period;
  inv.stamp = _stamp;
  _calls.push_back(inv);
}

void Scheduler::CancelCall(const Component* owner, const char* name) {
  for (auto& i : _calls) {
    if (i.owner == owner && (!name || std::strcmp(i.name, name) == 0)) {
      i.dead = true;
      _dirty = true;
    }
  }
}

bool Scheduler::IsCallPending(const Component* owner, const char* name) const {
  for (const auto& i : _calls)
    if (!i.dead && i.owner == owner && (!name || std::strcmp(i.name, name) == 0)) return true;
  return false;
}

size_t Scheduler::DriverCount() const {
  size_t n = 0;
  for (const auto& d : _drivers) n += d.lane != kDead && !d.h.promise().stopped && !d.h.done();
  return n;
}

size_t Scheduler::CallCount() const {
  size_t n = 0;
  for (const auto& i : _calls) n += !i.dead;
  return n;
}

}  // namespace gelmo
