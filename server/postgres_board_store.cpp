// The PostgreSQL store, through libpqxx: every statement is prepared once per connection and
// run with its parameters apart from its text. Workers on any number of machines claim runs
// with FOR UPDATE SKIP LOCKED, so two never wait for or take the same run.
#include <chrono>
#include <pqxx/pqxx>
#include <set>
#include <stdexcept>

#include "board_sql.hpp"
#include "board_store.hpp"
#include "migrations.hpp"
#include "run_rules.hpp"
#include "store_backends.hpp"

namespace gelmo::board {
namespace {

// An arbitrary constant: servers starting together migrate one at a time.
constexpr int64_t kMigrationLock = 0x67656c6d6f;

struct Named {
  const char* name;
  const char* text;
};
// clang-format off
constexpr Named kStatements[] = {
    {"create_player", sql::kCreatePlayer},
    {"player", sql::kPlayer},
    {"set_name", sql::kSetName},
    {"hit", sql::kHit},
    {"drop_windows", sql::kDropWindows},
    {"add_run", sql::kAddRun},
    {"counted_twin", sql::kCountedTwin},
    {"run", sql::kRun},
    {"give_up", sql::kGiveUp},
    {"claim", sql::kClaimPostgres},
    {"finish", sql::kFinish},
    {"count_accepted", sql::kCountAccepted},
    {"best", sql::kBest},
    {"pending", sql::kPending},
    {"top", sql::kTop},
    {"mine", sql::kMine},
    {"ahead_count", sql::kAheadCount},
    {"above", sql::kAbove},
    {"below", sql::kBelow},
    {"applied_migrations", sql::kAppliedMigrations},
    {"record_migration", sql::kRecordMigration},
};
// clang-format on

pqxx::binarystring AsBinary(const Bytes& b) {
  return pqxx::binarystring(b.data(), b.size());
}

Bytes FromBinary(const pqxx::field& f) {
  pqxx::binarystring b(f);
  return Bytes(b.data(), b.data() + b.size());
}

BoardEntry Entry(const pqxx::row& r, int64_t rank) {
  return BoardEntry{rank, r[0].as<int64_t>(), r[1].as<std::string>(), r[2].as<int64_t>(), r[3].as<int64_t>()};
}

class PostgresBoardStore final : public BoardStore {
 public:
  explicit PostgresBoardStore(const std::string& url) : _conn(url) {
    Migrate();
    for (const Named& n : kStatements) _conn.prepare(n.name, n.text);
  }

  int64_t CreatePlayer(const Bytes& tokenHash, int64_t now) override {
    pqxx::work w(_conn);
    const auto r = w.exec_prepared1("create_player", AsBinary(tokenHash), now);
    w.commit();
    return r[0].as<int64_t>();
  }

  std::optional<PlayerRecord> Player(int64_t id) override {
    pqxx::read_transaction w(_conn);
    const auto r = w.exec_prepared("player", id);
    if (r.empty()) return std::nullopt;
    return PlayerRecord{r[0][0].as<int64_t>(), FromBinary(r[0][1]), r[0][2].as<std::string>(),
                        r[0][3].as<int64_t>()};
  }

  bool SetName(int64_t player, const std::string& name) override {
    pqxx::work w(_conn);
    const auto r = w.exec_prepared("set_name", player, name);
    w.commit();
    return r.affected_rows() > 0;
  }

  int64_t Hit(const std::string& bucket, int64_t windowStart) override {
    pqxx::work w(_conn);
    // A count that a crash loses only lets a few more requests through: no need to wait for disk.
    w.exec("SET LOCAL synchronous_commit TO OFF");
    const auto r = w.exec_prepared1("hit", bucket, windowStart);
    w.commit();
    return r[0].as<int64_t>();
  }

  void DropWindowsBefore(int64_t windowStart) override {
    pqxx::work w(_conn);
    w.exec_prepared("drop_windows", windowStart);
    w.commit();
  }

  int64_t AddRun(const NewRun& run) override {
    pqxx::work w(_conn);
    const auto r = w.exec_prepared1("add_run", run.player, run.board, run.day, static_cast<int64_t>(run.seed),
                                    run.frames, run.claimedScore, run.claimedCoins, AsBinary(run.replay),
                                    std::string(run.rejectReason ? "rejected" : "pending"),
                                    run.rejectReason.value_or(""), run.now,
                                    run.rejectReason ? run.now : int64_t{0}, run.runKey);
    w.commit();
    return r[0].as<int64_t>();
  }

  std::optional<RunStatus> Run(int64_t id) override {
    pqxx::read_transaction w(_conn);
    const auto res = w.exec_prepared("run", id);
    if (res.empty()) return std::nullopt;
    const auto row = res[0];
    RunStatus r;
    r.id = row[0].as<int64_t>();
    r.player = row[1].as<int64_t>();
    r.state = row[2].as<std::string>();
    if (!row[3].is_null()) r.score = row[3].as<int64_t>();
    if (!row[4].is_null()) r.coins = row[4].as<int64_t>();
    if (!row[5].is_null()) r.reason = row[5].as<std::string>();
    r.claimedScore = row[6].as<int64_t>();
    r.board = row[7].as<std::string>();
    r.day = row[8].as<std::string>();
    return r;
  }

  std::optional<ClaimedRun> ClaimRun(int64_t owner, int64_t now, int64_t leaseMs, int maxAttempts) override {
    pqxx::work w(_conn);
    // A claim or a verdict that a crash of the database loses only sends the run to another
    // worker again (it is still pending, its lease runs out): no need to wait for the disk.
    // A run's arrival, a new player and a name are committed to disk before they are answered.
    w.exec("SET LOCAL synchronous_commit TO OFF");
    w.exec_prepared("give_up", now, std::string(kGaveUpReason), int64_t{maxAttempts});
    const auto res = w.exec_prepared("claim", owner, now + leaseMs, now);
    w.commit();
    if (res.empty()) return std::nullopt;
    const auto row = res[0];
    return ClaimedRun{row[0].as<int64_t>(),     row[1].as<int64_t>(), row[2].as<std::string>(),
                      row[3].as<std::string>(), FromBinary(row[4]),   row[5].as<int>()};
  }

  bool FinishRun(const RunVerdict& verdict) override {
    pqxx::work w(_conn);
    w.exec("SET LOCAL synchronous_commit TO OFF");  // as for a claim: a lost verdict is played again
    RunVerdict v = verdict;
    // Two copies accepted at once in two workers: the index on the key refuses the second
    // commit, its lease runs out and the next attempt finds the first here.
    if (v.accepted)
      if (const auto twin = w.exec_prepared("counted_twin", v.run); !twin.empty())
        RefuseAsCopy(v, twin[0][0].as<int64_t>());
    const auto res =
        w.exec_prepared("finish", v.run, v.owner, std::string(v.accepted ? "accepted" : "rejected"), v.score,
                        v.coins, v.reason, v.now);
    if (res.empty()) return false;  // not committed: nothing changes
    const int64_t player = res[0][0].as<int64_t>();
    const std::string board = res[0][1].as<std::string>(), day = res[0][2].as<std::string>();
    if (v.accepted) {
      w.exec_prepared("count_accepted", player);
      for (const std::string& d : BoardDays(board, day))
        w.exec_prepared("best", board, d, player, v.score, v.run);
    }
    w.commit();
    return true;
  }

  int64_t PendingCount() override {
    pqxx::read_transaction w(_conn);
    return w.exec_prepared1("pending")[0].as<int64_t>();
  }

  std::vector<BoardEntry> Top(const std::string& board, const std::string& day, int limit) override {
    pqxx::read_transaction w(_conn);
    const auto res = w.exec_prepared("top", board, day, int64_t{limit});
    std::vector<BoardEntry> out;
    for (const auto& row : res) out.push_back(Entry(row, static_cast<int64_t>(out.size()) + 1));
    return out;
  }

  std::optional<Standing> StandingOf(const std::string& board, const std::string& day, int64_t player,
                                     int around) override {
    // Repeatable read: the rank and the neighbours come from the same snapshot.
    pqxx::transaction<pqxx::repeatable_read, pqxx::read_only> w(_conn);
    const auto mine = w.exec_prepared("mine", board, day, player);
    if (mine.empty()) return std::nullopt;
    Standing out;
    out.you = Entry(mine[0], 0);
    out.you.rank =
        w.exec_prepared1("ahead_count", board, day, out.you.score, out.you.run)[0].as<int64_t>() + 1;
    for (bool above : {true, false}) {
      const auto res =
          w.exec_prepared(above ? "above" : "below", board, day, out.you.score, out.you.run, int64_t{around});
      auto& list = above ? out.above : out.below;
      for (const auto& row : res) {
        const int64_t step = static_cast<int64_t>(list.size()) + 1;
        list.push_back(Entry(row, above ? out.you.rank - step : out.you.rank + step));
      }
    }
    return out;
  }

 private:
  void Migrate() {
    pqxx::work w(_conn);
    w.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
    w.exec(sql::kMigrationsTable);
    std::set<int64_t> applied;
    for (const auto& row : w.exec_params(sql::kAppliedMigrations)) applied.insert(row[0].as<int64_t>());
    for (const Migration& m : Migrations()) {
      if (applied.count(m.version)) continue;
      w.exec(ForDialect(m.sql, Dialect::Postgres));
      w.exec_params(sql::kRecordMigration, int64_t{m.version}, std::string(m.name), SystemNowMs());
    }
    w.commit();
  }

  pqxx::connection _conn;
};

}  // namespace

std::unique_ptr<BoardStore> OpenPostgresStore(const std::string& url) {
  try {
    return std::make_unique<PostgresBoardStore>(url);
  } catch (const pqxx::broken_connection& e) {
    throw std::runtime_error(std::string("board database: cannot connect to PostgreSQL: ") + e.what());
  }
}

}  // namespace gelmo::board
