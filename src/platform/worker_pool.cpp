/*
 * Shares one set of threads between jobs split into pieces and queued single tasks. ForEach
 * publishes a job under _mutex; its caller and the helpers then claim indices from _next without
 * that lock, and _done tells the caller when the last piece has ended. Post queues a task and
 * counts it in its group's pending, which falls only once Loop or Wait has run the task or Drop
 * has discarded it.
 */
#include "platform/worker_pool.hpp"

#include <algorithm>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace gelmo {

int HelpersForCores(int cores) {
  // 4 cores give 3 helpers and 16 give 7; a count of 0, which hardware_concurrency may report when
  // it cannot tell, gives none.
  return std::clamp(cores - 1, 0, WorkerPool::kMostHelpers);
}

int UsableHelpers() {
#if defined(__EMSCRIPTEN__)
  return 0;  // the web build has the browser's main thread only
#else
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return HelpersForCores(CPU_COUNT(&set));
#endif
  return HelpersForCores(int(std::thread::hardware_concurrency()));
#endif
}

WorkerPool::WorkerPool(int helpers) {
  helpers = std::clamp(helpers, 0, kMostHelpers);
  _queue.reserve(kMostWaitingTasks);
  _threads.reserve(size_t(helpers));
  for (int i = 0; i < helpers; ++i) _threads.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  for (std::thread& t : _threads) t.join();
}

WorkerPool& WorkerPool::Shared() {
  static WorkerPool pool(UsableHelpers());
  return pool;
}

void WorkerPool::Work() {
  // Each fetch_add hands out an index once. Every thread overshoots by one claim as it leaves, so
  // _next may end above _count.
  for (size_t i = _next.fetch_add(1, std::memory_order_relaxed); i < _count;
       i = _next.fetch_add(1, std::memory_order_relaxed)) {
    _piece(_context, i);
    // The release half publishes what the piece wrote to the caller's acquire load in ForEach;
    // only the last piece wakes it.
    if (_done.fetch_add(1, std::memory_order_acq_rel) + 1 == _count) _done.notify_one();
  }
}

void WorkerPool::Loop() {
  std::unique_lock<std::mutex> lock(_mutex);
  auto jobOpen = [this] {
    return _jobOpen && _jobRoom > 0 && _next.load(std::memory_order_relaxed) < _count;
  };
  for (;;) {
    // Asked once: the pieces are taken outside the lock, so a second look could find none left
    // and no task either.
    bool job = false;
    _wake.wait(lock, [&] {
      job = jobOpen();
      return _stop || job || !_queue.empty();
    });
    if (_stop) return;
    if (job) {
      // A frame's pieces go before any task: the frame waits for them.
      --_jobRoom;
      ++_inside;
      lock.unlock();
      Work();
      lock.lock();
      if (--_inside == 0) _finished.notify_all();
      continue;
    }
    Posted p = _queue.front();
    _queue.erase(_queue.begin());
    lock.unlock();
    p.task(p.context);
    lock.lock();
    // Lowered after the task returns, so a group at zero has no task still using its context.
    --p.group->pending;
    _finished.notify_all();
  }
}

void WorkerPool::ForEach(size_t count, Piece piece, void* context, int mostHelpers) {
  if (count == 0) return;
  int room = mostHelpers < 0 ? helpers() : std::min(mostHelpers, helpers());
  // The caller takes pieces too: 3 pieces leave room for at most 2 helpers, and a single piece
  // stays on the caller.
  room = int(std::min(size_t(room), count - 1));
  std::unique_lock<std::mutex> owner(_jobOwner, std::defer_lock);
  if (room <= 0 || !owner.try_lock()) {
    for (size_t i = 0; i < count; ++i) piece(context, i);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _piece = piece;
    _context = context;
    _count = count;
    _next.store(0, std::memory_order_relaxed);
    _done.store(0, std::memory_order_relaxed);
    _jobRoom = room;
    _jobOpen = true;
  }
  for (int i = 0; i < room; ++i) _wake.notify_one();
  Work();
  for (uint32_t d = _done.load(std::memory_order_acquire); d < count;
       d = _done.load(std::memory_order_acquire))
    _done.wait(d, std::memory_order_acquire);
  // All pieces are done, but a helper may still be reading _next and _count in Work; the next job
  // may overwrite them only once _inside is 0.
  std::unique_lock<std::mutex> lock(_mutex);
  _jobOpen = false;
  // A helper that joined late finds no piece left: it leaves at once.
  _finished.wait(lock, [this] { return _inside == 0; });
}

void WorkerPool::Post(Group& group, Task task, void* context) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _queue.push_back({&group, task, context});
    ++group.pending;
  }
  _wake.notify_one();
}

size_t WorkerPool::TakeWaiting(Group& group, Posted* out, size_t most) {
  size_t n = 0;
  for (auto it = _queue.begin(); it != _queue.end() && n < most;) {
    if (it->group != &group) {
      ++it;
      continue;
    }
    out[n++] = *it;
    // erase keeps the order of the remaining tasks, so they still start oldest first.
    it = _queue.erase(it);
  }
  return n;
}

void WorkerPool::Wait(Group& group) {
  std::unique_lock<std::mutex> lock(_mutex);
  for (;;) {
    Posted p;
    if (TakeWaiting(group, &p, 1) == 1) {
      lock.unlock();
      p.task(p.context);
      lock.lock();
      --group.pending;
      _finished.notify_all();
      continue;
    }
    if (group.pending == 0) return;
    // Any task's end wakes this, whatever its group, so the loop looks at the queue and the count
    // afresh.
    _finished.wait(lock);
  }
}

void WorkerPool::Drop(Group& group) {
  std::unique_lock<std::mutex> lock(_mutex);
  Posted p;
  while (TakeWaiting(group, &p, 1) == 1) --group.pending;
  _finished.wait(lock, [&] { return group.pending == 0; });
}

bool WorkerPool::Busy(Group& group) {
  std::lock_guard<std::mutex> lock(_mutex);
  return group.pending > 0;
}

}  // namespace gelmo
