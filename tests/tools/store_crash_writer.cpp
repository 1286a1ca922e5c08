// Child process for the crash tests: writes and flushes in a loop until it is killed, and
// after each flush that returned reports the value it made durable on stdout. Each round
// writes the counter, one of 64 slots, a float and a key with awkward bytes, all in one
// flush, so the parent can tell both lost writes and half-applied flushes.
//
// Records on stdout are 8-byte integers: -1 once the store is open, then each counter
// value whose flush returned. Writes of 8 bytes to a pipe are atomic.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/store/sqlite_store.hpp"
#include "store_crash_harness.hpp"

namespace {
bool Report(int64_t value) {
  return ::write(STDOUT_FILENO, &value, sizeof value) == sizeof value;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SAVE_PATH [counter|purchase]\n", argv[0]);
    return 64;
  }
  const bool purchases = argc >= 3 && std::string(argv[2]) == "purchase";
  // Never outlive the test that started us.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  gelmo::SqliteStore store(argv[1]);
  if (!Report(-1)) return 1;
  int32_t counter = store.GetInt(gelmo::CrashHarness::kCounterKey, 0);
  for (;;) {
    ++counter;
    if (purchases) gelmo::CrashHarness::WritePurchase(store, counter);
    else gelmo::CrashHarness::WriteRound(store, counter);
    if (!store.Flush()) return 2;
    if (!Report(counter)) return 1;
  }
}
