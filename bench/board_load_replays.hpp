// The bot runs board_load submits and verifies: recorded in this process by the game's own
// recorder, as `gelmo --headless --bot --record` would write them.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "replay/replay.hpp"
#include "replay/replay_recorder.hpp"
#include "tools/run_session.hpp"
#include "verifier.hpp"

namespace gelmo::board {

inline std::vector<Bytes> BenchReplays(std::vector<int64_t>& frames) {
  std::ifstream f(std::string(GELMO_SOURCE_DIR) + "/assets/scene_data.json", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<Bytes> out;
  frames.clear();
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    std::vector<Replay> runs;
    {
      gelmo::testing::SessionOptions o;
      o.seed = seed;
      gelmo::testing::BotSession s(o);
      ReplayRecorder recorder(SceneDataHash(text));
      recorder.onRunFinished = [&](const Replay& r) { runs.push_back(r); };
      recorder.Attach(s.app(), s.app().services().input->tracker());
      s.afterFrame = [&](App&) { recorder.FrameEnd(); };
      s.Seconds(120);
      recorder.Detach();
    }
    for (const Replay& r : runs) {
      if (r.frames < 600) continue;  // the short ones say little about verification
      out.push_back(WriteReplay(r));
      frames.push_back(r.frames);
    }
  }
  if (out.empty()) throw std::runtime_error("the bot played no run to submit");
  return out;
}

}  // namespace gelmo::board
