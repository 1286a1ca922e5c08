// The game's helper threads: one pool, started once, that every part of the program borrows
// (the compositor's strips, the sprite cache's scaling, the text cache's labels, the art), so the
// process never holds more helpers than the cores it may run on can keep busy. Nothing else in
// the library starts a thread.
//
// Two kinds of work:
// - ForEach: a count of independent pieces shared between the caller and the helpers that are
//   free, returning once every piece is done (a frame's strips, a load's pictures). A second
//   caller while one ForEach is under way does its pieces alone rather than wait.
// - Post: a task for a helper to run soon, in a Group the poster can wait for or drop. Without
//   helpers (one core, or a browser without threads) a posted task runs only when its group is
//   waited for: a cache with work to spread over frames does it on the main thread in slices
//   instead (see helpers()).
//
// Nothing here allocates once the pool is made, as long as no more tasks wait at once than
// kMostWaitingTasks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace gelmo {

// Helpers a process may run beside its main thread when it may run on `cores` cores: one core is
// the main thread's, and past a few more the work of a frame no longer shares out.
int HelpersForCores(int cores);
// The helpers this process may use: from the cores it may run on (not the machine's: `taskset`,
// a container or a phone's scheduler may give it fewer), none in a build without threads.
int UsableHelpers();

class WorkerPool {
 public:
  using Piece = void (*)(void* context, size_t index);
  using Task = void (*)(void* context);
  static constexpr int kMostHelpers = 7;
  static constexpr size_t kMostWaitingTasks = 64;

  // Tasks posted together, to wait for or drop together. Outlives its tasks (Wait first).
  class Group {
   public:
    Group() = default;
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

   private:
    friend class WorkerPool;
    int pending = 0;  // posted and not yet finished, under the pool's lock
  };

  explicit WorkerPool(int helpers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The pool the program shares, made with UsableHelpers() helpers on first use.
  static WorkerPool& Shared();

  int helpers() const { return int(_threads.size()); }

  // Calls piece(context, i) once for every i in [0, count), on the caller and on up to
  // `mostHelpers` helpers (all of them when negative), and returns once every piece is done.
  void ForEach(size_t count, Piece piece, void* context, int mostHelpers = -1);
  template <class F>
  void ForEach(size_t count, F& f, int mostHelpers = -1) {
    ForEach(
        count, [](void* c, size_t i) { (*static_cast<F*>(c))(i); }, &f, mostHelpers);
  }

  // Runs task(context) on a helper soon. Without helpers it waits for Wait(group).
  void Post(Group& group, Task task, void* context);
  // Runs the group's tasks that no helper has started on this thread, then waits for the rest.
  void Wait(Group& group);
  // Drops the group's tasks that no helper has started, then waits for the rest.
  void Drop(Group& group);
  // Whether the group has tasks posted and not finished.
  bool Busy(Group& group);

 private:
  struct Posted {
    Group* group = nullptr;
    Task task = nullptr;
    void* context = nullptr;
  };
  void Loop();
  void Work();
  // Takes the group's waiting tasks out of the queue (under _mutex) into `out`.
  size_t TakeWaiting(Group& group, Posted* out, size_t most);

  std::vector<std::thread> _threads;
  std::mutex _mutex;
  std::condition_variable _wake;      // helpers: a job or a task to take
  std::condition_variable _finished;  // a task ended, or the last helper left a job
  bool _stop = false;                 // under _mutex
  std::vector<Posted> _queue;         // under _mutex; never grows past its reserve
  // The ForEach under way: its fields are set under _mutex while no helper is inside.
  std::mutex _jobOwner;   // held by the caller of the ForEach under way
  bool _jobOpen = false;  // under _mutex: helpers may join
  int _jobRoom = 0;       // under _mutex: helpers that may still join
  int _inside = 0;        // under _mutex: helpers inside the job
  Piece _piece = nullptr;
  void* _context = nullptr;
  size_t _count = 0;
  std::atomic<size_t> _next{0};
  std::atomic<uint32_t> _done{0};
};

}  // namespace gelmo
