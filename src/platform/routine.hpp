// Timed routines: C++20 coroutines that co_yield a wait.
//
//   Routine PlayerController::Jump() {
//     _block = true;
//     while (x < 2.06f) { x += step; co_yield WaitEndOfFrame(); }
//   }
//
// A Routine is a handle to one routine object: building it (calling the coroutine function)
// starts nothing. The drive rules are a contract that the game's code relies on:
// - Starting an object runs it at once up to its first wait; it then resumes after each
//   wait until it ends or is stopped.
// - Starting an object that has ended (or was stopped) does nothing.
// - Starting an object that is still running does not restart it: it is driven a second
//   time, so it takes one step per start in each frame.
// - A stopped object runs none of its remaining steps.
// - Routines stop when the object of the component that started them is destroyed or hidden.
// Frames come from a pool of fixed-size blocks, not from the general heap, once warm.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace gelmo {

enum class WaitKind : uint8_t { EndOfFrame, GameSeconds, RealSeconds };

struct Wait {
  WaitKind kind = WaitKind::EndOfFrame;
  float seconds = 0;
};

// Resumes after this frame has been drawn. Unaffected by the time scale and the pause.
inline Wait WaitEndOfFrame() {
  return {WaitKind::EndOfFrame, 0};
}
// Resumes once `s` seconds of game time have passed since the yield: stands still while the
// time scale is 0 and runs faster above 1. The pause factor does not affect it.
inline Wait WaitSeconds(float s) {
  return {WaitKind::GameSeconds, s};
}
// Resumes once `s` seconds of real time have passed since the yield, whatever the time
// scale and the pause factor.
inline Wait WaitRealSeconds(float s) {
  return {WaitKind::RealSeconds, s};
}

class RoutinePool {
 public:
  static void* Allocate(size_t size);
  static void Free(void* p, size_t size);
  // Blocks handed out and not yet returned (for leak checks).
  static size_t LiveBlocks();
};

class Routine {
 public:
  struct promise_type {
    Wait current;
    uint32_t refs = 0;
    bool stopped = false;
    bool executing = false;  // inside a resume right now (a routine cannot re-enter itself)
    uint32_t drivers = 0;    // live starts of this object in the scheduler

    static void* operator new(size_t size) { return RoutinePool::Allocate(size); }
    static void operator delete(void* p, size_t size) { RoutinePool::Free(p, size); }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(Wait w) noexcept {
      current = w;
      return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(const Routine& o) : _h(o._h) { Retain(); }
  Routine(Routine&& o) noexcept : _h(o._h) { o._h = nullptr; }
  Routine& operator=(const Routine& o) {
    if (this != &o) {
      Handle old = _h;
      _h = o._h;
      Retain();
      ReleaseHandle(old);
    }
    return *this;
  }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Handle old = _h;
      _h = o._h;
      o._h = nullptr;
      ReleaseHandle(old);
    }
    return *this;
  }
  ~Routine() { ReleaseHandle(_h); }

  bool empty() const { return !_h; }
  bool done() const { return !_h || _h.done() || _h.promise().stopped; }
  bool stopped() const { return _h && _h.promise().stopped; }
  bool operator==(const Routine& o) const { return _h == o._h; }
  Handle handle() const { return _h; }

  // Stops the object wherever it was started; its remaining steps never run.
  void Stop() const;

 private:
  explicit Routine(Handle h) : _h(h) { Retain(); }
  void Retain() const {
    if (_h) ++_h.promise().refs;
  }
  static void ReleaseHandle(Handle h) {
    if (h && --h.promise().refs == 0) h.destroy();
  }
  friend class Scheduler;
  Handle _h;
};

}  // namespace gelmo
