// The helpers that compose a frame's strips: every piece of a job is done once, by whichever
// thread, before Run returns, job after job (the next job's pieces never mix with the last's).
#include "platform/sdl/strip_workers.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace gelmo {
namespace {

struct Tally {
  std::vector<std::atomic<int>> done;
  explicit Tally(size_t n) : done(n) {}
};

TEST(StripWorkers, EveryPieceOnceJobAfterJob) {
  for (int helpers : {0, 1, 3, 7}) {
    StripWorkers workers(helpers);
    EXPECT_EQ(workers.helpers(), helpers);
    for (size_t count : {size_t(0), size_t(1), size_t(2), size_t(37), size_t(500)}) {
      for (int job = 0; job < 20; ++job) {
        Tally tally(count);  // a new one each job, at whatever address: a late helper would show
        workers.Run(
            count,
            [](void* context, size_t i) {
              auto* t = static_cast<Tally*>(context);
              t->done[i].fetch_add(1);
            },
            &tally);
        for (size_t i = 0; i < count; ++i) ASSERT_EQ(tally.done[i].load(), 1) << helpers << " helpers, piece " << i;
      }
    }
  }
}

TEST(StripWorkers, HelpersForAMachine) {
  EXPECT_EQ(StripWorkers::HelpersFor(0), 0);  // unknown: the caller alone
  EXPECT_EQ(StripWorkers::HelpersFor(1), 0);
  EXPECT_EQ(StripWorkers::HelpersFor(4), 3);
  EXPECT_EQ(StripWorkers::HelpersFor(64), 7);
}

}  // namespace
}  // namespace gelmo
