// The board's database: players, runs waiting for or done with verification, the boards and
// the request counts behind the rate limits. Two implementations share this interface and
// the schema in server/migrations: SQLite (one file, the default) and PostgreSQL.
//
// Each call is one transaction. A store object is one connection and is used by one thread
// at a time; StorePool hands them out to the HTTP threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gelmo::board {

using Bytes = std::vector<uint8_t>;

struct NewRun {
  int64_t player = 0;
  std::string board;  // daily | default | random
  std::string day;    // YYYY-MM-DD
  uint64_t seed = 0;
  int64_t frames = 0;
  int64_t claimedScore = 0;
  int64_t claimedCoins = 0;
  Bytes replay;
  std::string runKey;  // ReplayFacts::runKey ("" for none)
  int64_t now = 0;
  // Set when the run is refused on arrival: it is stored as rejected with this reason.
  std::optional<std::string> rejectReason;
};

struct RunStatus {
  int64_t id = 0;
  int64_t player = 0;
  std::string state;  // pending | accepted | rejected
  std::optional<int64_t> score;
  std::optional<int64_t> coins;
  std::optional<std::string> reason;
  int64_t claimedScore = 0;
  std::string board;
  std::string day;
};

struct ClaimedRun {
  int64_t id = 0;
  int64_t player = 0;
  std::string board;
  std::string day;
  Bytes replay;
  int attempts = 0;
};

struct RunVerdict {
  int64_t run = 0;
  int64_t owner = 0;  // the lease the worker claimed the run with
  bool accepted = false;
  int64_t score = 0;
  int64_t coins = 0;
  std::string reason;
  int64_t now = 0;
};

struct BoardEntry {
  int64_t rank = 0;
  int64_t player = 0;
  std::string name;
  int64_t score = 0;
  int64_t run = 0;
};

struct Standing {
  BoardEntry you;
  std::vector<BoardEntry> above;  // nearest first
  std::vector<BoardEntry> below;  // nearest first
};

struct PlayerRecord {
  int64_t id = 0;
  Bytes tokenHash;
  std::string name;
  int64_t runsAccepted = 0;
};

class BoardStore {
 public:
  virtual ~BoardStore() = default;

  virtual int64_t CreatePlayer(const Bytes& tokenHash, int64_t now) = 0;
  virtual std::optional<PlayerRecord> Player(int64_t id) = 0;
  virtual bool SetName(int64_t player, const std::string& name) = 0;

  // Counts one request in the bucket's window and returns the window's count so far.
  virtual int64_t Hit(const std::string& bucket, int64_t windowStart) = 0;
  virtual void DropWindowsBefore(int64_t windowStart) = 0;

  virtual int64_t AddRun(const NewRun& run) = 0;
  virtual std::optional<RunStatus> Run(int64_t id) = 0;
  // Takes the oldest pending run nobody holds a live lease on and leases it to owner until
  // now + leaseMs. Runs whose leases ran out maxAttempts times are rejected on the way.
  virtual std::optional<ClaimedRun> ClaimRun(int64_t owner, int64_t now, int64_t leaseMs,
                                             int maxAttempts) = 0;
  // Records the verdict if the run is still pending under owner's lease; false otherwise
  // (another worker took it over), and then nothing changes.
  virtual bool FinishRun(const RunVerdict& verdict) = 0;
  virtual int64_t PendingCount() = 0;

  virtual std::vector<BoardEntry> Top(const std::string& board, const std::string& day, int limit) = 0;
  virtual std::optional<Standing> StandingOf(const std::string& board, const std::string& day, int64_t player,
                                             int around) = 0;
};

// Opens a store from a --db value: "postgresql://..." or "postgres://..." for PostgreSQL,
// anything else is an SQLite file path. Applies the migrations the database lacks. Throws
// std::runtime_error with a message for the operator when the database cannot be used.
std::unique_ptr<BoardStore> OpenStore(const std::string& db);
bool IsPostgresUrl(const std::string& db);

// A fixed number of connections shared by the HTTP threads.
class StorePool {
 public:
  StorePool(const std::string& db, int size);
  class Lease {
   public:
    Lease(StorePool& pool, std::unique_ptr<BoardStore> store) : _pool(pool), _store(std::move(store)) {}
    Lease(Lease&&) = default;
    ~Lease();
    BoardStore* operator->() { return _store.get(); }
    BoardStore& operator*() { return *_store; }
    // After a failure the connection may be broken: it is opened again instead of reused.
    void Discard() { _discard = true; }

   private:
    StorePool& _pool;
    std::unique_ptr<BoardStore> _store;
    bool _discard = false;
  };
  Lease Take();

 private:
  friend class Lease;
  void Give(std::unique_ptr<BoardStore> store, bool discard);
  std::string _db;
  std::mutex _mutex;
  std::condition_variable _freed;
  std::vector<std::unique_ptr<BoardStore>> _free;
  int _missing = 0;  // connections to open again on demand
};

}  // namespace gelmo::board
