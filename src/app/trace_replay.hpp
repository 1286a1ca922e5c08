// What the trace shows of replays: whether one is being played (a replay in a window, or the
// last seconds of a run over the run-over popup) and at which of its frames, and where the
// daily shaft's ghost is. Written by whoever plays them, read by the trace at each frame's end:
//   "replay":{"playing":false,"frame":null},"ghost":null
//   "replay":{"playing":true,"frame":412},"ghost":{"x":-2.06,"y":37.5}
#pragma once

#include <cstdint>
#include <string>

namespace gelmo {

struct ReplayTraceState {
  bool playing = false;
  uint32_t frame = 0;
  bool ghost = false;
  float ghostX = 0, ghostY = 0;
  static ReplayTraceState& Get();
};

void AppendReplayTrace(std::string& out);

}  // namespace gelmo
