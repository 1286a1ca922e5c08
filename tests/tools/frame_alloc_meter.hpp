// The measuring loop of the allocation checks that play the game (run_alloc_check,
// drawn_alloc_check, ads_alloc_check): each frame's calls of operator new are counted and the
// frame is classed by what happened in it. A frame may allocate when it made or removed an
// object or loaded a scene (or is the frame after, when the new components start), or when a
// button press the bot made landed in it; a check may excuse more (pictures made on a thread).
// Any other allocating frame is unexplained: the first few are printed with their sizes, and
// the check fails on them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "app/bot.hpp"
#include "platform/world.hpp"
#include "tools/alloc_check.hpp"
#include "tools/object_census.hpp"

namespace gelmo::tools {

struct FrameAllocCounts {
  long frames = 0;            // measured
  long changedFrames = 0;     // made or removed objects, or loaded a scene
  long allocatingFrames = 0;  // allocated at all
  long clickFrames = 0;       // allocated in the frame a press landed, nothing else explaining it
  long apartFrames = 0;       // allocated where the check's own excuse held
  long unexplained = 0;       // allocated with no reason: a fault
  uint64_t allocations = 0, clickAllocations = 0, unexplainedAllocations = 0;
};

class FrameAllocMeter {
 public:
  // `program` names the check in what it prints; `world` is the world before the first frame.
  FrameAllocMeter(const char* program, World& world, const Bot& bot)
      : _program(program), _watch(world), _bot(bot), _pressesBefore(bot.presses()) {}

  // Runs one frame: `frame()` runs it and returns the world after it (a scene load replaces
  // the world). `apart()`, asked only of a frame that allocated with no object made or gone,
  // says whether the check counts it apart instead of as a fault.
  template <class RunFrame, class Apart>
  void Frame(RunFrame&& frame, Apart&& apart) {
    _watch.BeforeFrame();
    const bool clickFrame = _bot.presses() != _pressesBefore;
    _pressesBefore = _bot.presses();
    g_recordedCount = 0;
    g_recordSizes = true;
    const uint64_t before = HeapAllocations();
    World& world = frame();
    const uint64_t made = HeapAllocations() - before;
    g_recordSizes = false;
    _watch.AfterFrame(world);
    const long index = _counts.frames++;
    _counts.changedFrames += _watch.changed();
    _counts.allocations += made;
    if (made == 0) return;
    ++_counts.allocatingFrames;
    if (_watch.changed() || _watch.startFrame()) return;
    if (clickFrame) {
      ++_counts.clickFrames;
      _counts.clickAllocations += made;
      return;
    }
    if (apart()) {
      ++_counts.apartFrames;
      return;
    }
    _counts.unexplainedAllocations += made;
    if (++_counts.unexplained > kShown) return;
    std::fprintf(
        stderr, "%s: frame %ld allocated %llu times with no object made or gone and no press landing; sizes:",
        _program, index, (unsigned long long)made);
    const size_t n = std::min<size_t>(g_recordedCount.load(), std::size(g_recordedSizes));
    for (size_t k = 0; k < n; ++k) std::fprintf(stderr, " %zu", g_recordedSizes[k]);
    std::fprintf(stderr, "\n");
  }
  template <class RunFrame>
  void Frame(RunFrame&& frame) {
    Frame(frame, [] { return false; });
  }

  const FrameAllocCounts& counts() const { return _counts; }

 private:
  static constexpr long kShown = 5;  // unexplained frames printed
  const char* _program;
  ChangeWatch _watch;
  const Bot& _bot;
  uint64_t _pressesBefore;
  FrameAllocCounts _counts;
};

}  // namespace gelmo::tools
