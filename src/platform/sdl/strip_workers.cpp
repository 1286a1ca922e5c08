#include "platform/sdl/strip_workers.hpp"

#include <algorithm>

namespace gelmo {

StripWorkers::StripWorkers(int helpers) {
  _threads.reserve(size_t(std::max(helpers, 0)));
  for (int i = 0; i < helpers; ++i) _threads.emplace_back([this] { Loop(); });
}

StripWorkers::~StripWorkers() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  for (std::thread& t : _threads) t.join();
}

int StripWorkers::HelpersFor(unsigned hardwareThreads) {
  return int(std::clamp(hardwareThreads, 1u, 8u)) - 1;
}

void StripWorkers::Work() {
  for (size_t i = _next.fetch_add(1); i < _count; i = _next.fetch_add(1)) {
    _piece(_context, i);
    _done.fetch_add(1, std::memory_order_release);
  }
}

void StripWorkers::Loop() {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(_mutex);
      _wake.wait(lock, [&] { return _stop || _generation != seen; });
      if (_stop) return;
      seen = _generation;
      // Counted in while the job's fields cannot change: Run waits for it to leave.
      _inside.fetch_add(1);
    }
    Work();
    _inside.fetch_sub(1, std::memory_order_release);
  }
}

void StripWorkers::Run(size_t count, Piece piece, void* context) {
  if (count == 0) return;
  if (_threads.empty() || count == 1) {
    for (size_t i = 0; i < count; ++i) piece(context, i);
    return;
  }
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      // A helper that woke late for the last job may still be looking for a piece of it (there
      // is none left): the job's fields change only once it is out.
      if (_inside.load(std::memory_order_acquire) == 0) {
        _piece = piece;
        _context = context;
        _count = count;
        _done.store(0);
        _next.store(0);
        ++_generation;
        break;
      }
    }
    std::this_thread::yield();
  }
  _wake.notify_all();
  Work();
  // The last pieces are a helper's, a strip's worth of work at most: a short wait.
  while (_done.load(std::memory_order_acquire) < count) std::this_thread::yield();
}

}  // namespace gelmo
