// One open SQLite save file: opening and checking it, loading its rows and writing changed
// values in one transaction. It decides nothing about what to do with a damaged file; it
// reports the damage, with whatever values could still be read, and the store (SqliteStore)
// moves the file aside and carries those values over.
//
// Every commit goes through the write-ahead log and is folded into the database file at once
// (a checkpoint that empties the log), so at rest the database file alone holds every value and
// the log holds at most the one commit a process was killed in the middle of folding in.
//
// Recovery is SQLite's own: it verifies every frame of the write-ahead log (salts and running
// checksums) and replays committed transactions up to the first frame it cannot verify, so a
// damaged frame rolls the save back to the last commit before it, and a log that is not a log
// at all is ignored. The values loaded are always the ones SQLite recovers. What is checked
// before SQLite opens the files is what SQLite cannot protect itself against: a path (or a
// journal beside it) that is not a regular file, a database emptied under its log, a damaged
// header byte that would make SQLite open a good save read-only or not at all, and commits in
// the log that replay would drop without a word (WalCheck): then the files are moved aside
// so the dropped commits stay on disk, and the recovered values are carried over (for a log
// header with one flipped bit, read through a mended copy of the log: every commit).
//
// Layout: one table kv(key BLOB, kind, value, check). Keys are blobs so any byte string
// round-trips and compares exactly. Floats are kept as their 32-bit pattern, so every float
// (NaN and -0 too) comes back unchanged. `check` is a hash of the row: SQLite's quick_check
// only looks at the b-tree structure, and a flipped bit inside a value or a key would
// otherwise be read back as a different, plausible value.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/store/value_table.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace gelmo {

class SaveDatabase {
 public:
  struct OpenError {
    // True when the file is damaged or not a save file (it should be moved aside); false
    // when it could not be used for a reason that says nothing about its contents (read-only,
    // a full disk, busy, a directory at the path), in which case it must be left alone.
    bool damaged = false;
    std::string message;
    // The values that could still be read: to carry into a fresh save (damaged) or to play
    // on with from memory (left alone).
    ValueTable readable;
  };

  // Opens (or creates) the save at `path` and loads its rows into `values`. On failure
  // returns null, leaves `values` untouched and fills `error`.
  static std::unique_ptr<SaveDatabase> Open(const std::string& path, ValueTable* values, OpenError* error);

  ~SaveDatabase();
  SaveDatabase(const SaveDatabase&) = delete;
  SaveDatabase& operator=(const SaveDatabase&) = delete;

  // Writes the entries in one durable transaction. Returns an SQLite result code
  // (SQLITE_OK on success) and the reason in `error` on failure.
  int Write(const std::vector<ValueTable::Entry*>& entries, std::string* error);

  // Copies every commit in the write-ahead log into the database file and empties the log.
  void FoldLog();

  // Closes without the checkpoint SQLite does on the last close, so a damaged file and its
  // log are left exactly as they were found.
  void CloseAsFound();

  bool ReadOnly() const;

  // Result codes that mean the file's contents are damaged.
  static bool IsDamage(int rc);

  static int64_t RowCheck(std::string_view key, ValueKind kind, uint32_t bits);

  // Reads the rows of the database file alone (journals ignored, header bytes that only say
  // how to write it mended in the copy), keeping each row that passes its check. Reads at most
  // kMaxFileBytes. Returns the number of rows read.
  static size_t ReadFileOnly(const std::string& path, ValueTable* out);
  static constexpr size_t kMaxFileBytes = 64u << 20;

 private:
  explicit SaveDatabase(sqlite3* db) : _db(db) {}
  int Exec(const char* sql, std::string* error);
  int PrepareStatements(std::string* error);
  void FinalizeStatements();

  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _begin = nullptr;
  sqlite3_stmt* _commit = nullptr;
};

}  // namespace gelmo
