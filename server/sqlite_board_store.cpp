// The SQLite store: one file in WAL mode shared by the HTTP threads and the worker processes.
// Writers take the lock up front (BEGIN IMMEDIATE), so a claim can never be taken twice and a
// busy database waits (busy_timeout) instead of failing.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "board_sql.hpp"
#include "board_store.hpp"
#include "migrations.hpp"
#include "run_rules.hpp"
#include "store_backends.hpp"

namespace gelmo::board {
namespace {

// The write lock of each database file within this process: threads of one process queue here
// instead of polling SQLite's lock.
std::mutex& WriteLockOf(const std::string& path) {
  // The guard covers only the lookup. The mutexes are never removed, so the reference a store
  // keeps stays valid. The key is the path as written: two spellings of one file get two mutexes,
  // and SQLite's own lock then does the serializing.
  static std::mutex guard;
  static std::map<std::string, std::unique_ptr<std::mutex>> locks;
  std::lock_guard<std::mutex> lock(guard);
  auto& m = locks[path];
  if (!m) m = std::make_unique<std::mutex>();
  return *m;
}

// Owns one prepared statement that is bound, stepped, read and reset, over and over. Reset it once
// the rows are read: a query left half-stepped keeps its read transaction open.
class Statement {
 public:
  Statement(sqlite3* db, const char* text) : _db(db) {
    // The persistent flag tells SQLite that the statement will be kept and reused for long.
    if (sqlite3_prepare_v3(db, text, -1, SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("board database: cannot prepare a statement: ") +
                               sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds $index (the statements are written with PostgreSQL's $N parameters).
  int Index(int n) {
    // Looks the parameter up by name because SQLite treats $N as a name, not a position: in a
    // statement that mentions $2 before $1, $2 has index 1.
    char name[16];
    std::snprintf(name, sizeof name, "$%d", n);
    const int index = sqlite3_bind_parameter_index(_stmt, name);
    if (index == 0) throw std::logic_error(std::string("board database: no parameter ") + name);
    return index;
  }
  Statement& Bind(int n, int64_t v) {
    sqlite3_bind_int64(_stmt, Index(n), v);
    return *this;
  }
  Statement& Bind(int n, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so callers may bind
    // temporaries that are gone before the first Step.
    sqlite3_bind_text(_stmt, Index(n), v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int n, const Bytes& v) {
    // An empty vector's data() may be null, which SQLite would store as NULL.
    static const uint8_t kNothing = 0;
    sqlite3_bind_blob(_stmt, Index(n), v.empty() ? &kNothing : v.data(), static_cast<int>(v.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  // True while a row is there to read.
  bool Step() {
    const int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("board database: ") + sqlite3_errmsg(_db));
  }
  void Run() {
    while (Step()) {
    }
  }
  // The first column of the one row a statement gives (an id RETURNING, a count).
  int64_t Single() {
    // The value is read before Run steps on, since the next step drops the row. The statement must
    // give a row: Step's result is not looked at.
    Step();
    const int64_t v = Int(0);
    Run();
    Reset();
    return v;
  }
  int64_t Int(int col) { return sqlite3_column_int64(_stmt, col); }
  bool IsNull(int col) { return sqlite3_column_type(_stmt, col) == SQLITE_NULL; }
  std::string Text(int col) {
    // The text is fetched before its length, because fetching may convert the value and change its
    // byte count. NULL reads as "".
    const auto* p = sqlite3_column_text(_stmt, col);
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(_stmt, col)) : "";
  }
  Bytes Blob(int col) {
    // SQLite returns a null pointer for a blob of no bytes as well as for NULL, so both read as an
    // empty vector.
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(_stmt, col));
    return p ? Bytes(p, p + sqlite3_column_bytes(_stmt, col)) : Bytes();
  }
  void Reset() {
    // sqlite3_reset keeps the bound values; clearing them stops a later use from silently running
    // with an old parameter.
    sqlite3_reset(_stmt);
    sqlite3_clear_bindings(_stmt);
  }

 private:
  sqlite3* _db;
  sqlite3_stmt* _stmt = nullptr;
};

// One connection with its cached statements, for one thread at a time. Methods that write open a
// Transaction, which takes the process's lock and then SQLite's; methods that only read take
// neither and go on beside a writer.
class SqliteBoardStore final : public BoardStore {
 public:
  explicit SqliteBoardStore(const std::string& path) : _writeLock(WriteLockOf(path)) {
    // NOMUTEX turns off SQLite's own locking of the connection, so callers must not use one store
    // from two threads at once. Even a failed open usually yields a handle, which holds the
    // message and has to be closed; the message is copied first.
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      std::string why = _db ? sqlite3_errmsg(_db) : "out of memory";
      sqlite3_close(_db);
      throw std::runtime_error("board database " + path + ": " + why);
    }
    // Another process holds the write lock: look again soon and often, for up to ten seconds.
    // (SQLite's own busy timeout backs off to sleeps of 100 ms, which starves busy writers.)
    sqlite3_busy_handler(
        _db,
        [](void*, int tries) {
          // 100 waits of 100 microseconds and 19900 of 500 add up to about 9.96 seconds. Returning
          // 0 then gives up, and the waiting call fails as busy.
          if (tries >= 20000) return 0;
          usleep(tries < 100 ? 100 : 500);
          return 1;
        },
        nullptr);
    // WAL lets readers go on while one writer commits; NORMAL keeps every commit through a
    // killed process (a power cut may lose the last ones, never corrupt the file).
    Exec("PRAGMA journal_mode = WAL");
    Exec("PRAGMA synchronous = NORMAL");
    // SQLite keeps this setting per connection and ignores a change inside a transaction, so it is
    // set at each open and before Migrate.
    Exec("PRAGMA foreign_keys = ON");
    Migrate();
  }
  ~SqliteBoardStore() override {
    // The statements go first: sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    _statements.clear();
    sqlite3_close(_db);
  }

  int64_t CreatePlayer(const Bytes& tokenHash, int64_t now) override {
    Transaction t(*this);
    Statement& s = Use(sql::kCreatePlayer);
    const int64_t id = s.Bind(1, tokenHash).Bind(2, now).Single();
    t.Commit();
    return id;
  }

  std::optional<PlayerRecord> Player(int64_t id) override {
    Statement& s = Use(sql::kPlayer);
    s.Bind(1, id);
    std::optional<PlayerRecord> out;
    if (s.Step()) out = PlayerRecord{s.Int(0), s.Blob(1), s.Text(2), s.Int(3)};
    s.Reset();
    return out;
  }

  bool SetName(int64_t player, const std::string& name) override {
    Transaction t(*this);
    Statement& s = Use(sql::kSetName);
    s.Bind(1, player).Bind(2, name).Run();
    s.Reset();
    // sqlite3_changes reports on the latest write of this connection, so it is read before any
    // other statement runs. Zero means no row was updated.
    const bool changed = sqlite3_changes(_db) > 0;
    t.Commit();
    return changed;
  }

  int64_t Hit(const std::string& bucket, int64_t windowStart) override {
    Transaction t(*this);
    Statement& s = Use(sql::kHit);
    const int64_t hits = s.Bind(1, bucket).Bind(2, windowStart).Single();
    t.Commit();
    return hits;
  }

  void DropWindowsBefore(int64_t windowStart) override {
    Transaction t(*this);
    Statement& s = Use(sql::kDropWindows);
    s.Bind(1, windowStart).Run();
    s.Reset();
    t.Commit();
  }

  int64_t AddRun(const NewRun& run) override {
    Transaction t(*this);
    Statement& s = Use(sql::kAddRun);
    // SQLite's integers are signed, so a 64-bit seed with its top bit set is stored as a negative
    // number with the same bits: 2^64 - 1 becomes -1.
    s.Bind(1, run.player).Bind(2, run.board).Bind(3, run.day).Bind(4, static_cast<int64_t>(run.seed));
    s.Bind(5, run.frames).Bind(6, run.claimedScore).Bind(7, run.claimedCoins).Bind(8, run.replay);
    // A run refused on arrival is stored too, already rejected, with its reason and with now as
    // $12; a pending run has an empty reason and 0 there.
    s.Bind(9, std::string(run.rejectReason ? "rejected" : "pending"));
    s.Bind(10, run.rejectReason.value_or("")).Bind(11, run.now);
    s.Bind(12, run.rejectReason ? run.now : int64_t{0});
    const int64_t id = s.Bind(13, run.runKey).Single();
    t.Commit();
    return id;
  }

  std::optional<RunStatus> Run(int64_t id) override {
    Statement& s = Use(sql::kRun);
    s.Bind(1, id);
    std::optional<RunStatus> out;
    if (s.Step()) {
      RunStatus r;
      r.id = s.Int(0);
      r.player = s.Int(1);
      r.state = s.Text(2);
      // These three columns may be NULL; the field then keeps its initial value instead of reading
      // as 0 or "".
      if (!s.IsNull(3)) r.score = s.Int(3);
      if (!s.IsNull(4)) r.coins = s.Int(4);
      if (!s.IsNull(5)) r.reason = s.Text(5);
      r.claimedScore = s.Int(6);
      r.board = s.Text(7);
      r.day = s.Text(8);
      out = std::move(r);
    }
    s.Reset();
    return out;
  }

  std::optional<ClaimedRun> ClaimRun(int64_t owner, int64_t now, int64_t leaseMs, int maxAttempts) override {
    Transaction t(*this);
    // Giving up comes before claiming and in the same transaction, so a run that has used up its
    // attempts is closed rather than handed out once more.
    Statement& g = Use(sql::kGiveUp);
    g.Bind(1, now).Bind(2, std::string(kGaveUpReason)).Bind(3, int64_t{maxAttempts}).Run();
    g.Reset();
    Statement& s = Use(sql::kClaimSqlite);
    // The lease is stored as its end time: with now 1000000 and leaseMs 30000 it runs out at
    // 1030000.
    s.Bind(1, owner).Bind(2, now + leaseMs).Bind(3, now);
    std::optional<ClaimedRun> out;
    if (s.Step()) {
      out = ClaimedRun{s.Int(0), s.Int(1), s.Text(2), s.Text(3), s.Blob(4), static_cast<int>(s.Int(5))};
      s.Run();
    }
    s.Reset();
    t.Commit();
    return out;
  }

  bool FinishRun(const RunVerdict& verdict) override {
    Transaction t(*this);
    // A copy, because RefuseAsCopy may change the verdict; the code below therefore tests
    // v.accepted, not the caller's. The write lock is already held, so of two workers finishing
    // twins the second sees the first one's result.
    RunVerdict v = verdict;
    if (v.accepted) {
      Statement& twin = Use(sql::kCountedTwin);
      twin.Bind(1, v.run);
      if (twin.Step()) RefuseAsCopy(v, twin.Int(0));
      twin.Reset();
    }
    Statement& s = Use(sql::kFinish);
    s.Bind(1, v.run).Bind(2, v.owner).Bind(3, std::string(v.accepted ? "accepted" : "rejected"));
    s.Bind(4, v.score).Bind(5, v.coins).Bind(6, v.reason).Bind(7, v.now);
    if (!s.Step()) {
      s.Reset();
      return false;  // the transaction rolls back: nothing was changed
    }
    const int64_t player = s.Int(0);
    const std::string board = s.Text(1), day = s.Text(2);
    s.Run();
    s.Reset();
    if (v.accepted) {
      // The state, the player's count and the best scores change in one transaction, so a failure
      // between them leaves none of them behind. One run may enter the boards of several days, as
      // BoardDays lists them.
      Statement& c = Use(sql::kCountAccepted);
      c.Bind(1, player).Run();
      c.Reset();
      for (const std::string& d : BoardDays(board, day)) {
        Statement& b = Use(sql::kBest);
        b.Bind(1, board).Bind(2, d).Bind(3, player).Bind(4, v.score).Bind(5, v.run).Run();
        b.Reset();
      }
    }
    t.Commit();
    return true;
  }

  int64_t PendingCount() override { return Use(sql::kPending).Single(); }

  std::vector<BoardEntry> Top(const std::string& board, const std::string& day, int limit) override {
    Statement& s = Use(sql::kTop);
    s.Bind(1, board).Bind(2, day).Bind(3, int64_t{limit});
    std::vector<BoardEntry> out;
    while (s.Step()) out.push_back(Entry(s, static_cast<int64_t>(out.size()) + 1));
    s.Reset();
    return out;
  }

  std::optional<Standing> StandingOf(const std::string& board, const std::string& day, int64_t player,
                                     int around) override {
    // One read transaction, so the rank and the neighbours come from the same moment.
    Exec("BEGIN");
    // Ends the read transaction on every way out, including the early return and exceptions; left
    // open, it would make the next BEGIN on this connection fail. It calls sqlite3_exec directly
    // because Exec can throw, which a destructor must not.
    struct End {
      SqliteBoardStore& s;
      ~End() { sqlite3_exec(s._db, "COMMIT", nullptr, nullptr, nullptr); }
    } end{*this};
    Statement& m = Use(sql::kMine);
    m.Bind(1, board).Bind(2, day).Bind(3, player);
    if (!m.Step()) {
      m.Reset();
      return std::nullopt;
    }
    Standing out;
    // The rank is a placeholder until the number of entries ahead is known: with 4 ahead it
    // becomes 5.
    out.you = Entry(m, 0);
    m.Reset();
    Statement& c = Use(sql::kAheadCount);
    out.you.rank = c.Bind(1, board).Bind(2, day).Bind(3, out.you.score).Bind(4, out.you.run).Single() + 1;
    for (bool above : {true, false}) {
      Statement& n = Use(above ? sql::kAbove : sql::kBelow);
      n.Bind(1, board).Bind(2, day).Bind(3, out.you.score).Bind(4, out.you.run).Bind(5, int64_t{around});
      auto& list = above ? out.above : out.below;
      while (n.Step()) {
        // Numbers outward from the player, taking the rows as nearest first: for rank 5 the
        // entries above get 4, 3 and those below 6, 7.
        const int64_t step = static_cast<int64_t>(list.size()) + 1;
        list.push_back(Entry(n, above ? out.you.rank - step : out.you.rank + step));
      }
      n.Reset();
    }
    return out;
  }

 private:
  // Holds the write lock from before BEGIN until after COMMIT or ROLLBACK, since the destructor's
  // body runs before the mutex is released. Leaving the scope without Commit undoes the work.
  // Never open a second one in a method that has one: the mutex is not recursive and the thread
  // would wait for itself.
  class Transaction {
   public:
    explicit Transaction(SqliteBoardStore& s) : _s(s), _lock(s._writeLock) { _s.Exec("BEGIN IMMEDIATE"); }
    ~Transaction() {
      if (!_done) sqlite3_exec(_s._db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
      _s.Exec("COMMIT");
      // Set only once COMMIT has succeeded; if it throws, the destructor still rolls back.
      _done = true;
    }

   private:
    SqliteBoardStore& _s;
    std::lock_guard<std::mutex> _lock;
    bool _done = false;
  };

  static BoardEntry Entry(Statement& s, int64_t rank) {
    return BoardEntry{rank, s.Int(0), s.Text(1), s.Int(2), s.Int(3)};
  }

  // Runs every statement in the text, which lets a migration hold several separated by semicolons.
  // SQLite allocates the message, so it is copied and then freed before the throw.
  void Exec(const char* text) {
    char* error = nullptr;
    if (sqlite3_exec(_db, text, nullptr, nullptr, &error) != SQLITE_OK) {
      std::string why = error ? error : sqlite3_errmsg(_db);
      sqlite3_free(error);
      throw std::runtime_error("board database: " + why);
    }
  }

  Statement& Use(const char* text) {
    // The cache compares the pointer, not the characters, so pass only the sql:: constants, never
    // the buffer of a temporary string. The same constant gives the same Statement, so finish with
    // one use before starting the next.
    auto it = _statements.find(text);
    if (it == _statements.end()) it = _statements.emplace(text, std::make_unique<Statement>(_db, text)).first;
    it->second->Reset();  // a statement an exception left half-stepped is usable again
    return *it->second;
  }

  void Migrate() {
    // The table must exist before the query on it below can be prepared.
    Exec(sql::kMigrationsTable);
    Transaction t(*this);
    // Read under the write lock: of two processes starting together the second waits, then finds
    // the first one's versions here and skips them.
    std::set<int64_t> applied;
    Statement& a = Use(sql::kAppliedMigrations);
    while (a.Step()) applied.insert(a.Int(0));
    a.Reset();
    for (const Migration& m : Migrations()) {
      if (applied.count(m.version)) continue;
      // Goes through Exec and not Use, because the text is a temporary and runs once. All
      // outstanding migrations share one transaction, so a failure in one also undoes those before
      // it.
      Exec(ForDialect(m.sql, Dialect::Sqlite).c_str());
      Statement& r = Use(sql::kRecordMigration);
      r.Bind(1, int64_t{m.version}).Bind(2, std::string(m.name)).Bind(3, SystemNowMs()).Run();
      r.Reset();
    }
    t.Commit();
  }

  std::mutex& _writeLock;
  sqlite3* _db = nullptr;
  std::map<const char*, std::unique_ptr<Statement>> _statements;
};

}  // namespace

std::unique_ptr<BoardStore> OpenSqliteStore(const std::string& path) {
  return std::make_unique<SqliteBoardStore>(path);
}

}  // namespace gelmo::board
