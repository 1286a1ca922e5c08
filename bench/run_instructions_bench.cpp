// Instructions per frame of a headless run, counted by the processor (user space only): the
// built-in player plays 300 simulated seconds from the menu, and every frame's instructions are
// split into the game with the engine, the built-in player (fed at the frame's start) and the
// run statistics (at its end). Frames of the run scene only; scene loads are left out.
//
// Where the processor's counter cannot be had (a virtual machine, a container), the same run
// serves callgrind: valgrind --tool=callgrind bench/run_instructions_bench, then the inclusive
// cost of App::Frame less Bot::Feed and RunStats::Observe, over `frames`.
#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

#include "stage/no_death_mode.hpp"
#include "tools/run_session.hpp"

namespace {

using namespace gelmo;

class InstructionCounter {
 public:
  InstructionCounter() {
    perf_event_attr pe;
    std::memset(&pe, 0, sizeof pe);
    pe.type = PERF_TYPE_HARDWARE;
    pe.size = sizeof pe;
    pe.config = PERF_COUNT_HW_INSTRUCTIONS;
    pe.exclude_kernel = 1;
    pe.exclude_hv = 1;
    _fd = int(syscall(__NR_perf_event_open, &pe, 0, -1, -1, 0));
  }
  ~InstructionCounter() {
    if (_fd >= 0) close(_fd);
  }
  bool ok() const { return _fd >= 0; }
  uint64_t Read() const {
    uint64_t v = 0;
    if (_fd < 0 || read(_fd, &v, sizeof v) != sizeof v) return 0;
    return v;
  }

 private:
  int _fd = -1;
};

void BM_RunFrameInstructions(benchmark::State& state) {
  const SceneData& data = testing::ShippedSceneData();
  InstructionCounter counter;
  uint64_t game = 0, bot = 0, stats = 0, frames = 0, allFrames = 0;
  for (auto _ : state) {
    Log::SetEcho(false);
    TutorialController::isActive = false;
    NoDeathMode::SetEnabled(false);
    Random::Seed(1);
    MemoryStore store;
    HeadlessPlatform platform;
    App app(platform.services(&store));
    BotOptions bo;
    bo.seed = 1;
    Bot player(bo);
    RunStats watch;
    uint64_t botNow = 0, statsNow = 0;
    app.onFrameStart = [&] {
      uint64_t t0 = counter.Read();
      player.Feed(app.world(), *platform.input.tracker(), Display::width(), Display::height());
      botNow = counter.Read() - t0;
    };
    app.onFrameEnd = [&] {
      uint64_t t0 = counter.Read();
      watch.Observe(app.world());
      statsNow = counter.Read() - t0;
    };
    RegisterGameScenes(data);
    app.LoadNow(kMenuScene);
    for (int i = 0; i < 60 * 300; ++i, ++allFrames) {
      int loads = Scenes::loadCount();
      uint64_t t0 = counter.Read();
      app.Frame(1.0 / 60.0);
      uint64_t all = counter.Read() - t0;
      if (Scenes::currentIndex() != kRunScene || Scenes::loadCount() != loads) continue;
      // The counter's own reads inside the hooks are a few hundred instructions; they stay in.
      game += all - botNow - statsNow;
      bot += botNow;
      stats += statsNow;
      ++frames;
    }
    app.Shutdown();
  }
  state.counters["frames"] = double(allFrames);
  if (!counter.ok()) {
    state.counters["no_counter_use_callgrind"] = 1;
    return;
  }
  double n = frames ? double(frames) : 1;
  state.counters["game_engine_per_frame"] = double(game) / n;
  state.counters["bot_per_frame"] = double(bot) / n;
  state.counters["stats_per_frame"] = double(stats) / n;
  state.counters["run_frames"] = double(frames);
}
BENCHMARK(BM_RunFrameInstructions)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
