// A few helper threads that share one job with the calling thread: the job is a count of
// independent pieces (strips of the screen), each taken by whichever thread is free first.
// Run returns once every piece is done and no helper is still inside the job, so the next
// Run may hand out another. Waiting helpers sleep; nothing allocates once started.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace gelmo {

class StripWorkers {
 public:
  using Piece = void (*)(void* context, size_t index);

  // `helpers` threads besides the caller (0: the caller does every piece itself).
  explicit StripWorkers(int helpers);
  ~StripWorkers();
  StripWorkers(const StripWorkers&) = delete;
  StripWorkers& operator=(const StripWorkers&) = delete;

  // Calls piece(context, i) once for every i in [0, count), on the helpers and the caller.
  void Run(size_t count, Piece piece, void* context);
  int helpers() const { return int(_threads.size()); }
  // Helpers a machine with this many hardware threads is given: one thread is the caller's,
  // and a frame's strips share out well over a few.
  static int HelpersFor(unsigned hardwareThreads);

 private:
  void Loop();
  void Work();

  std::vector<std::thread> _threads;
  std::mutex _mutex;
  std::condition_variable _wake;
  uint64_t _generation = 0;  // under _mutex
  bool _stop = false;        // under _mutex
  // The job under way: set before the generation moves on, read by the helpers after.
  Piece _piece = nullptr;
  void* _context = nullptr;
  size_t _count = 0;
  std::atomic<size_t> _next{0};
  std::atomic<size_t> _done{0};
  std::atomic<int> _inside{0};  // helpers inside the job
};

}  // namespace gelmo
