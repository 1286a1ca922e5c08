/*
 * Starts a writer process with its stdout on a pipe, kills it at a moment that depends on the
 * mode, reads what is left in the pipe and then checks copies of the save. The value found on disk
 * stays in _counter as the lowest value the next round accepts, so the rounds of one harness run
 * in turn on one folder. Problems travel back as text, and an empty string means the step or the
 * round passed.
 */
#include "store_crash_harness.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "child_launcher.hpp"
#include "platform/log.hpp"
#include "platform/store/sqlite_store.hpp"

extern char** environ;

namespace gelmo {
namespace fs = std::filesystem;

namespace {

// The records the writer sent, read until the pipe closes or `untilOpened` sees the marker.
struct Reports {
  bool opened = false;
  int64_t highest = 0;
  int64_t count = 0;
  // Bytes of a record that a read cut short: after 20 bytes, two records are used and 4 bytes wait
  // here for the rest.
  std::string carry;

  // Returns false on end of file.
  bool ReadSome(int fd) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    carry.append(buffer, static_cast<size_t>(n));
    size_t used = 0;
    for (; used + 8 <= carry.size(); used += 8) {
      int64_t value;
      std::memcpy(&value, carry.data() + used, 8);
      if (value == -1) {
        opened = true;
      } else {
        highest = std::max(highest, value);
        ++count;
      }
    }
    carry.erase(0, used);
    return true;
  }
};

// Returns "ok" or the first problem. Opening without the create flag makes a missing file an error
// instead of a new empty database, and write access lets SQLite recover the copied -wal.
std::string QuickCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    verdict = std::string("cannot open: ") + sqlite3_errmsg(db);
  } else {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    } else {
      verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return verdict;
}

// Old copies go first: a -wal left from the last round must not be paired with the new database
// file. The -shm is removed but not copied, as SQLite rebuilds it from the -wal.
std::string CopySet(const std::string& from, const std::string& to) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(to + suffix, ec);
  for (const char* suffix : {"", "-wal"}) {
    if (!fs::exists(from + suffix)) continue;
    fs::copy_file(from + suffix, to + suffix, fs::copy_options::overwrite_existing, ec);
    if (ec) return "cannot copy " + from + suffix + ": " + ec.message();
  }
  return {};
}

}  // namespace

// Leaves the flush to the caller, so that all four writes go out together. Counter 130 goes to
// slot_2, which held 66 before.
void CrashHarness::WriteRound(IStore& store, int32_t counter) {
  store.SetInt(kCounterKey, counter);
  store.SetInt("slot_" + std::to_string(counter % kSlots), counter);
  store.SetFloat("half", static_cast<float>(counter) * 0.5f);
  store.SetInt(OddKey(), counter);
}

void CrashHarness::WritePurchase(IStore& store, int32_t counter) {
  store.SetInt("money", kPurchaseStart - kPrice * counter);
  store.SetInt(kCounterKey, counter);
  store.SetInt("slot_" + std::to_string(counter % kSlots), counter);
}

const char* CrashHarness::ModeName(Mode mode) {
  switch (mode) {
    case Mode::Counter: return "counter";
    case Mode::Purchase: return "purchase";
    case Mode::RunOver: return "run";
  }
  return "counter";
}

// The key holds a zero byte in the middle, so its length is given: built from the pointer alone,
// the string would end there. The 1 taken off is the literal's own terminator.
std::string CrashHarness::OddKey() {
  static constexpr char kKey[] = "it's \"odd\"\n\0 \xc3\xbc;--";
  return std::string(kKey, sizeof kKey - 1);
}

CrashHarness::CrashHarness(std::string writerPath, std::string folder, uint32_t seed, Mode mode)
    : _writer(std::move(writerPath)),
      _mode(mode),
      _folder(std::move(folder)),
      _save(_folder + "/save.db"),
      _rng(seed) {}

std::string CrashHarness::RunRound() {
  int fds[2];
  // Close-on-exec keeps the writer from inheriting the read end; the copy made as its stdout does
  // not carry the flag.
  if (::pipe2(fds, O_CLOEXEC) != 0) return "cannot make a pipe";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::string save = _save;
  std::string mode = ModeName(_mode);
  std::string seed = std::to_string(_rng());
  std::vector<std::string> words = ChildLauncherWords();
  words.insert(words.end(), {_writer, save, mode, seed});
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // Our write end has to close too, or the reads would never see end of file after the writer
  // dies.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    return "cannot start " + _writer;
  }

  Reports reports;
  // A quarter of the kills land while the writer starts and recovers the file; the rest
  // while it is flushing.
  const bool early = _mode != Mode::RunOver && std::uniform_int_distribution<int>(0, 3)(_rng) == 0;
  // A failure does not return at once: the kill, the wait and the draining still run, so no child
  // or descriptor is left over.
  std::string failure;
  if (_mode == Mode::RunOver) {
    // Wait for a run to end (the writer reports the coins the popup shows), then kill while
    // the popup is still up. Under an emulator a run takes far longer (the writer draws the
    // art at each start, about twenty times slower there, more on a busy machine).
    const int waitSeconds = ChildLauncherWords().empty() ? 60 : 300;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    while (reports.count == 0 && failure.empty()) {
      pollfd p{fds[0], POLLIN, 0};
      // The time left is worked out anew on each pass, so records that arrive do not extend the
      // wait. It must be above 0, since poll waits forever on a negative timeout.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
              .count();
      if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) failure = "no run ended in time";
      else if (!reports.ReadSome(fds[0])) failure = "the game stopped before a run ended";
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1000)(_rng)));
  } else if (early) {
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(_rng)));
  } else {
    // Wait for the first flush to return, so the kill lands among flushes however slow the
    // machine is (the early kills cover opening).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((!reports.opened || reports.count == 0) && failure.empty()) {
      pollfd p{fds[0], POLLIN, 0};
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
              .count();
      if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
        failure = "the writer did not open the store and flush";
      else if (!reports.ReadSome(fds[0])) failure = "the writer stopped before its first flush";
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 5000)(_rng)));
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Records sent before the kill can still be in the pipe. Without them the base in Check could be
  // too low and a good save would fail.
  while (reports.ReadSome(fds[0])) {
  }
  ::close(fds[0]);
  ++_kills;
  if (!reports.opened) ++_killsBeforeOpen;
  if (!failure.empty()) return failure;
  if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
    return "the writer ended by itself (status " + std::to_string(status) + "), so a flush failed";
  _confirmed += reports.count;
  return Check(reports.highest);
}

std::string CrashHarness::Check(int64_t highestReported) {
  for (const auto& entry : fs::directory_iterator(_folder))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
      return "the save was set aside: " + entry.path().string();

  if (_mode == Mode::RunOver) return CheckCoins(highestReported);
  // With no report in this round the last round's counter stands. If the base is 41, the disk may
  // hold 41 or 42, as flush 42 may have committed before its report was sent.
  const int64_t base = std::max(_counter, highestReported);
  if (!fs::exists(_save)) {
    // Killed before the first start created the file; fine while nothing was flushed.
    if (base == 0) return {};
    return "the save file is gone";
  }
  // Two copies, because opening one may recover and change it; the store then meets the files as
  // the kill left them.
  const std::string raw = _folder + "/check-raw.db";
  const std::string opened = _folder + "/check-store.db";
  for (const std::string& copy : {raw, opened}) {
    std::string error = CopySet(_save, copy);
    if (!error.empty()) return error;
  }
  const std::string verdict = QuickCheck(raw);
  if (verdict != "ok") return "quick_check after a kill: " + verdict;

  Log::Clear();
  SqliteStore store(opened);
  if (Log::Contains("store:")) return "opening the crashed save logged: " + Log::Lines().front();
  const int64_t counter = store.GetInt(kCounterKey, 0);
  if (counter != base && counter != base + 1)
    return "counter is " + std::to_string(counter) + " but the last durable flush wrote " +
           std::to_string(base);
  for (int slot = 0; slot < kSlots; ++slot) {
    // The newest value up to counter that falls on this slot. Counter 130 and slot 5: 125 % 64 is
    // 61, so 69. Counter 3 and slot 5: -2 % 64 is -2, which adding kSlots turns into 62, so -59:
    // the slot was never written and its key must be absent.
    const int64_t expected = counter - (((counter - slot) % kSlots) + kSlots) % kSlots;
    const std::string key = "slot_" + std::to_string(slot);
    if (expected < 1 ? store.HasKey(key) : store.GetInt(key, -1) != expected)
      return key + " does not match counter " + std::to_string(counter) + " (a flush was applied in part)";
  }
  if (_mode == Mode::Purchase) {
    // With no purchase flushed there is no "money" key, so 0 is expected rather than the starting
    // sum. After 3 purchases it is 1999999979.
    const int32_t expected = counter > 0 ? kPurchaseStart - kPrice * static_cast<int32_t>(counter) : 0;
    if (store.GetInt("money", 0) != expected)
      return "coins " + std::to_string(store.GetInt("money", 0)) + " do not match " +
             std::to_string(counter) + " purchases (a purchase was applied in part)";
  } else if (counter > 0 && (store.GetFloat("half", -1.0f) != static_cast<float>(counter) * 0.5f ||
                             store.GetInt(OddKey(), -1) != counter)) {
    return "the float or the odd key does not match counter " + std::to_string(counter);
  }
  _counter = counter;
  return {};
}

// Coins have a lower bound only, since a run may be paid and saved before its report is sent. With
// 150 shown, 150 or 170 passes and 149 fails.
std::string CrashHarness::CheckCoins(int64_t highestShown) {
  if (!fs::exists(_save)) return "the save file is gone";
  const std::string opened = _folder + "/check-store.db";
  std::string error = CopySet(_save, opened);
  if (!error.empty()) return error;
  Log::Clear();
  SqliteStore store(opened);
  if (Log::Contains("store:")) return "opening the crashed save logged: " + Log::Lines().front();
  const int64_t coins = store.GetInt("money", 0);
  const int64_t shown = std::max(_counter, highestShown);
  if (coins < shown)
    return "the popup showed " + std::to_string(shown) + " coins but the save holds " + std::to_string(coins);
  // Keeps what the disk holds, not what was shown, so coins found once may not be lost in a later
  // round.
  _counter = coins;
  return {};
}

}  // namespace gelmo
