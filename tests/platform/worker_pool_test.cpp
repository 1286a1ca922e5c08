// The program's helper threads: every piece of a job is done once, by whichever thread, before
// ForEach returns, job after job (the next job's pieces never mix with the last's); posted tasks
// run once, on a helper or, without helpers, on the thread that waits for them; and the helpers
// a process is given follow the cores it may run on, not the machine's.
#include "platform/worker_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace gelmo {
namespace {

struct Tally {
  std::vector<std::atomic<int>> done;
  explicit Tally(size_t n) : done(n) {}
};

void Count(void* context, size_t i) {
  static_cast<Tally*>(context)->done[i].fetch_add(1);
}

TEST(WorkerPool, EveryPieceOnceJobAfterJob) {
  for (int helpers : {0, 1, 3, 7}) {
    WorkerPool pool(helpers);
    EXPECT_EQ(pool.helpers(), helpers);
    for (size_t count : {size_t(0), size_t(1), size_t(2), size_t(37), size_t(500)}) {
      for (int job = 0; job < 20; ++job) {
        Tally tally(count);  // a new one each job, at whatever address: a late helper would show
        pool.ForEach(count, &Count, &tally);
        for (size_t i = 0; i < count; ++i)
          ASSERT_EQ(tally.done[i].load(), 1) << helpers << " helpers, piece " << i;
      }
    }
  }
}

TEST(WorkerPool, HelpersJoinUpToTheCapAsked) {
  WorkerPool pool(7);
  for (int cap : {0, 1, 3}) {
    std::mutex m;
    std::set<std::thread::id> seen;
    auto piece = [&](size_t) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      std::lock_guard<std::mutex> lock(m);
      seen.insert(std::this_thread::get_id());
    };
    pool.ForEach(64, piece, cap);
    EXPECT_LE(seen.size(), size_t(cap + 1)) << "cap " << cap;
    EXPECT_EQ(seen.count(std::this_thread::get_id()), 1u) << "the caller takes part";
  }
}

TEST(WorkerPool, CallersAtOnceEachGetEveryPieceDone) {
  // A second caller (the art drawn on one thread while a frame composes on another) and a job
  // started from inside a task both finish, each piece once.
  WorkerPool pool(3);
  std::vector<std::thread> callers;
  std::atomic<int> wrong{0};
  for (int c = 0; c < 4; ++c)
    callers.emplace_back([&] {
      for (int job = 0; job < 50; ++job) {
        Tally tally(97);
        pool.ForEach(tally.done.size(), &Count, &tally);
        for (auto& d : tally.done) wrong += d.load() != 1;
      }
    });
  struct Nested {
    WorkerPool* pool;
    Tally tally{41};
  } nested{&pool};
  WorkerPool::Group group;
  pool.Post(
      group,
      [](void* c) {
        auto* n = static_cast<Nested*>(c);
        n->pool->ForEach(n->tally.done.size(), &Count, &n->tally);
      },
      &nested);
  for (std::thread& t : callers) t.join();
  pool.Wait(group);
  EXPECT_EQ(wrong.load(), 0);
  for (auto& d : nested.tally.done) EXPECT_EQ(d.load(), 1);
}

TEST(WorkerPool, PostedTasksRunOnceOnAHelperOrOnTheWaiter) {
  for (int helpers : {0, 1, 4}) {
    WorkerPool pool(helpers);
    WorkerPool::Group group;
    Tally tally(20);
    struct Arg {
      Tally* t;
      size_t i;
      std::thread::id ranOn;
    };
    std::vector<Arg> args(20);
    for (size_t i = 0; i < args.size(); ++i) {
      args[i] = {&tally, i, {}};
      pool.Post(
          group,
          [](void* c) {
            auto* a = static_cast<Arg*>(c);
            a->t->done[a->i].fetch_add(1);
            a->ranOn = std::this_thread::get_id();
          },
          &args[i]);
    }
    if (helpers == 0) {
      EXPECT_TRUE(pool.Busy(group)) << "nothing runs a task before it is waited for";
      EXPECT_EQ(tally.done[0].load(), 0);
    }
    pool.Wait(group);
    EXPECT_FALSE(pool.Busy(group));
    for (size_t i = 0; i < args.size(); ++i) {
      EXPECT_EQ(tally.done[i].load(), 1) << helpers << " helpers, task " << i;
      if (helpers == 0) {
        EXPECT_EQ(args[i].ranOn, std::this_thread::get_id());
      }
    }
  }
}

TEST(WorkerPool, DroppedTasksThatNoHelperStartedNeverRun) {
  WorkerPool pool(0);
  WorkerPool::Group keep, drop;
  std::atomic<int> kept{0}, dropped{0};
  auto bump = [](void* c) { static_cast<std::atomic<int>*>(c)->fetch_add(1); };
  for (int i = 0; i < 3; ++i) {
    pool.Post(keep, bump, &kept);
    pool.Post(drop, bump, &dropped);
  }
  pool.Drop(drop);
  EXPECT_FALSE(pool.Busy(drop));
  pool.Wait(keep);
  EXPECT_EQ(kept.load(), 3);
  EXPECT_EQ(dropped.load(), 0);
}

TEST(WorkerPool, HelpersForTheCoresAProcessMayRunOn) {
  // A pool sized for N cores works a job on N threads at once, the caller's among them, up to
  // eight; an unknown count (0) or one core leaves the caller alone. Each piece waits until as
  // many threads as the cores allow have joined (or a few seconds have passed): a pool with fewer
  // helpers shows as fewer threads, and one with more as more once an extra helper joins.
  struct Case {
    int cores, threads;
  };
  for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{4, 4}, Case{64, WorkerPool::kMostHelpers + 1}}) {
    WorkerPool pool(HelpersForCores(c.cores));
    std::mutex m;
    std::condition_variable joined;
    std::set<std::thread::id> seen;
    auto piece = [&](size_t) {
      std::unique_lock<std::mutex> lock(m);
      seen.insert(std::this_thread::get_id());
      joined.notify_all();
      joined.wait_for(lock, std::chrono::seconds(5), [&] { return int(seen.size()) >= c.threads; });
    };
    pool.ForEach(size_t(c.threads) * 4, piece);
    EXPECT_EQ(int(seen.size()), c.threads) << c.cores << " cores";
    EXPECT_EQ(seen.count(std::this_thread::get_id()), 1u) << "the caller takes part";
  }
#if defined(__linux__)
  // As under `taskset`: the machine's core count would still say all of them.
  cpu_set_t was;
  ASSERT_EQ(sched_getaffinity(0, sizeof was, &was), 0);
  std::vector<int> cores;
  for (int c = 0; c < CPU_SETSIZE && cores.size() < 2; ++c)
    if (CPU_ISSET(c, &was)) cores.push_back(c);
  for (size_t n = 1; n <= cores.size(); ++n) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (size_t k = 0; k < n; ++k) CPU_SET(cores[k], &set);
    ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
    EXPECT_EQ(UsableHelpers(), int(n) - 1) << n << " cores";
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof was, &was), 0);
#endif
}

}  // namespace
}  // namespace gelmo
