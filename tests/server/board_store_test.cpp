// The store's contract, on SQLite and on PostgreSQL: claims under leases, verdicts recorded
// once, boards ordered, a player's standing, the rate-limit counts.
#include <set>

#include "board_fixture.hpp"

namespace gelmo::board::testing {
namespace {

// Time is a plain argument to the store's calls, so these tests let leases run out by passing a
// later number and never sleep. The store is declared after the database, so it is closed before
// the database goes.
class BoardStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    GELMO_NEED_STORE(GetParam());
    db = std::make_unique<TestDatabase>(GetParam());
    store = OpenStore(db->Url());
  }
  // The name also serves as the secret that is hashed, so different names give players different
  // secrets.
  int64_t Player(const std::string& name) {
    const int64_t id = store->CreatePlayer(SecretHash(name), 1);
    store->SetName(id, name);
    return id;
  }
  // No reject reason is set, so the run waits to be claimed. The three replay bytes are only
  // stored and handed back; no verifier reads them here.
  int64_t Queue(int64_t player, const std::string& board = "default", const std::string& day = "2026-01-01") {
    NewRun r;
    r.player = player;
    r.board = board;
    r.day = day;
    r.replay = {1, 2, 3};
    r.now = 10;
    return store->AddRun(r);
  }
  // The caller does not pick the run: this claims the oldest one waiting, so scores go to runs in
  // the order of the Queue calls. The claim lasts 1000 from now with at most 3 attempts, and the
  // verdict carries the same now, well inside the lease. Returns false when nothing can be
  // claimed.
  bool Accept(int64_t owner, int64_t score, int64_t now = 100) {
    const auto run = store->ClaimRun(owner, now, 1000, 3);
    if (!run) return false;
    RunVerdict v{run->id, owner, true, score, 0, "", now};
    return store->FinishRun(v);
  }

  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<BoardStore> store;
};

TEST_P(BoardStoreTest, OpeningAgainKeepsTheDataAndAppliesNoMigrationTwice) {
  const int64_t p = Player("keeps");
  Queue(p);
  // Closes the first connection before the second is opened, so what is read afterwards comes from
  // the database itself.
  store.reset();
  store = OpenStore(db->Url());
  ASSERT_TRUE(store->Player(p));
  EXPECT_EQ(store->Player(p)->name, "keeps");
  EXPECT_EQ(store->PendingCount(), 1);
}

TEST_P(BoardStoreTest, AClaimedRunIsNotClaimedAgainUntilItsLeaseRunsOut) {
  const int64_t p = Player("lease");
  const int64_t run = Queue(p);
  const auto first = store->ClaimRun(11, 100, 1000, 3);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->id, run);
  EXPECT_EQ(first->replay, (Bytes{1, 2, 3}));
  // Claimed at 100 for 1000, the run is held until 1100: a claim at 1099 gets nothing and one at
  // 1101 gets the run.
  EXPECT_FALSE(store->ClaimRun(12, 1099, 1000, 3)) << "the lease still holds";
  const auto second = store->ClaimRun(12, 1101, 1000, 3);
  ASSERT_TRUE(second) << "a dead worker's run goes back to the queue";
  EXPECT_EQ(second->attempts, 2);
  // The first worker comes back late: its verdict no longer counts.
  EXPECT_FALSE(store->FinishRun(RunVerdict{run, 11, true, 500, 0, "", 1200}));
  // Worker 12 holds the run from 1101 to 2101, so its verdict at 1200 counts. The score checked
  // below is its 40, not the 500 the first worker sent.
  EXPECT_TRUE(store->FinishRun(RunVerdict{run, 12, true, 40, 0, "", 1200}));
  EXPECT_FALSE(store->FinishRun(RunVerdict{run, 12, true, 40, 0, "", 1201})) << "a verdict is recorded once";
  EXPECT_EQ(store->Run(run)->state, "accepted");
  EXPECT_EQ(*store->Run(run)->score, 40);
  EXPECT_EQ(store->Player(p)->runsAccepted, 1);
  ASSERT_EQ(store->Top("default", "", 10).size(), 1u);
  EXPECT_EQ(store->Top("default", "", 10)[0].score, 40);
}

TEST_P(BoardStoreTest, ARunWhoseVerifierDiesEveryTimeIsRejectedAfterTheLastAttempt) {
  const int64_t run = Queue(Player("poison"));
  int64_t now = 100;
  // Claims come at 100, 2100 and 4100, each after the lease before it ended (1100, 3100), and no
  // verdict is ever filed. The fourth, at 6100, finds all three attempts spent: it hands out
  // nothing and the run ends up rejected.
  for (int i = 0; i < 3; ++i, now += 2000) ASSERT_TRUE(store->ClaimRun(20 + i, now, 1000, 3));
  EXPECT_FALSE(store->ClaimRun(30, now, 1000, 3));
  EXPECT_EQ(store->Run(run)->state, "rejected");
  EXPECT_EQ(store->PendingCount(), 0);
}

TEST_P(BoardStoreTest, RunsAreClaimedOldestFirstAndEachOnce) {
  const int64_t p = Player("order");
  std::vector<int64_t> queued;
  for (int i = 0; i < 5; ++i) queued.push_back(Queue(p));
  // The runs were all queued with the same time, 10, so time alone cannot give their order. The
  // lease of 100000 keeps claimed runs from coming back while now stays at 100, and the loop ends
  // when a claim comes back empty.
  std::vector<int64_t> claimed;
  while (auto r = store->ClaimRun(1, 100, 100000, 3)) claimed.push_back(r->id);
  EXPECT_EQ(claimed, queued);
}

TEST_P(BoardStoreTest, ABoardHoldsEachPlayersBestAndOrdersTiesByTheEarlierRun) {
  const int64_t a = Player("a"), b = Player("b"), c = Player("c");
  // This order decides which player each Accept below scores for, since runs are claimed oldest
  // first.
  for (int64_t who : {a, b, a, c, a}) Queue(who);
  ASSERT_TRUE(Accept(1, 300));  // a
  ASSERT_TRUE(Accept(1, 500));  // b
  ASSERT_TRUE(Accept(1, 900));  // a, better
  ASSERT_TRUE(Accept(1, 500));  // c, ties b later
  ASSERT_TRUE(Accept(1, 100));  // a, worse: the best stays
  for (const char* day : {"", "2026-01-01"}) {
    const auto top = store->Top("default", day, 10);
    ASSERT_EQ(top.size(), 3u) << day;
    EXPECT_EQ(top[0].player, a);
    EXPECT_EQ(top[0].score, 900);
    EXPECT_EQ(top[1].player, b);
    EXPECT_EQ(top[2].player, c);
    EXPECT_EQ(top[2].rank, 3);
    EXPECT_EQ(top[1].name, "b");
  }
  // Ties: c is behind b, both in its rank and in the neighbours on either side.
  const auto ofC = store->StandingOf("default", "", c, 2);
  EXPECT_EQ(ofC->you.rank, 3);
  // Neighbours are listed nearest first: b with rank 2, then a with rank 1.
  ASSERT_EQ(ofC->above.size(), 2u);
  EXPECT_EQ(ofC->above[0].player, b);
  EXPECT_EQ(ofC->above[1].player, a);
  const auto ofB = store->StandingOf("default", "", b, 2);
  EXPECT_EQ(ofB->you.rank, 2);
  ASSERT_EQ(ofB->below.size(), 1u);
  EXPECT_EQ(ofB->below[0].player, c);
  EXPECT_EQ(store->Top("default", "2026-01-02", 10).size(), 0u);
  EXPECT_EQ(store->Top("random", "", 10).size(), 0u);
  EXPECT_EQ(store->Top("default", "", 2).size(), 2u);
  // Counts each accepted run (300, 900 and 100), not only the best one the board shows.
  EXPECT_EQ(store->Player(a)->runsAccepted, 3);
}

TEST_P(BoardStoreTest, ADailyRunEntersOnlyItsDatesBoard) {
  const int64_t p = Player("daily");
  Queue(p, "daily", "2026-01-03");
  ASSERT_TRUE(Accept(1, 77));
  EXPECT_EQ(store->Top("daily", "2026-01-03", 10).size(), 1u);
  EXPECT_EQ(store->Top("daily", "", 10).size(), 0u);
  EXPECT_EQ(store->Top("default", "", 10).size(), 0u);
}

TEST_P(BoardStoreTest, AStandingGivesTheRankAndTheNearestNeighbours) {
  std::vector<int64_t> players;
  for (int i = 0; i < 9; ++i) {
    players.push_back(Player(std::string(1, static_cast<char>('a' + i))));
    Queue(players.back());
  }
  // Scores run from 1000 down to 200 in steps of 100, so players[4] has 600 and rank 5. Two
  // neighbours each way are ranks 4 and 3 above, 6 and 7 below.
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(Accept(1, 1000 - 100 * i));  // p0 best, p8 last
  const auto mid = store->StandingOf("default", "", players[4], 2);
  ASSERT_TRUE(mid);
  EXPECT_EQ(mid->you.rank, 5);
  EXPECT_EQ(mid->you.score, 600);
  ASSERT_EQ(mid->above.size(), 2u);
  EXPECT_EQ(mid->above[0].player, players[3]);
  EXPECT_EQ(mid->above[0].rank, 4);
  EXPECT_EQ(mid->above[1].player, players[2]);
  ASSERT_EQ(mid->below.size(), 2u);
  EXPECT_EQ(mid->below[0].player, players[5]);
  EXPECT_EQ(mid->below[1].rank, 7);
  const auto first = store->StandingOf("default", "", players[0], 3);
  EXPECT_EQ(first->you.rank, 1);
  // The leader has nobody above, which gives an empty list, not a failure. A player with no run on
  // a board has no standing there at all.
  EXPECT_TRUE(first->above.empty());
  EXPECT_EQ(first->below.size(), 3u);
  EXPECT_FALSE(store->StandingOf("daily", "2026-01-01", players[0], 2));
}

// Hit returns the count with this hit included, kept apart by bucket name and by window start.
// Without the drop, the last hit on window 0 would return 3.
TEST_P(BoardStoreTest, RateCountsArePerBucketAndWindow) {
  EXPECT_EQ(store->Hit("a:1", 0), 1);
  EXPECT_EQ(store->Hit("a:1", 0), 2);
  EXPECT_EQ(store->Hit("a:2", 0), 1);
  EXPECT_EQ(store->Hit("a:1", 60000), 1);
  store->DropWindowsBefore(60000);
  EXPECT_EQ(store->Hit("a:1", 0), 1) << "the old window was dropped";
}

TEST_P(BoardStoreTest, RunsRefusedOnArrivalAreStoredRejectedAndNeverClaimed) {
  NewRun r;
  r.player = Player("refused");
  r.board = "default";
  r.day = "2026-01-01";
  r.now = 5;
  // A reason given on arrival makes AddRun store the run as already rejected, so it never enters
  // the queue.
  r.rejectReason = "why";
  const int64_t id = store->AddRun(r);
  EXPECT_EQ(store->Run(id)->state, "rejected");
  EXPECT_EQ(*store->Run(id)->reason, "why");
  EXPECT_FALSE(store->ClaimRun(1, 10, 1000, 3));
}

TEST_P(BoardStoreTest, TextIsStoredAsDataNeverAsSql) {
  const int64_t p = Player("x");
  // Pasted into a statement, the leading quote would end the literal and the rest would run as
  // SQL. Bound as a value, it comes back unchanged.
  const std::string name = "'); DROP TABLE players; --";
  store->SetName(p, name);
  EXPECT_EQ(store->Player(p)->name, name);
  EXPECT_EQ(store->Top("x' OR '1'='1", "", 10).size(), 0u);
}

// Covers the test below too: googletest pairs tests with values when it starts, not where this
// line stands.
INSTANTIATE_TEST_SUITE_P(Stores, BoardStoreTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         KindName);

// Several connections claiming at once, as worker processes do: every run exactly once.
TEST_P(BoardStoreTest, ConcurrentClaimersTakeEveryRunExactlyOnce) {
  const int64_t p = Player("many");
  constexpr int kRuns = 120;
  for (int i = 0; i < kRuns; ++i) Queue(p);
  std::mutex m;
  // A multiset keeps duplicates, so a run claimed twice shows up in its size. The set built from
  // it below then proves the 120 ids are all different.
  std::multiset<int64_t> seen;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      // Each thread opens its own connection and claims under its own owner number, 100 to 103.
      // Only seen is shared, under the mutex.
      auto mine = OpenStore(db->Url());
      while (auto run = mine->ClaimRun(100 + t, 100, 100000, 3)) {
        EXPECT_TRUE(mine->FinishRun(RunVerdict{run->id, 100 + t, true, run->id, 0, "", 200}));
        std::lock_guard<std::mutex> lock(m);
        seen.insert(run->id);
      }
    });
  }
  // All threads must be done before seen is read, since the checks below take no lock.
  for (auto& t : threads) t.join();
  EXPECT_EQ(seen.size(), static_cast<size_t>(kRuns));
  EXPECT_EQ(std::set<int64_t>(seen.begin(), seen.end()).size(), static_cast<size_t>(kRuns));
  EXPECT_EQ(store->Player(p)->runsAccepted, kRuns);
}

}  // namespace
}  // namespace gelmo::board::testing
