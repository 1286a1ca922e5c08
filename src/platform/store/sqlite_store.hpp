// The game's persistent store: every value lives in memory (reads never touch the disk)
// and reaches an SQLite file in WAL mode with synchronous=FULL, each commit folded into the
// database file at once, so a write that Flush() or CommitPending() reported as done survives a
// crash or a power loss.
//
// One process at a time: the store takes an exclusive lock beside the save (SaveLock) before
// it looks at the files and holds it while it lives. When another running copy of the game holds
// it, the store touches nothing and reports AlreadyRunning(); the game then stops.
//
// Writes are only marked pending; the app commits them at scene loads, when it goes to the
// background and at exit (and the destructor does), and the few keys that must survive an
// abrupt end are flushed by their writers. A save file that cannot be opened, fails its
// check, or reports damage later is moved aside with its journal files (never deleted) and
// a fresh file takes its place; the values that could still be read from the damaged file, or
// that were already in memory, are written to the fresh file at once, so damage loses nothing
// that was readable. A save that cannot be written (a read-only folder, a full disk, a
// directory or a device at the path) is left alone: the store keeps the values it could read,
// plays on from memory, says so once in the log, reports CanSave() false and every flush false.
//
// The app may commit from a system callback on another thread (Android delivers "going to the
// background" there), so every operation takes the store's lock.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/store.hpp"
#include "platform/store/value_table.hpp"

namespace gelmo {

class SaveDatabase;
class SaveLock;

class SqliteStore final : public IStore {
 public:
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool HasKey(std::string_view key) const override {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _values.HasKey(key);
  }
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
  float GetFloat(std::string_view key, float fallback = 0.0f) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  bool Flush() override;
  bool CommitPending() override;

  const std::string& Path() const { return _path; }
  // True when another running copy of the game holds this save: nothing was read or written.
  bool AlreadyRunning() const { return _alreadyRunning; }
  // False when no save file could be opened: values live in memory only.
  bool IsPersistent() const { return _db != nullptr; }
  bool CanSave() const override {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return !_cannotSave;
  }
  size_t PendingCount() const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _pending.size();
  }

  // $XDG_DATA_HOME/gelmo/save.db, else ~/.local/share/gelmo/save.db; creates the folders.
  static std::string DefaultSavePath();

 private:
  void Set(std::string_view key, ValueKind kind, uint32_t bits);
  // Moves the damaged save aside, opens a fresh one and marks every value pending for it.
  void StartFresh(const std::string& reason);
  void MarkAllPending();
  // The first time saving turns out impossible: one log line; the values stay pending.
  void CannotSave(const std::string& why);

  mutable std::recursive_mutex _mutex;
  std::string _path;
  ValueTable _values;
  std::vector<ValueTable::Entry*> _pending;
  std::unique_ptr<SaveLock> _lock;  // released after the database is closed
  std::unique_ptr<SaveDatabase> _db;
  bool _cannotSave = false;
  bool _alreadyRunning = false;
};

}  // namespace gelmo
