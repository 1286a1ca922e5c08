// One open SQLite save file: opening and checking it, loading its rows and writing changed
// values in one transaction. It decides nothing about what to do with a damaged file; it
// reports the damage and the store (SqliteStore) moves the file aside.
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
    // when it could not be used for a reason that says nothing about its contents (busy,
    // out of memory, an I/O error), in which case it must be left alone.
    bool damaged = false;
    std::string message;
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

  // Closes without the checkpoint SQLite does on the last close, so a damaged file and its
  // log are left exactly as they were found.
  void CloseAsFound();

  bool ReadOnly() const;

  // Result codes that mean the file's contents are damaged.
  static bool IsDamage(int rc);

  static int64_t RowCheck(std::string_view key, ValueKind kind, uint32_t bits);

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
