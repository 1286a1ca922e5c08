#include "platform/store/save_database.hpp"

#include <sqlite3.h>

#include <bit>
#include <cstring>
#include <limits>

#include "platform/log.hpp"
#include "platform/store/save_files.hpp"
#include "platform/store/wal_check.hpp"

namespace gelmo {
namespace {

// Errors that say nothing about the file's contents: the file must be left alone.
bool IsCircumstance(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
      return true;
    default:
      return false;
  }
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

bool HeaderIsBlank(const std::string& wal) {
  if (wal.size() < 32) return true;
  for (size_t i = 0; i < 32; ++i)
    if (wal[i] != 0) return false;
  return true;
}

// Damage SQLite would not report, or would repair by throwing data away.
std::string DamageBeforeOpen(const std::string& path, bool* readable) {
  *readable = true;
  const std::string walPath = path + "-wal";
  if (!SaveFiles::Exists(walPath)) return {};
  std::string wal;
  if (!SaveFiles::ReadAll(walPath, &wal)) {
    *readable = false;
    return "cannot read " + walPath;
  }
  std::string damage = WalCheck::FindDamage(wal);
  if (!damage.empty()) return damage;
  // SQLite deletes the log of a database that has no pages, but a save always has pages
  // before anything reaches its log.
  if (SaveFiles::Size(path).value_or(0) == 0 && !HeaderIsBlank(wal))
    return "the database file is empty or missing but its write-ahead log is not";
  return {};
}

}  // namespace

bool SaveDatabase::IsDamage(int rc) {
  const int base = rc & 0xff;
  return base == SQLITE_CORRUPT || base == SQLITE_NOTADB;
}

int64_t SaveDatabase::RowCheck(std::string_view key, ValueKind kind, uint32_t bits) {
  // FNV-1a over the key and then the fixed-size kind and value, so no two rows share a text.
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](unsigned char byte) {
    h ^= byte;
    h *= 1099511628211ull;
  };
  for (char c : key) mix(static_cast<unsigned char>(c));
  mix(static_cast<unsigned char>(kind));
  for (int i = 0; i < 4; ++i) mix(static_cast<unsigned char>(bits >> (8 * i)));
  return static_cast<int64_t>(h);
}

std::unique_ptr<SaveDatabase> SaveDatabase::Open(const std::string& path, ValueTable* values,
                                                 OpenError* error) {
  const std::optional<uint64_t> sizeBefore = SaveFiles::Size(path);
  const bool existed = SaveFiles::Exists(path);

  bool readable = true;
  std::string damage = DamageBeforeOpen(path, &readable);
  if (!damage.empty()) {
    *error = {readable, damage};
    return nullptr;
  }

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<SaveDatabase> db(new SaveDatabase(raw));
  // From here on a failure closes without SQLite's closing checkpoint: a file found
  // damaged is moved aside exactly as it was.
  auto abandon = [&](int code, std::string message) -> std::unique_ptr<SaveDatabase> {
    const bool cannotOpenExisting = (code & 0xff) == SQLITE_CANTOPEN && existed;
    *error = {cannotOpenExisting || (!IsCircumstance(code) && (code & 0xff) != SQLITE_CANTOPEN),
              std::move(message)};
    db->CloseAsFound();
    return nullptr;
  };
  if (rc != SQLITE_OK) return abandon(rc, "cannot open: " + Describe(raw, rc));
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, 2000);

  std::string message;
  if ((rc = db->Exec("PRAGMA synchronous=FULL", &message)) != SQLITE_OK) return abandon(rc, message);

  // quick_check answers one row "ok", or one row per problem found.
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &stmt, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      if (verdict.empty() && text)
        verdict = text;
      else if (verdict == "ok")
        verdict = "more than one result";
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) {
    std::string why = "integrity check failed: " + Describe(raw, rc);
    sqlite3_finalize(stmt);
    return abandon(rc, why);
  }
  sqlite3_finalize(stmt);
  if (verdict != "ok") return abandon(SQLITE_CORRUPT, "integrity check failed: " + verdict);

  rc = sqlite3_prepare_v2(raw, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
  int64_t objects = 0;
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    objects = sqlite3_column_int64(stmt, 0);
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) {
    std::string why = "cannot read the schema: " + Describe(raw, rc);
    sqlite3_finalize(stmt);
    return abandon(rc, why);
  }
  sqlite3_finalize(stmt);

  ValueTable loaded;
  if (objects == 0) {
    // A new save. Switching to WAL writes the first page straight into the database file,
    // so the file has pages before anything goes to the log.
    if ((rc = db->Exec("PRAGMA journal_mode=WAL", &message)) != SQLITE_OK) return abandon(rc, message);
    if ((rc = db->Exec("CREATE TABLE IF NOT EXISTS kv (key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                       "value INTEGER NOT NULL, row_check INTEGER NOT NULL) WITHOUT ROWID",
                       &message)) != SQLITE_OK)
      return abandon(rc, message);
    if (!sizeBefore || *sizeBefore == 0) SaveFiles::SyncFolder(path);
  } else {
    rc = sqlite3_prepare_v2(raw, "SELECT key, kind, value, row_check FROM kv", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
      // The file is a database but not one of ours (or its schema is damaged).
      std::string why = "not a save file: " + Describe(raw, rc);
      return abandon((rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc, why);
    }
    std::string bad;
    while (bad.empty() && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const int keyType = sqlite3_column_type(stmt, 0);
      const auto* keyData = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
      const int keySize = sqlite3_column_bytes(stmt, 0);
      std::string key = keyData ? std::string(keyData, static_cast<size_t>(keySize)) : std::string();
      const bool typesOk = keyType == SQLITE_BLOB && sqlite3_column_type(stmt, 1) == SQLITE_INTEGER &&
                           sqlite3_column_type(stmt, 2) == SQLITE_INTEGER &&
                           sqlite3_column_type(stmt, 3) == SQLITE_INTEGER;
      const int64_t kind = sqlite3_column_int64(stmt, 1);
      const int64_t value = sqlite3_column_int64(stmt, 2);
      const int64_t check = sqlite3_column_int64(stmt, 3);
      uint32_t bits = 0;
      bool valueOk = false;
      if (kind == static_cast<int64_t>(ValueKind::Int)) {
        valueOk =
            value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
        bits = ValueTable::IntBits(static_cast<int32_t>(value));
      } else if (kind == static_cast<int64_t>(ValueKind::Float)) {
        valueOk = value >= 0 && value <= std::numeric_limits<uint32_t>::max();
        bits = static_cast<uint32_t>(value);
      }
      if (!typesOk || !valueOk || check != RowCheck(key, static_cast<ValueKind>(kind), bits)) {
        bad = "a stored value is damaged";
        break;
      }
      loaded.Load(std::move(key), static_cast<ValueKind>(kind), bits);
    }
    if (bad.empty() && rc != SQLITE_DONE) bad = "cannot read the values: " + Describe(raw, rc);
    const int readRc = rc;
    sqlite3_finalize(stmt);
    if (!bad.empty()) return abandon(readRc == SQLITE_ROW ? SQLITE_CORRUPT : readRc, bad);
    if ((rc = db->Exec("PRAGMA journal_mode=WAL", &message)) != SQLITE_OK) return abandon(rc, message);
  }

  if ((rc = db->PrepareStatements(&message)) != SQLITE_OK) return abandon(rc, message);
  if (db->ReadOnly()) Log::Line("store: " + path + " is read-only; changes will not be saved");
  *values = std::move(loaded);
  return db;
}

SaveDatabase::~SaveDatabase() {
  if (!_db) return;
  FinalizeStatements();
  sqlite3_close(_db);
}

void SaveDatabase::CloseAsFound() {
  if (!_db) return;
  FinalizeStatements();
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(_db);
  _db = nullptr;
}

bool SaveDatabase::ReadOnly() const {
  return _db && sqlite3_db_readonly(_db, "main") == 1;
}

int SaveDatabase::Exec(const char* sql, std::string* error) {
  char* message = nullptr;
  const int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    *error = std::string(sql) + ": " + (message ? message : sqlite3_errstr(rc)) + " (code " +
             std::to_string(rc) + ")";
  }
  sqlite3_free(message);
  return rc;
}

int SaveDatabase::PrepareStatements(std::string* error) {
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&_upsert, "INSERT OR REPLACE INTO kv (key, kind, value, row_check) VALUES (?1, ?2, ?3, ?4)"},
      {&_begin, "BEGIN IMMEDIATE"},
      {&_commit, "COMMIT"},
  };
  for (auto& s : statements) {
    const int rc = sqlite3_prepare_v2(_db, s.sql, -1, s.stmt, nullptr);
    if (rc != SQLITE_OK) {
      *error = std::string("cannot prepare ") + s.sql + ": " + Describe(_db, rc);
      return rc;
    }
  }
  return SQLITE_OK;
}

void SaveDatabase::FinalizeStatements() {
  for (sqlite3_stmt** s : {&_upsert, &_begin, &_commit}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
}

int SaveDatabase::Write(const std::vector<ValueTable::Entry*>& entries, std::string* error) {
  std::string failure;
  auto run = [&](sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) failure = Describe(_db, rc);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  };
  int rc = run(_begin);
  for (size_t i = 0; rc == SQLITE_OK && i < entries.size(); ++i) {
    const std::string& key = entries[i]->first;
    const StoredValue& v = entries[i]->second;
    const int64_t stored =
        v.kind == ValueKind::Int ? int64_t{std::bit_cast<int32_t>(v.bits)} : int64_t{v.bits};
    // Keys come from outside and are bound, never spliced into the SQL text.
    sqlite3_bind_blob(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(_upsert, 2, static_cast<int>(v.kind));
    sqlite3_bind_int64(_upsert, 3, stored);
    sqlite3_bind_int64(_upsert, 4, RowCheck(key, v.kind, v.bits));
    rc = run(_upsert);
  }
  sqlite3_clear_bindings(_upsert);
  if (rc == SQLITE_OK) rc = run(_commit);
  if (rc != SQLITE_OK) {
    *error = failure;
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return rc;
}

}  // namespace gelmo
