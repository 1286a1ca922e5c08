// Kills a writer process with SIGKILL at random moments over the same save, and checks after
// every kill that the save is sound and holds every flush that returned: plain rounds of
// writes, purchases (coins and ownership in one flush), and the whole game killed while the
// run-over popup shows the coins the run just added.
#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "store_crash_harness.hpp"
#include "store_test_folder.hpp"

namespace gelmo {
namespace {

TEST(StoreCrash, EveryFlushThatReturnedSurvivesAKillAtAnyMoment) {
  constexpr int kKills = 200;
  store_test::TempFolder folder;
  Log::SetEcho(false);
  CrashHarness harness(GELMO_STORE_CRASH_WRITER, folder.Path(),
                       ::testing::UnitTest::GetInstance()->random_seed());
  for (int i = 0; i < kKills; ++i) {
    const std::string failure = harness.RunRound();
    ASSERT_EQ(failure, "") << "after kill " << (i + 1);
  }
  Log::SetEcho(true);
  EXPECT_EQ(harness.Kills(), kKills);
  // The kills must have caught the writer both while opening and while flushing.
  EXPECT_GT(harness.KillsBeforeOpen(), 0);
  EXPECT_GT(harness.Confirmed(), kKills / 2);
  std::printf("%d kills (%d before the store opened), %lld flushes confirmed, counter %lld\n",
              harness.Kills(), harness.KillsBeforeOpen(), static_cast<long long>(harness.Confirmed()),
              static_cast<long long>(harness.Counter()));
}

TEST(StoreCrash, AKillDuringAPurchaseLeavesItWholeOrNotAtAll) {
  constexpr int kKills = 100;
  store_test::TempFolder folder;
  Log::SetEcho(false);
  CrashHarness harness(GELMO_STORE_CRASH_WRITER, folder.Path(),
                       ::testing::UnitTest::GetInstance()->random_seed(), CrashHarness::Mode::Purchase);
  for (int i = 0; i < kKills; ++i) ASSERT_EQ(harness.RunRound(), "") << "after kill " << (i + 1);
  Log::SetEcho(true);
  EXPECT_GT(harness.Confirmed(), 0) << "purchases completed between the kills";
}

TEST(StoreCrash, AKillAtTheRunOverPopupKeepsTheCoinsItShows) {
  constexpr int kKills = 8;
  store_test::TempFolder folder;
  Log::SetEcho(false);
  CrashHarness harness(GELMO_RUN_CRASH_WRITER, folder.Path(),
                       ::testing::UnitTest::GetInstance()->random_seed(), CrashHarness::Mode::RunOver);
  for (int i = 0; i < kKills; ++i) ASSERT_EQ(harness.RunRound(), "") << "after kill " << (i + 1);
  Log::SetEcho(true);
  EXPECT_GT(harness.Counter(), 0) << "runs ended and added coins";
  std::printf("%d kills at the run-over popup, coins %lld\n", harness.Kills(),
              static_cast<long long>(harness.Counter()));
}

}  // namespace
}  // namespace gelmo
