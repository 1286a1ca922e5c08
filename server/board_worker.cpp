/*
 * Takes queued runs one at a time, replays them and stores the verdict. RunWorker loops over
 * VerifyOne on one connection, sleeps when the queue is empty and also clears old rate-limit
 * counts.
 */
#include "board_worker.hpp"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tokens.hpp"

namespace gelmo::board {
namespace {}  // namespace

StepResult VerifyOne(BoardStore& store, Verifier& verifier, int64_t owner, const WorkerOptions& options) {
  const auto clock = options.clock ? options.clock : SystemNowMs;
  const auto run = store.ClaimRun(owner, clock(), options.leaseMs, options.maxAttempts);
  if (!run) return StepResult::Idle;
  RunVerdict verdict;
  verdict.run = run->id;
  verdict.owner = owner;
  const ReadOutcome read = verifier.Read(run->replay);
  std::optional<std::string> refusal;
  if (!read.ok) {
    refusal = "not a replay: " + read.reason;
  } else {
    // The rules again: the server that queued the run may have run another version.
    refusal = CheckArrival(read.facts, verifier, options.limits, UtcDay(clock()));
  }
  if (refusal) {
    verdict.reason = *refusal;
  } else {
    // Simulate is reached only by replays that passed the reading and the rules.
    const Judgement j = Judge(read.facts, verifier.Simulate(run->replay));
    verdict.accepted = j.accepted;
    verdict.score = j.score;
    verdict.coins = j.coins;
    verdict.reason = j.reason;
  }
  // Read again, since the simulation may have taken a while.
  verdict.now = clock();
  if (!store.FinishRun(verdict)) return StepResult::LostLease;
  return verdict.accepted ? StepResult::Accepted : StepResult::Rejected;
}

void RunWorker(const std::function<std::unique_ptr<BoardStore>()>& open, Verifier& verifier,
               const WorkerOptions& options, const std::atomic<bool>& stop) {
  // One id for the worker's lifetime; FinishRun matches it against the lease.
  const int64_t owner = RandomId();
  std::unique_ptr<BoardStore> store;
  int64_t lastSweep = 0;
  while (!stop.load()) {
    try {
      if (!store) store = open();
      const int64_t now = options.clock ? options.clock() : SystemNowMs();
      // lastSweep starts at 0, so with a real clock the first pass sweeps, then about once a
      // minute.
      if (now - lastSweep > 60000) {
        // For now = 300500 this gives 300000 - 120000 = 180000, so the current window and the two
        // before it stay.
        store->DropWindowsBefore(now / 60000 * 60000 - 120000);  // old rate-limit counts
        lastSweep = now;
      }
      if (VerifyOne(*store, verifier, owner, options) == StepResult::Idle) {
        std::this_thread::sleep_for(std::chrono::milliseconds(options.idleSleepMs));
      }
    } catch (const std::exception& e) {
      const std::string what = e.what();  // its first line: context lines may quote parameters
      std::fprintf(stderr, "gelmo-board worker: %s; retrying\n", what.substr(0, what.find('\n')).c_str());
      // Dropping the store makes the next pass open a new one.
      store.reset();
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  }
}

}  // namespace gelmo::board
