/*
 * Checks the coin balance and the best score through the raw store keys as well as through
 * Wallet's own getters. Most tests put a known balance in place with Save, make a Wallet call and
 * read back the result. Save flushes and then zeroes the flush count, so the count seen later
 * belongs to the Wallet call alone. When the data is committed matters as much as the sums: a run,
 * a repeated payment and a purchase take one flush each, a fresh install none.
 */
#include "progress/wallet.hpp"

#include <gtest/gtest.h>

#include "platform/store.hpp"
#include "run/run_fixture.hpp"

namespace gelmo::testing {
namespace {

class WalletTest : public ::testing::Test {
 protected:
  void SetUp() override { Store::Install(&store); }
  // The installed store is a member of the fixture and is destroyed with it, so the global pointer
  // is cleared first and cannot dangle into the next test.
  void TearDown() override { Store::Install(nullptr); }
  void Save(int money, int best) {
    store.SetInt("money", money);
    store.SetInt("best", best);
    store.Flush();
    store.flushes = 0;
  }
  CountingStore store;
};

TEST_F(WalletTest, ARunsEndPaysItsScoreRaisesTheBestOnlyUpwardAndIsOnDiskAtOnce) {
  struct Case {
    int money, best, score, moneyAfter, bestAfter;
  };
  // With 10 coins and a best of 50, a score of 40 pays up to 50 coins and leaves the best alone,
  // while 51 pays up to 61 and raises it. The 1000, 7, 7 row is a tie.
  for (Case c : {Case{0, 0, 0, 0, 0}, Case{10, 50, 40, 50, 50}, Case{10, 50, 51, 61, 51},
                 Case{1000, 7, 7, 1007, 7}, Case{5, 0, 120, 125, 120}}) {
    SCOPED_TRACE(::testing::Message() << c.money << " coins, best " << c.best << ", run " << c.score);
    Save(c.money, c.best);
    Wallet::EarnRun(c.score);
    EXPECT_EQ(store.GetInt("money", -1), c.moneyAfter);
    EXPECT_EQ(store.GetInt("best", -1), c.bestAfter);
    EXPECT_EQ(Wallet::Money(), c.moneyAfter);
    EXPECT_EQ(Wallet::Best(), c.bestAfter);
    EXPECT_EQ(store.flushes, 1);
    EXPECT_TRUE(store.unflushed.empty()) << "nothing of the run waits for a later commit";
  }
}

TEST_F(WalletTest, AVideoPaysTheScoreAgainWithoutTouchingTheBest) {
  Save(200, 90);
  Wallet::PayAgain(90);
  EXPECT_EQ(store.GetInt("money", -1), 290);
  EXPECT_EQ(store.GetInt("best", -1), 90);
  EXPECT_EQ(store.flushes, 1);
  EXPECT_TRUE(store.unflushed.empty());
}

TEST_F(WalletTest, APurchaseTakesThePriceAndWritesWhatItBuysInOneFlush) {
  Save(500, 0);
  // Stays -1 if the grant is never called, so the later check for 0 proves both that it ran and
  // that no flush came before it.
  int flushesSeenByGrant = -1;
  Wallet::Spend(300, [&] {
    flushesSeenByGrant = store.flushes;
    EXPECT_EQ(store.GetInt("money", -1), 200) << "the price is gone before the item is written";
    store.SetInt("bonus_3", 1);
  });
  EXPECT_EQ(flushesSeenByGrant, 0) << "coins and item are not committed apart";
  EXPECT_EQ(store.GetInt("money", -1), 200);
  EXPECT_EQ(store.GetInt("bonus_3", -1), 1);
  EXPECT_EQ(store.flushes, 1);
  EXPECT_TRUE(store.unflushed.empty());
}

TEST_F(WalletTest, AFreshInstallGetsZerosWhereKeysAreAbsentAndKeepsWhatIsSaved) {
  Wallet::StartFresh();
  // The fallback of -1 tells a stored zero from an absent key.
  EXPECT_EQ(store.GetInt("money", -1), 0);
  EXPECT_EQ(store.GetInt("best", -1), 0);
  EXPECT_EQ(store.flushes, 0) << "nothing to lose yet: the next scene load commits them";

  Save(77, 33);
  Wallet::StartFresh();
  EXPECT_EQ(store.GetInt("money", -1), 77);
  EXPECT_EQ(store.GetInt("best", -1), 33);
  EXPECT_TRUE(store.unflushed.empty()) << "saved values are not written again";
}

TEST_F(WalletTest, CoinsAndBestStayIntegersUnderTheirSavedNames) {
  Save(10, 0);
  Wallet::EarnRun(15);
  EXPECT_TRUE(store.HasKey("money"));
  EXPECT_TRUE(store.HasKey("best"));
  EXPECT_FLOAT_EQ(store.GetFloat("money", -1.0f), -1.0f) << "an integer key reads as a float's fallback";
  EXPECT_EQ(store.GetInt("money", -1), 25);
  EXPECT_EQ(store.GetInt("best", -1), 15);
}

using WalletDeathTest = WalletTest;

TEST_F(WalletDeathTest, APurchaseMoreThanTheCoinsIsRefusedByItsCallerNeverTakenIntoDebt) {
  Save(100, 0);
  // A death test runs its statement in a child process, so the balance here is still 100
  // afterwards and can be spent in full below. The price of -1 matters because subtracting it
  // would add a coin.
  EXPECT_DEATH(Wallet::Spend(101, [] {}), "a purchase the coins cannot pay");
  EXPECT_DEATH(Wallet::Spend(-1, [] {}), "a purchase the coins cannot pay");
  Wallet::Spend(100, [] {});
  EXPECT_EQ(store.GetInt("money", -1), 0) << "the whole balance may be spent";
}

}  // namespace
}  // namespace gelmo::testing
