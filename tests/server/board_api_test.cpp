// The API over HTTP on both stores, with a stand-in verifier: players and tokens, submission
// and the run's state, boards and standings, and the requests that must be refused.
#include "board_fixture.hpp"

namespace gelmo::board::testing {
namespace {

using nlohmann::json;

// The server only queues a submitted run; its state changes when a case calls Verify, so a case
// can look at a run both before and after the decision. Server and worker read the same clock,
// board->now, which moves only when a case moves it.
class BoardApiTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    // The skip returns from SetUp at once, so no database or server is made, and GoogleTest then
    // leaves out the test body too.
    GELMO_NEED_STORE(GetParam());
    db = std::make_unique<TestDatabase>(GetParam());
    board = std::make_unique<ServedBoard>(db->Url(), verifier, Options());
  }
  // Virtual so that a derived suite can set its own limits. SetUp makes the call after
  // construction is complete, so the override is the one that runs.
  virtual ApiOptions Options() { return ApiOptions{}; }

  // Verifies every queued run, as a worker would.
  void Verify() {
    // Uses a connection of its own rather than the server's pool, so the run has to reach the
    // worker through the database.
    auto store = OpenStore(db->Url());
    WorkerOptions w;
    w.clock = [this] { return board->now.load(); };
    while (VerifyOne(*store, verifier, 9, w) != StepResult::Idle) {
    }
  }
  // Expects 202, which means queued and not accepted: a run with false claims gets the same answer
  // and is turned down only in Verify. Returns 0 when there is no answer or the answer holds no
  // run.
  int64_t Submit(httplib::Client& c, const NewPlayer& p, const FakeRun& run) {
    const std::string body = run.Text();
    const auto r = c.Post("/v1/runs", Bearer(p.token), body, "application/octet-stream");
    EXPECT_TRUE(r);
    if (!r) return 0;
    EXPECT_EQ(r->status, 202) << r->body;
    return Json(r).value("run", int64_t{0});
  }
  json RunState(httplib::Client& c, int64_t run) { return Json(c.Get("/v1/runs/" + std::to_string(run))); }

  // The order of these three matters, as members are destroyed in reverse: the board stops its
  // server thread first, then the database is removed, and the verifier, which the server holds by
  // reference, goes last.
  FakeVerifier verifier;
  std::unique_ptr<TestDatabase> db;
  std::unique_ptr<ServedBoard> board;
};

TEST_P(BoardApiTest, APlayersRunIsQueuedVerifiedAndRanked) {
  auto c = board->Client();
  const NewPlayer p = CreatePlayer(c);
  ASSERT_GT(p.id, 0);
  // The token itself carries the player's id, in front of the dot, so it can be read without
  // asking the store.
  ASSERT_EQ(TokenPlayer(p.token), p.id);
  const auto named = c.Put("/v1/players/" + std::to_string(p.id) + "/name", Bearer(p.token),
                           R"({"name": "Hopper_2"})", "application/json");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->status, 200) << named->body;

  FakeRun run;
  run.score = 4321;
  const int64_t id = Submit(c, p, run);
  EXPECT_EQ(RunState(c, id)["state"], "pending");
  // The claimed 4321 is not given out as a score while the run is pending; it shows only once the
  // verifier has confirmed it.
  EXPECT_TRUE(RunState(c, id)["score"].is_null());
  Verify();
  const json state = RunState(c, id);
  EXPECT_EQ(state["state"], "accepted");
  EXPECT_EQ(state["score"], 4321);
  EXPECT_TRUE(state["reason"].is_null());

  const json top = Json(c.Get("/v1/boards/default?limit=5"));
  ASSERT_EQ(top["entries"].size(), 1u) << top.dump();
  EXPECT_EQ(top["entries"][0]["name"], "Hopper_2");
  EXPECT_EQ(top["entries"][0]["score"], 4321);
  EXPECT_EQ(top["entries"][0]["rank"], 1);
  // The clock stands at the start of 2026-01-01, so the run is listed under that date and the day
  // before stays empty.
  EXPECT_EQ(Json(c.Get("/v1/boards/default?date=2026-01-01"))["entries"].size(), 1u);
  EXPECT_EQ(Json(c.Get("/v1/boards/default?date=2025-12-31"))["entries"].size(), 0u);

  const json me = Json(c.Get("/v1/boards/default/players/" + std::to_string(p.id)));
  EXPECT_EQ(me["you"]["rank"], 1);
  EXPECT_EQ(me["you"]["score"], 4321);
}

TEST_P(BoardApiTest, TheDailyBoardIsTodaysUnlessADateIsAsked) {
  auto c = board->Client();
  const NewPlayer p = CreatePlayer(c);
  FakeRun today;
  today.mode = "daily";
  today.date = "2026-01-01";
  // The seed has to be the one that belongs to the date, or the run would be rejected and the
  // board would stay empty.
  today.seed = FakeDailySeed(today.date);
  Submit(c, p, today);
  board->now += 86400000;  // the next day
  // Sent on the 2nd but still dated the 1st, so the board of the 2nd must stay empty. Its 50 must
  // not displace the first run's 120, the score a FakeRun has when none is set.
  FakeRun yesterday = today;
  yesterday.score = 50;
  Submit(c, p, yesterday);
  Verify();
  EXPECT_EQ(Json(c.Get("/v1/boards/daily"))["entries"].size(), 0u) << "nothing yet on 2026-01-02";
  const json old = Json(c.Get("/v1/boards/daily?date=2026-01-01"));
  ASSERT_EQ(old["entries"].size(), 1u);
  EXPECT_EQ(old["entries"][0]["score"], 120) << "the better of the two runs of that day";
}

TEST_P(BoardApiTest, APlayersStandingListsTheNeighbours) {
  auto c = board->Client();
  std::vector<NewPlayer> players;
  for (int i = 0; i < 7; ++i) {
    players.push_back(CreatePlayer(c));
    FakeRun r;
    r.mode = "random";
    r.score = 100 * (i + 1);
    Submit(c, players.back(), r);
  }
  Verify();
  // Scores run from 100 to 700 and players[3] has 400, so 500, 600 and 700 stand above and the
  // rank is 4. Both lists start next to the player: above[0] is 500, and below[2] is the farthest,
  // 100.
  const json s = Json(c.Get("/v1/boards/random/players/" + std::to_string(players[3].id) + "?around=3"));
  EXPECT_EQ(s["you"]["rank"], 4);
  ASSERT_EQ(s["above"].size(), 3u);
  EXPECT_EQ(s["above"][0]["score"], 500);
  ASSERT_EQ(s["below"].size(), 3u);
  EXPECT_EQ(s["below"][2]["score"], 100);
  // The same player has no run on the default board, which gives 404 rather than an empty
  // standing.
  EXPECT_EQ(c.Get("/v1/boards/default/players/" + std::to_string(players[3].id))->status, 404);
}

TEST_P(BoardApiTest, AnswersCarryCorsHeadersAndAPreflightIsAnswered) {
  auto c = board->Client();
  const auto pre = c.Options("/v1/runs");
  ASSERT_TRUE(pre);
  EXPECT_EQ(pre->status, 204);
  EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), "*");
  // A browser sends the Authorization header across origins only if the preflight answer names it,
  // and the player's token travels in that header.
  EXPECT_NE(pre->get_header_value("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
  EXPECT_EQ(c.Get("/v1/boards/default")->get_header_value("Access-Control-Allow-Origin"), "*");
}

// Submissions and requests that must not count, each with the answer the server gives.
struct Forgery {
  const char* name;
  // May send more than one request; the result it returns, that of the last one, is what the table
  // checks.
  std::function<httplib::Result(httplib::Client&, const NewPlayer& me, const NewPlayer& other)> send;
  int status;          // the HTTP answer
  const char* reason;  // in the error, or in the rejected run's reason when 202
};

// Rows run in table order on one database with the same two players. A refusal by status is
// checked at once, while a 202 is kept with its run id and judged after a single Verify at the
// end, because those reasons come from the verification.
TEST_P(BoardApiTest, ForgedRequestsAreRefusedWithTheirReason) {
  const auto run = [](auto edit) {
    // Starts from a default run, so each row changes only what it is about and the reason can be
    // traced to that change.
    FakeRun r;
    edit(r);
    return r.Text();
  };
  const auto post = [](httplib::Client& c, const std::string& token, const std::string& body) {
    return c.Post("/v1/runs", Bearer(token), body, "application/octet-stream");
  };
  // Today's daily run with the run key `key`, claiming (and re-simulating to) `score`.
  const auto todays = [&](const std::string& key, int64_t score) {
    return run([&](auto& r) {
      r.mode = "daily";
      r.date = "2026-01-01";
      r.seed = FakeDailySeed(r.date);
      // The rows about copies each use a key of their own; with a shared one, a run from one row
      // would count as a copy of another row's.
      r.key = key;
      r.score = score;
    });
  };
  const std::vector<Forgery> table = {
      {"no token",
       [&](auto& c, auto&, auto&) {
         return c.Post("/v1/runs", run([](auto&) {}), "application/octet-stream");
       },
       401, "token is needed"},
      {"a made-up token",
       [&](auto& c, auto& me, auto&) {
         // A token is the player's id, a dot and a secret. Here the id is real and only the secret
         // is wrong.
         return post(c, std::to_string(me.id) + "." + std::string(64, 'a'), run([](auto&) {}));
       },
       401, "wrong player token"},
      {"another player's id with my secret",
       [&](auto& c, auto& me, auto& other) {
         // The substring starts at the dot and keeps it: my token "7.abc" with the other player's
         // id 8 becomes "8.abc", two valid halves that do not belong together.
         return post(c, std::to_string(other.id) + me.token.substr(me.token.find('.')), run([](auto&) {}));
       },
       401, "wrong player token"},
      {"a token of no shape",
       [&](auto& c, auto&, auto&) { return post(c, "' OR 1=1 --", run([](auto&) {})); }, 401,
       "wrong player token"},
      {"renaming another player",
       [&](auto& c, auto& me, auto& other) {
         return c.Put("/v1/players/" + std::to_string(other.id) + "/name", Bearer(me.token),
                      R"({"name":"thief"})", "application/json");
       },
       403, "its own player only"},
      {"SQL in a name",
       [&](auto& c, auto& me, auto&) {
         return c.Put("/v1/players/" + std::to_string(me.id) + "/name", Bearer(me.token),
                      R"({"name":"x'); DROP TABLE players;--"})", "application/json");
       },
       400, "a name is 1 to 16"},
      {"a name too long",
       [&](auto& c, auto& me, auto&) {
         // Seventeen letters, one more than the limit, with no character that would be refused for
         // itself.
         return c.Put("/v1/players/" + std::to_string(me.id) + "/name", Bearer(me.token),
                      R"({"name":"abcdefghijklmnopq"})", "application/json");
       },
       400, "a name is 1 to 16"},
      {"markup in a name",
       [&](auto& c, auto& me, auto&) {
         return c.Put("/v1/players/" + std::to_string(me.id) + "/name", Bearer(me.token),
                      R"({"name":"<b>hi</b>"})", "application/json");
       },
       400, "a name is 1 to 16"},
      {"malformed JSON",
       [&](auto& c, auto& me, auto&) {
         return c.Put("/v1/players/" + std::to_string(me.id) + "/name", Bearer(me.token), R"({"name": )",
                      "application/json");
       },
       400, "must be JSON"},
      {"a name that is no string",
       [&](auto& c, auto& me, auto&) {
         return c.Put("/v1/players/" + std::to_string(me.id) + "/name", Bearer(me.token), R"({"name": 7})",
                      "application/json");
       },
       400, "must be JSON"},
      {"oversized",
       [&](auto& c, auto& me, auto&) { return post(c, me.token, std::string(256 * 1024 + 1, 'x')); }, 413,
       ""},
      {"not a replay", [&](auto& c, auto& me, auto&) { return post(c, me.token, "GIF89a"); }, 400,
       "not a replay"},
      {"an empty body", [&](auto& c, auto& me, auto&) { return post(c, me.token, ""); }, 400, "not a replay"},
      {"a raised score",
       [&](auto& c, auto& me, auto&) {
         return post(c, me.token, run([](auto& r) {
                       r.simScore = 100;
                       r.score = 9999;
                     }));
       },
       202, "claims score 9999; the re-simulation ends with 100"},
      {"raised coins",
       [&](auto& c, auto& me, auto&) {
         return post(c, me.token, run([](auto& r) {
                       r.simCoins = 1;
                       r.coins = 500;
                     }));
       },
       202, "claims 500 coins"},
      {"another version",
       [&](auto& c, auto& me, auto&) {
         return post(c, me.token, run([](auto& r) { r.version = "test-0"; }));
       },
       202, "recorded by game version test-0"},
      {"other scene data",
       [&](auto& c, auto& me, auto&) { return post(c, me.token, run([](auto& r) { r.sceneHash = 78; })); },
       202, "other scene data"},
      {"over the length cap",
       [&](auto& c, auto& me, auto&) {
         // 60 * 60 * 60 is 216000, so this run has 216001 frames and is expected to be just past
         // the cap.
         return post(c, me.token, run([](auto& r) { r.frames = 60LL * 60 * 60 + 1; }));
       },
       202, "longer than the cap"},
      {"more touches than fingers",
       [&](auto& c, auto& me, auto&) { return post(c, me.token, run([](auto& r) { r.touches = 6; })); }, 202,
       "6 touches in one frame"},
      {"taps faster than the input takes",
       [&](auto& c, auto& me, auto&) { return post(c, me.token, run([](auto& r) { r.gap = 0; })); }, 202,
       "lands again 0 frame(s)"},
      {"a daily run of tomorrow",
       [&](auto& c, auto& me, auto&) {
         return post(c, me.token, run([](auto& r) {
                       r.mode = "daily";
                       // The clock still stands on the 1st. The seed is the right one for this
                       // date, so the date alone is at fault; the next row turns this round, with
                       // today's date and a wrong seed.
                       r.date = "2026-01-02";
                       r.seed = FakeDailySeed(r.date);
                     }));
       },
       202, "has not begun"},
      {"a daily run from another seed",
       [&](auto& c, auto& me, auto&) {
         return post(c, me.token, run([](auto& r) {
                       r.mode = "daily";
                       r.date = "2026-01-01";
                       r.seed = 1;
                     }));
       },
       202, "not the daily shaft's"},
      {"a daily run with no date",
       [&](auto& c, auto& me, auto&) { return post(c, me.token, run([](auto& r) { r.mode = "daily"; })); },
       202, "without a valid date"},
      {"an unknown mode",
       [&](auto& c, auto& me, auto&) { return post(c, me.token, run([](auto& r) { r.mode = "god"; })); }, 202,
       "unknown mode"},
      {"a negative score",
       [&](auto& c, auto& me, auto&) {
         return post(c, me.token, run([](auto& r) {
                       // Claim and re-simulation differ here too, but the reason has to speak of
                       // the negative score.
                       r.score = -5;
                       r.simScore = -1;
                     }));
       },
       202, "negative"},
      // A replay counts once, for whoever's copy was accepted first: here another player sent
      // it first (a daily run of today, whose board this table does not look at).
      {"a copy of another player's run",
       [&](auto& c, auto& me, auto& other) {
         // Must be sent before my copy, since the first one accepted is the one that counts. Its
         // own answer is dropped, so the checks below look only at the copy.
         post(c, other.token, todays("run-of-other", 120));
         return post(c, me.token, todays("run-of-other", 120));
       },
       202, "already counts, as run"},
      {"a copy with its claims edited to look like another run",
       [&](auto& c, auto& me, auto& other) {
         post(c, other.token, todays("run-edited", 300));
         // With 301 in place of 300 the two bodies are no longer equal, so the copy has to be
         // recognised by something other than its claims.
         return post(c, me.token, todays("run-edited", 301));  // the re-simulation says 301 too
       },
       202, "a replay counts once"},
      {"my own run sent twice",
       [&](auto& c, auto& me, auto&) {
         post(c, me.token, todays("run-twice", 120));
         return post(c, me.token, todays("run-twice", 120));
       },
       202, "already counts"},
      {"a board that does not exist", [&](auto& c, auto&, auto&) { return c.Get("/v1/boards/players"); }, 404,
       "no such board"},
      {"SQL in a date",
       [&](auto& c, auto&, auto&) { return c.Get("/v1/boards/daily?date=2026-01-01'%20OR%20'1'='1"); }, 400,
       "YYYY-MM-DD"},
      {"a limit too large", [&](auto& c, auto&, auto&) { return c.Get("/v1/boards/default?limit=100000"); },
       400, "limit must be"},
  };
  auto c = board->Client();
  const NewPlayer me = CreatePlayer(c), other = CreatePlayer(c);
  // Points into table, which is const and lives to the end of the test, so the pointers stay
  // valid.
  std::vector<std::pair<const Forgery*, int64_t>> queued;
  for (const Forgery& f : table) {
    const auto r = f.send(c, me, other);
    ASSERT_TRUE(r) << f.name;
    EXPECT_EQ(r->status, f.status) << f.name << ": " << r->body;
    if (r->status == 202) {
      queued.emplace_back(&f, Json(r)["run"].get<int64_t>());
    } else if (*f.reason) {
      // Reached only when the row names a reason; the oversized row has an empty one, so its
      // status alone is checked.
      EXPECT_NE(Json(r).value("error", std::string()).find(f.reason), std::string::npos)
          << f.name << ": " << r->body;
    }
  }
  // Runs after the whole table was sent, so the rows about copies have both their runs in the
  // queue by now.
  Verify();
  for (const auto& [f, id] : queued) {
    const json s = RunState(c, id);
    EXPECT_EQ(s["state"], "rejected") << f->name;
    EXPECT_NE(s.value("reason", std::string()).find(f->reason), std::string::npos)
        << f->name << ": " << s.dump();
  }
  // None of the rejected runs may show on a board. The daily board of the 1st is left out because
  // the first run of each pair of copies may rightly stand there.
  EXPECT_EQ(Json(c.Get("/v1/boards/default"))["entries"].size(), 0u);
  EXPECT_EQ(Json(c.Get("/v1/boards/daily?date=2026-01-02"))["entries"].size(), 0u);
  EXPECT_EQ(Json(c.Get("/v1/boards/random"))["entries"].size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardApiTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         KindName);

// Lowers the limits so that a few requests reach them. The player's limit is below the address's,
// so a case can hit it while the address still has requests left.
class BoardRateTest : public BoardApiTest {
 protected:
  ApiOptions Options() override {
    ApiOptions o;
    o.perAddressPerMinute = 8;
    o.perPlayerPerMinute = 3;
    return o;
  }
};

TEST_P(BoardRateTest, APlayerAndAnAddressAreLimitedPerMinute) {
  auto c = board->Client();
  const NewPlayer p = CreatePlayer(c);  // request 1 of the address
  for (int i = 0; i < 3; ++i) Submit(c, p, FakeRun{});
  // Request 5 of the address, after the new player and three runs. It is refused for the player's
  // sake but still uses up one of the address's eight, which is why three more get through below.
  const auto over = c.Post("/v1/runs", Bearer(p.token), FakeRun{}.Text(), "application/octet-stream");
  ASSERT_TRUE(over);
  EXPECT_EQ(over->status, 429) << "the player's fourth run this minute";
  EXPECT_EQ(over->get_header_value("Retry-After"), "60");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.Get("/v1/boards/default")->status, 200);  // 6..8
  EXPECT_EQ(c.Get("/v1/boards/default")->status, 429) << "the address's ninth request";
  board->now += 60000;
  EXPECT_EQ(c.Get("/v1/boards/default")->status, 200) << "a new minute";
  // Submit expects a 202 itself, so this checks that the player's limit has started afresh along
  // with the address's.
  Submit(c, p, FakeRun{});
}

TEST_P(BoardRateTest, BehindABalancerEachForwardedAddressHasItsOwnLimit) {
  ApiOptions o = Options();
  o.forwardedFor = true;
  // A second server on the same database, differing only in that it reads the forwarded header. As
  // a local it stops before the fixture removes the database.
  ServedBoard behind(db->Url(), verifier, o);
  auto c = behind.Client();
  const httplib::Headers first = {{"X-Forwarded-For", "203.0.113.9, 10.0.0.1"}};
  const httplib::Headers second = {{"X-Forwarded-For", "10.0.0.2"}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(c.Get("/v1/boards/default", first)->status, 200);
  EXPECT_EQ(c.Get("/v1/boards/default", first)->status, 429);
  EXPECT_EQ(c.Get("/v1/boards/default", second)->status, 200) << "another client behind the same balancer";
  // Without the option the header is not believed: the connection's address counts.
  auto direct = board->Client();
  // These eight use up the allowance of the connection's own address, so the next request is
  // refused although its header names a different client.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(direct.Get("/v1/boards/default", second)->status, 200);
  EXPECT_EQ(direct.Get("/v1/boards/default", {{"X-Forwarded-For", "198.51.100.1"}})->status, 429);
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardRateTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         KindName);

}  // namespace
}  // namespace gelmo::board::testing
