// Drives routines and delayed/repeating calls for the World. A "driver" is one start of a
// routine object on behalf of a component; an object started twice has two drivers, and
// each takes one step whenever its own wait is over.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace gelmo {

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  void Start(Component* owner, const Routine& routine);
  void Stop(const Routine& routine);
  void StopOwnedBy(const Component* owner);
  // Drops every driver of a routine object at once (Routine::Stop).
  void KillDriversOf(Routine::Handle h);
  void StopAll();

  // Resumes the drivers waiting on game or real seconds whose time has come, then runs the
  // delayed and repeating calls that are due.
  void RunTimed();
  // Resumes the drivers waiting for the end of the frame.
  void RunEndOfFrame();

  using Thunk = void (*)(Component*, const void*);
  void AddCall(Component* owner, const char* name, Thunk thunk, const void* op, size_t opSize, float delay,
               float period);
  void CancelCall(const Component* owner, const char* name);  // name null: all of the owner
  bool IsCallPending(const Component* owner, const char* name) const;

  size_t DriverCount() const;
  size_t CallCount() const;

 private:
  // Drivers never outlive their owner: Destroy and hiding stop them before the object goes.
  // What a driver waits for; kDead marks one to be dropped at the next compaction.
  enum Lane : uint8_t { kEndOfFrame, kGameSeconds, kRealSeconds, kDead };
  struct Driver {
    Routine::Handle h;
    Component* owner = nullptr;
    double until = 0;
    Lane lane = kEndOfFrame;
  };
  struct PendingCall {
    Component* owner = nullptr;
    ObjectId ownerObject;
    const char* name = nullptr;
    Thunk thunk = nullptr;
    alignas(16) unsigned char op[16] = {};
    double due = 0;
    float period = -1;
    uint64_t stamp = 0;
    bool dead = false;
  };
  // One step of the driver at `index`: resume and record its next wait, or mark it finished.
  // The vector may grow during the resume, so the driver is found again by index afterwards.
  void Step(size_t index);
  void Kill(Driver& d) {
    d.lane = kDead;
    _dirty = true;
  }
  void Compact();

  std::vector<Driver> _drivers;
  std::vector<PendingCall> _calls;
  uint64_t _stamp = 1;
  int _running = 0;     // nesting depth of resumes; compaction waits until it is 0
  bool _dirty = false;  // some driver or call died since the last compaction
};

}  // namespace gelmo
