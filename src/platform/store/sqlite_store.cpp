#include "platform/store/sqlite_store.hpp"

#include <filesystem>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/quote.hpp"
#include "platform/store/save_database.hpp"
#include "platform/store/save_files.hpp"
#include "platform/store/save_lock.hpp"

namespace gelmo {

namespace fs = std::filesystem;

namespace {

// A save reached through symbolic links is the file they lead to: opened, checked and (if
// damaged) moved aside there, with its journals and its lock beside it, as SQLite keeps them.
// The links themselves are never renamed. A link to a file that does not exist yet (a synced
// folder on a new machine) says where the save is to be created. Whatever the links lead to
// that is not a regular file (a directory, a device, a loop of links) the save's checks refuse.
std::string ResolveLinks(const std::string& path) {
  constexpr int kMostLinks = 40;  // as many as the kernel follows
  std::string at = path;
  int hops = 0;
  for (; hops < kMostLinks && Files::KindAt(at) == Files::Kind::Link; ++hops) {
    std::error_code ec;
    fs::path target = fs::read_symlink(at, ec);
    if (ec || target.empty()) return path;
    if (target.is_relative()) target = fs::path(at).parent_path() / target;
    at = target.string();
  }
  if (hops == 0 || Files::KindAt(at) == Files::Kind::Link) return path;
  std::error_code ec;
  if (Files::KindAt(at) == Files::Kind::Missing) {
    fs::path folder = fs::path(at).parent_path();
    if (folder.empty()) folder = ".";
    const fs::path resolved = fs::canonical(folder, ec);
    return ec ? at : (resolved / fs::path(at).filename()).string();
  }
  const fs::path resolved = fs::canonical(at, ec);
  return ec ? at : resolved.string();
}

}  // namespace

SqliteStore::SqliteStore(std::string path) : _path(ResolveLinks(path)) {
  // Locked beside a save file, or where one is to be made; a directory or a device at the path
  // is refused below, and nothing is ever created beside it.
  const Files::Kind kind = Files::KindAt(_path);
  if (kind == Files::Kind::Regular || kind == Files::Kind::Missing) _lock = std::make_unique<SaveLock>(_path);
  if (_lock && _lock->state() == SaveLock::State::InUse) {
    // Another copy of the game plays on this save: nothing here reads or writes it.
    _alreadyRunning = true;
    _cannotSave = true;
    return;
  }
  // Said only of a save that can be written: one that cannot is never written by two copies.
  auto sayIfUnlocked = [this] {
    if (_db && _lock && _lock->state() == SaveLock::State::Unlockable)
      Log::Line("store: " + _lock->problem() + "; a second copy of the game would not be kept off this save");
  };
  SaveDatabase::OpenError error;
  _db = SaveDatabase::Open(_path, &_values, &error);
  if (_db) {
    sayIfUnlocked();
    return;
  }
  if (error.damaged) {
    // What could still be read becomes the fresh save's content.
    for (auto& [key, value] : error.readable.Entries()) _values.Load(key, value.kind, value.bits);
    StartFresh(error.message);
    if (_db) CommitPending();
    sayIfUnlocked();
    return;
  }
  for (auto& [key, value] : error.readable.Entries()) _values.Load(key, value.kind, value.bits);
  CannotSave("cannot open " + EscapeBytes(_path) + " (" + error.message + "); the file is left untouched" +
             (_values.Size() > 0 ? ", " + std::to_string(_values.Size()) + " value(s) read from it"
                                 : std::string()));
}

// The database member is still open while this body runs, so the last pending values can reach it.
SqliteStore::~SqliteStore() {
  CommitPending();
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t fallback) const {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  return _values.GetInt(key, fallback);
}

float SqliteStore::GetFloat(std::string_view key, float fallback) const {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  return _values.GetFloat(key, fallback);
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
  Set(key, ValueKind::Int, ValueTable::IntBits(value));
}

void SqliteStore::SetFloat(std::string_view key, float value) {
  Set(key, ValueKind::Float, ValueTable::FloatBits(value));
}

void SqliteStore::Set(std::string_view key, ValueKind kind, uint32_t bits) {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  ValueTable::Entry* entry = _values.Set(key, kind, bits);
  // The flag keeps an entry from being listed twice. Setting a key to 5 and then to 7 before a
  // commit leaves one pointer, and the commit writes 7.
  if (entry && !entry->second.pending) {
    entry->second.pending = true;
    _pending.push_back(entry);
  }
}

// Everything written before is either committed already or pending, so committing the
// pending writes makes all of them durable.
bool SqliteStore::Flush() {
  return CommitPending();
}

bool SqliteStore::CommitPending() {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  if (_pending.empty()) return true;
  if (_alreadyRunning) return false;
  if (!_db) {
    CannotSave("no save file is open (" + EscapeBytes(_path) + ")");
    return false;
  }
  std::string error;
  int rc = _db->Write(_pending, &error);
  if (rc != 0 && SaveDatabase::IsDamage(rc)) {
    _db->CloseAsFound();
    _db.reset();
    StartFresh(error);
    if (!_db) return false;
    rc = _db->Write(_pending, &error);
  }
  if (rc != 0) {
    // A full disk or a folder made read-only: the values stay pending and in memory, and the
    // next commit tries again.
    CannotSave("saving to " + EscapeBytes(_path) + " failed: " + error);
    return false;
  }
  for (ValueTable::Entry* entry : _pending) entry->second.pending = false;
  _pending.clear();
  return true;
}

void SqliteStore::CannotSave(const std::string& why) {
  // A commit that fails on every try therefore logs one line, not one per try.
  if (_cannotSave) return;
  _cannotSave = true;
  Log::Line("store: " + why + "; playing on from memory. Progress can't be saved here");
}

// Expects _db to be empty already, so no open connection holds the files being renamed.
void SqliteStore::StartFresh(const std::string& reason) {
  std::string error;
  const std::optional<std::string> movedTo = SaveFiles::SetAside(_path, &error);
  const std::string carried =
      _values.Size() > 0 ? ", carrying " + std::to_string(_values.Size()) + " readable value(s) over" : "";
  if (!movedTo) {
    MarkAllPending();
    CannotSave(EscapeBytes(_path) + " is damaged (" + reason + ") and could not be moved aside (" + error +
               ")");
    return;
  }
  // The new file's rows load into this throwaway table, which keeps Open from touching the carried
  // values in _values.
  ValueTable fresh;
  SaveDatabase::OpenError openError;
  _db = SaveDatabase::Open(_path, &fresh, &openError);
  MarkAllPending();
  if (!_db) {
    CannotSave(EscapeBytes(_path) + " could not be used (" + reason + "); moved it to " +
               EscapeBytes(*movedTo) + ", but a fresh store could not be created (" + openError.message +
               ")");
  } else {
    Log::Line("store: " + EscapeBytes(_path) + " could not be used (" + reason + "); moved it to " +
              EscapeBytes(*movedTo) + " and started a fresh store" + carried);
  }
}

void SqliteStore::MarkAllPending() {
  // Starting from an empty list matters: entries that were already pending would otherwise appear
  // twice.
  _pending.clear();
  for (auto& entry : _values.Entries()) {
    entry.second.pending = true;
    _pending.push_back(&entry);
  }
}

std::string SqliteStore::DefaultSavePath() {
  return SaveFiles::DefaultSavePath();
}

}  // namespace gelmo
