// Runs the crash writer, kills it with SIGKILL at a random moment and checks what it left
// on disk. Shared by the crash test and the crash benchmark.
//
// Three writers: the counter rounds below; purchases (coins go down and an ownership key is
// set in one flush, as the shop does); and the whole game played by the bot, killed while
// the run-over popup shows coins it has just added (run_crash_writer).
//
// The check works on a copy of the files, so the next writer opens the crashed files
// themselves and recovers them. A round passes when the copy passes SQLite's quick_check,
// opens without being set aside, and holds exactly the state of the last flush that was
// reported or of the one after it (the flush the kill may have caught after it committed).
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "platform/store.hpp"

namespace gelmo {

class CrashHarness {
 public:
  enum class Mode { Counter, Purchase, RunOver };
  static constexpr const char* kCounterKey = "counter";
  static constexpr int kSlots = 64;
  static constexpr int32_t kPurchaseStart = 2000000000;
  static constexpr int32_t kPrice = 7;
  // Writes what one round of the writer writes for `counter`.
  static void WriteRound(IStore& store, int32_t counter);
  // One purchase: the price off the coins and the bought slot owned, flushed together.
  static void WritePurchase(IStore& store, int32_t counter);
  static std::string OddKey();
  static const char* ModeName(Mode mode);

  CrashHarness(std::string writerPath, std::string folder, uint32_t seed, Mode mode = Mode::Counter);

  // Starts the writer, kills it and checks the save. Returns an empty string when every
  // check held, else what went wrong.
  std::string RunRound();

  int Kills() const { return _kills; }
  int KillsBeforeOpen() const { return _killsBeforeOpen; }
  int64_t Confirmed() const { return _confirmed; }
  int64_t Counter() const { return _counter; }

 private:
  std::string Check(int64_t highestReported);
  std::string CheckCoins(int64_t highestShown);

  std::string _writer;
  Mode _mode;
  std::string _folder;
  std::string _save;
  std::mt19937 _rng;
  int _kills = 0;
  int _killsBeforeOpen = 0;
  int64_t _confirmed = 0;  // flushes reported as returned, over all rounds
  int64_t _counter = 0;    // the counter (or the coins, for RunOver) found on disk after the last round
};

}  // namespace gelmo
