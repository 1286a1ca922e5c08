// What a routine step costs next to a plain virtual hook, in the same binary. The budget: a
// resume costs at most three times a virtual call through a base pointer.
//
// Three ways of doing the same one-increment step for N objects:
//   - a virtual call through a base pointer (DoNotOptimize on the pointer, and a second
//     derived class in the program, so the compiler can neither devirtualise nor guess),
//   - a raw coroutine_handle resume of a routine,
//   - the engine's own path: routines waiting for the end of the frame, all resumed by
//     Scheduler::RunEndOfFrame (owner check, bookkeeping, compaction included).
// Costs are reported per object (per call / per resume), and a summary at the end prints the
// ratios against the budget.
//
// Routine frames come from the engine's pool: the benchmarks count calls of the global
// operator new while they run (resumes, and routines built, started and finished again and
// again) and report them; they stay at 0 once the pool is warm.
#define GELMO_DEFINE_COUNTING_NEW
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tools/alloc_check.hpp"

namespace {

using namespace gelmo;
using namespace gelmo::tools;

constexpr double kBudget = 3.0;

// ---- the virtual hook --------------------------------------------------------------------
struct Hook {
  virtual ~Hook() = default;
  virtual void Tick() = 0;
};
struct CountingHook : Hook {
  long n = 0;
  void Tick() override { ++n; }
};
// Never called in the loop; its existence keeps the compiler from assuming every Hook is a
// CountingHook.
struct OtherHook : Hook {
  long n = 0;
  void Tick() override { n += 2; }
};

void BM_VirtualCall(benchmark::State& state) {
  const int n = int(state.range(0));
  // Distinct heap objects, like components.
  std::vector<std::unique_ptr<Hook>> owned;
  std::vector<Hook*> hooks;
  for (int i = 0; i < n; ++i) {
    owned.push_back(std::make_unique<CountingHook>());
    hooks.push_back(owned.back().get());
  }
  OtherHook other;
  Hook* otherPtr = &other;
  benchmark::DoNotOptimize(otherPtr);
  otherPtr->Tick();
  for (auto _ : state) {
    for (Hook* h : hooks) {
      benchmark::DoNotOptimize(h);
      h->Tick();
    }
  }
  benchmark::DoNotOptimize(static_cast<CountingHook*>(hooks[0])->n);
  state.counters["ops"] = n;
}
BENCHMARK(BM_VirtualCall)->Arg(1)->Arg(300);

// ---- raw coroutine resume ------------------------------------------------------------------
Routine CountForever(long* n) {
  for (;;) {
    ++*n;
    co_yield WaitEndOfFrame();
  }
}

void BM_RawResume(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<long> counts(size_t(n), 0);
  std::vector<Routine> routines;
  std::vector<Routine::Handle> handles;
  for (int i = 0; i < n; ++i) {
    routines.push_back(CountForever(&counts[size_t(i)]));
    handles.push_back(routines.back().handle());
  }
  uint64_t heapBefore = HeapAllocations();
  for (auto _ : state) {
    for (Routine::Handle h : handles) {
      benchmark::DoNotOptimize(h);
      h.resume();
    }
  }
  uint64_t heap = HeapAllocations() - heapBefore;  // before the counter map allocates
  benchmark::DoNotOptimize(counts.data());
  state.counters["ops"] = n;
  state.counters["heap_allocs"] = double(heap);
}
BENCHMARK(BM_RawResume)->Arg(1)->Arg(300);

// ---- the engine's end-of-frame resume ---------------------------------------------------------
class Ticker : public Component {
 public:
  GELMO_COMPONENT(Ticker)
  long n = 0;
  Routine routine;
  void OnStart() override {
    routine = Loop();
    StartRoutine(routine);
  }
  Routine Loop() {
    for (;;) {
      ++n;
      co_yield WaitEndOfFrame();
    }
  }
  // One step now, one more at the end of the frame, then done.
  Routine Short() {
    ++n;
    co_yield WaitEndOfFrame();
    ++n;
  }
};

void BM_SchedulerEndOfFrame(benchmark::State& state) {
  const int n = int(state.range(0));
  Stage stage(
      [n] {
        for (int i = 0; i < n; ++i) CreateObject("ticker")->Add<Ticker>();
      },
      false);
  stage.Frames(2);  // OnStart has run, every routine waits for the end of the frame
  Scheduler& scheduler = stage.world().scheduler();
  if (scheduler.DriverCount() != size_t(n)) {
    state.SkipWithError("routines did not start");
    return;
  }
  uint64_t heapBefore = HeapAllocations();
  size_t liveBefore = RoutinePool::LiveBlocks();
  for (auto _ : state) scheduler.RunEndOfFrame();
  uint64_t heap = HeapAllocations() - heapBefore;  // before the counter map allocates
  state.counters["ops"] = n;
  state.counters["heap_allocs"] = double(heap);
  state.counters["pool_blocks_delta"] = double(RoutinePool::LiveBlocks()) - double(liveBefore);
}
BENCHMARK(BM_SchedulerEndOfFrame)->Arg(1)->Arg(300);

// For context: the engine's own dispatch of a virtual hook (World::RunFrame: a walk of the list
// of started, active components, then OnFrame) for the same objects.
class FrameCounter : public Component {
 public:
  GELMO_COMPONENT(FrameCounter)
  long n = 0;
  void OnFrame() override { ++n; }
};

void BM_WorldFrame(benchmark::State& state) {
  const int n = int(state.range(0));
  Stage stage(
      [n] {
        for (int i = 0; i < n; ++i) CreateObject("counter")->Add<FrameCounter>();
      },
      false);
  stage.Frames(1);
  World& world = stage.world();
  for (auto _ : state) world.RunFrame();
  state.counters["ops"] = n;
}
BENCHMARK(BM_WorldFrame)->Arg(300);

// A fresh routine object per iteration: built (frame from the pool), started (first step),
// resumed to its end by the end-of-frame pass, released (frame back to the pool).
void BM_RoutineRestart(benchmark::State& state) {
  Ticker* ticker = nullptr;
  Stage stage([&ticker] { ticker = CreateObject("ticker")->Add<Ticker>(); }, false);
  stage.Frames(1);
  ticker->StopAllRoutines();
  Scheduler& scheduler = stage.world().scheduler();
  {
    // Warm the pool's size class once.
    Routine r = ticker->Short();
    ticker->StartRoutine(r);
    scheduler.RunEndOfFrame();
  }
  uint64_t heapBefore = HeapAllocations();
  size_t liveBefore = RoutinePool::LiveBlocks();
  for (auto _ : state) {
    Routine r = ticker->Short();
    ticker->StartRoutine(r);
    scheduler.RunEndOfFrame();
  }
  uint64_t heap = HeapAllocations() - heapBefore;  // before the counter map allocates
  if (scheduler.DriverCount() != 0) state.SkipWithError("a short routine did not finish");
  state.counters["ops"] = 1;
  state.counters["heap_allocs"] = double(heap);
  state.counters["pool_blocks_delta"] = double(RoutinePool::LiveBlocks()) - double(liveBefore);
}
BENCHMARK(BM_RoutineRestart);

// ---- summary ----------------------------------------------------------------------------------
// Prints the usual console table and keeps the best time per object of every run.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal, like the library's own default reporter.
  SummaryReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      auto ops = run.counters.find("ops");
      double perOp = run.GetAdjustedRealTime() * NanosPer(run.time_unit);
      if (ops != run.counters.end() && ops->second.value > 0) perOp /= ops->second.value;
      auto [it, inserted] = _perOp.emplace(run.benchmark_name(), perOp);
      if (!inserted && perOp < it->second) it->second = perOp;
    }
  }

  // Returns false when a measured ratio is over the budget.
  bool PrintSummary() const {
    std::printf("\nper object (ns):\n");
    for (const auto& [name, ns] : _perOp) std::printf("  %-32s %8.2f\n", name.c_str(), ns);
    bool ok = true;
    for (const char* n : {"1", "300"}) {
      const double* call = Find(std::string("BM_VirtualCall/") + n);
      if (!call) continue;
      if (const double* raw = Find(std::string("BM_RawResume/") + n))
        std::printf("raw resume / virtual call, %s object(s): %.2f\n", n, *raw / *call);
      if (const double* engine = Find(std::string("BM_SchedulerEndOfFrame/") + n)) {
        double ratio = *engine / *call;
        bool within = ratio <= kBudget;
        ok = ok && within;
        std::printf("end-of-frame resume / virtual call, %s object(s): %.2f (budget %.1f: %s)\n", n, ratio,
                    kBudget, within ? "within" : "OVER BUDGET");
        if (const double* update = Find(std::string("BM_WorldFrame/") + n))
          std::printf("end-of-frame resume / engine OnFrame dispatch, %s object(s): %.2f\n", n,
                      *engine / *update);
      }
    }
    return ok;
  }

 private:
  static double NanosPer(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1;
  }
  const double* Find(const std::string& name) const {
    auto it = _perOp.find(name);
    return it == _perOp.end() ? nullptr : &it->second;
  }
  std::map<std::string, double> _perOp;
};

}  // namespace

int main(int argc, char** argv) {
  // The ratios compare nanoseconds measured one after the other, so by default every
  // benchmark runs seven times, interleaved at random, and the summary keeps each one's best:
  // a burst of load on the machine then skews neither side. Flags given on the command line
  // come later and win.
  std::vector<char*> args(argv, argv + argc);
  static char repetitions[] = "--benchmark_repetitions=7";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, {repetitions, interleave});
  argc = int(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintSummary();
  return 0;
}
