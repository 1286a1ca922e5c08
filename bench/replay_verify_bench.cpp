// VerifyReplay on a ten-minute run: the built-in player at its best plays one run of 600
// simulated seconds (the recorder keeps it, stopped at the end), and the check re-simulates it.
// The target is at most 100 ms of wall time on one core. The file's size is reported too.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "replay/replay.hpp"
#include "replay/replay_recorder.hpp"
#include "tools/run_session.hpp"

namespace {

struct Recorded {
  std::vector<uint8_t> bytes;
  uint64_t hash = 0;
  uint32_t frames = 0;
};

const Recorded& TenMinutes() {
  static const Recorded r = [] {
    Recorded out;
    std::ifstream f(std::string(GELMO_SOURCE_DIR) + "/assets/scene_data.json", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    out.hash = gelmo::SceneDataHash(text);
    std::vector<gelmo::Replay> runs;
    {
      gelmo::testing::SessionOptions o;
      o.seed = 1;
      gelmo::testing::BotSession session(o);
      gelmo::ReplayRecorder recorder(out.hash);
      recorder.onRunFinished = [&](const gelmo::Replay& run) { runs.push_back(run); };
      recorder.Attach(session.app(), session.app().services().input->tracker());
      session.afterFrame = [&](gelmo::App&) { recorder.FrameEnd(); };
      // Into the run, then ten minutes of it.
      while (!recorder.recording()) session.Frames(1);
      session.Seconds(600);
      recorder.Detach();
    }
    // The longest run of the session.
    const gelmo::Replay* longest = nullptr;
    for (const gelmo::Replay& run : runs)
      if (!longest || run.frames > longest->frames) longest = &run;
    if (longest) {
      out.bytes = gelmo::WriteReplay(*longest);
      out.frames = longest->frames;
    }
    return out;
  }();
  return r;
}

void BM_VerifyTenMinuteRun(benchmark::State& state) {
  const Recorded& r = TenMinutes();
  const gelmo::SceneData& data = gelmo::testing::ShippedSceneData();
  gelmo::VerifyReplay(r.bytes, data, r.hash);  // the content built once, as a server would
  bool ok = true;
  for (auto _ : state) {
    gelmo::VerifyResult v = gelmo::VerifyReplay(r.bytes, data, r.hash);
    ok = ok && v.ok;
    benchmark::DoNotOptimize(v.frames);
  }
  if (!ok) state.SkipWithError("the replay did not check out");
  state.counters["run_minutes"] = double(r.frames) / 3600.0;
  state.counters["file_bytes"] = double(r.bytes.size());
  state.counters["bytes_per_minute"] = double(r.bytes.size()) / (double(r.frames) / 3600.0);
}
BENCHMARK(BM_VerifyTenMinuteRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
