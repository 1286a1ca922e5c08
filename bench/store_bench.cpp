// Saved-data store speed: reads served from memory (the game reads a few keys every
// frame), writes, durable flushes, the commit done at scene loads, and the SIGKILL crash
// loop run 1,000 times (each kill is checked as in the crash test).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/log.hpp"
#include "platform/store/sqlite_store.hpp"
#include "store_crash_harness.hpp"

namespace {
namespace fs = std::filesystem;
using gelmo::SqliteStore;

// The game's 26 keys.
std::array<std::string, 26> Keys() {
  std::array<std::string, 26> keys{
      "money",         "best",        "skin",        "bonus_1", "bonus_2",          "bonus_3",
      "Mode",          "MusicVolume", "SoundVolume", "Vibrate", "completeTutorial", "completeBossTutorial",
      "countStartGame"};
  // The list above fills slots 0 to 12; this loop fills the rest, from skin_0 in slot 13 to
  // skin_12 in slot 25. The array's size is fixed, so a new key means changing it, and a new name
  // in the list also shifts the 13 here.
  for (int i = 0; i <= 12; ++i) keys[13 + i] = "skin_" + std::to_string(i);
  return keys;
}

// Owns a scratch directory for as long as the object lives. Declare it before the store or harness
// that uses it: locals are destroyed in reverse order, so the database is closed before its
// directory goes.
class Folder {
 public:
  explicit Folder(const std::string& name)
      : _path(fs::path(GELMO_BINARY_DIR) / "bench_store_files" / (name + "-" + std::to_string(::getpid()))) {
    // Process ids get reused, so a killed earlier run may have left a directory of this very name;
    // clearing it makes the database start empty.
    fs::remove_all(_path);
    fs::create_directories(_path);
  }
  ~Folder() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  std::string File(const std::string& name) const { return (_path / name).string(); }
  std::string Path() const { return _path.string(); }

 private:
  fs::path _path;
};

// Gives every key a value of the kind its name calls for, then flushes, so the timed loops start
// from a filled store.
void FillKeys(SqliteStore& store) {
  for (const std::string& key : Keys()) {
    if (key.ends_with("Volume")) store.SetFloat(key, 0.5f);
    else store.SetInt(key, 1);
  }
  store.Flush();
}

void BM_ReadInt(benchmark::State& state) {
  Folder folder("read_int");
  SqliteStore store(folder.File("save.db"));
  FillKeys(store);
  const auto keys = Keys();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(keys[i], 0));
    i = (i + 1) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadInt);

void BM_ReadFloat(benchmark::State& state) {
  Folder folder("read_float");
  SqliteStore store(folder.File("save.db"));
  FillKeys(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetFloat("SoundVolume", 0.5f));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadFloat);

// A write to memory, marked pending; nothing touches the disk.
void BM_WriteInt(benchmark::State& state) {
  Folder folder("write_int");
  SqliteStore store(folder.File("save.db"));
  FillKeys(store);
  int32_t value = 0;
  // The value goes up each time, so no iteration repeats the write before it.
  for (auto _ : state) store.SetInt("money", ++value);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteInt);

// One write made durable: a WAL commit with fsync.
void BM_WriteAndFlush(benchmark::State& state) {
  Folder folder("flush");
  SqliteStore store(folder.File("save.db"));
  FillKeys(store);
  int32_t value = 0;
  for (auto _ : state) {
    store.SetInt("countStartGame", ++value);
    if (!store.Flush()) state.SkipWithError("flush failed");
  }
  state.SetItemsProcessed(state.iterations());
}
// Waiting for the disk uses hardly any CPU time, so the wall clock is what counts here.
BENCHMARK(BM_WriteAndFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What a scene load costs when every key changed since the last commit.
void BM_CommitAllKeys(benchmark::State& state) {
  Folder folder("commit_all");
  SqliteStore store(folder.File("save.db"));
  const auto keys = Keys();
  int32_t value = 0;
  for (auto _ : state) {
    ++value;
    for (const std::string& key : keys) store.SetInt(key, value);
    if (!store.CommitPending()) state.SkipWithError("commit failed");
  }
  // Counts keys, not commits: 10 iterations report 260 items.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_CommitAllKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CrashKillLoop(benchmark::State& state) {
  constexpr int kKills = 1000;
  gelmo::Log::SetEcho(false);
  for (auto _ : state) {
    Folder folder("kill_loop");
    gelmo::CrashHarness harness(GELMO_STORE_CRASH_WRITER, folder.Path(), 20240611u);
    for (int i = 0; i < kKills; ++i) {
      const std::string failure = harness.RunRound();
      if (!failure.empty()) {
        state.SkipWithError(("kill " + std::to_string(i + 1) + ": " + failure).c_str());
        // Leaves only the kill loop, so the counters below still get the harness's figures up to
        // the failed round.
        break;
      }
    }
    state.counters["kills"] = harness.Kills();
    state.counters["kills_before_open"] = harness.KillsBeforeOpen();
    state.counters["flushes_confirmed"] = static_cast<double>(harness.Confirmed());
    state.counters["final_counter"] = static_cast<double>(harness.Counter());
  }
  gelmo::Log::SetEcho(true);
}
// One iteration is already the whole loop of 1,000 kills, so the library must not choose its own
// count.
BENCHMARK(BM_CrashKillLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
