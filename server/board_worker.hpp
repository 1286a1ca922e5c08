// The verification loop of `gelmo-board worker`: claim a pending run under a lease, play it
// again, record the verdict. A worker that dies mid-run leaves its lease to run out; the run
// then goes to the next worker, and after maxAttempts leases it is rejected, so a replay
// that kills the verifier cannot stall the queue.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "board_store.hpp"
#include "run_rules.hpp"
#include "verifier.hpp"

namespace gelmo::board {

struct WorkerOptions {
  int64_t leaseMs = 30000;
  int maxAttempts = 5;
  int idleSleepMs = 50;  // between looks at an empty queue
  RunLimits limits;
  std::function<int64_t()> clock;  // unix milliseconds; the system clock when empty
};

enum class StepResult { Idle, Accepted, Rejected, LostLease };

// One claim, verification and verdict.
StepResult VerifyOne(BoardStore& store, Verifier& verifier, int64_t owner, const WorkerOptions& options);

// Verifies until stop is set; store failures are logged and retried on a fresh connection.
void RunWorker(const std::function<std::unique_ptr<BoardStore>()>& open, Verifier& verifier,
               const WorkerOptions& options, const std::atomic<bool>& stop);

}  // namespace gelmo::board
