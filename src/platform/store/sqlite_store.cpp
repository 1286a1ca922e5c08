#include "platform/store/sqlite_store.hpp"

#include "platform/log.hpp"
#include "platform/store/save_database.hpp"
#include "platform/store/save_files.hpp"

namespace gelmo {

SqliteStore::SqliteStore(std::string path) : _path(std::move(path)) {
  SaveDatabase::OpenError error;
  _db = SaveDatabase::Open(_path, &_values, &error);
  if (_db) return;
  if (error.damaged) {
    StartFresh(error.message);
  } else {
    Log::Line("store: cannot open " + _path + " (" + error.message +
               "); the file is left untouched and progress will not be saved this session");
  }
}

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
  if (!_db) {
    Log::Line("store: cannot save " + std::to_string(_pending.size()) + " value(s): no save file is open (" +
               _path + ")");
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
    Log::Line("store: saving to " + _path + " failed: " + error);
    return false;
  }
  for (ValueTable::Entry* entry : _pending) entry->second.pending = false;
  _pending.clear();
  return true;
}

void SqliteStore::StartFresh(const std::string& reason) {
  std::string error;
  const std::optional<std::string> movedTo = SaveFiles::SetAside(_path, &error);
  if (!movedTo) {
    Log::Line("store: " + _path + " is damaged (" + reason + ") and could not be moved aside (" + error +
               "); progress will not be saved this session");
    return;
  }
  ValueTable fresh;
  SaveDatabase::OpenError openError;
  _db = SaveDatabase::Open(_path, &fresh, &openError);
  if (!_db) {
    Log::Line("store: " + _path + " could not be used (" + reason + "); moved it to " + *movedTo +
               ", but a fresh store could not be created (" + openError.message +
               "); progress will not be saved this session");
  } else {
    Log::Line("store: " + _path + " could not be used (" + reason + "); moved it to " + *movedTo +
               " and started a fresh store");
  }
  MarkAllPending();
}

void SqliteStore::MarkAllPending() {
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
