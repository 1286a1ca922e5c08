#include "platform/store/save_database.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/quote.hpp"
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
    case SQLITE_CANTOPEN: return true;
    default: return false;
  }
}

// SQLite's messages can quote schema text from the file, which may be damaged: escaped.
std::string Describe(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return QuoteBytes(text, 160) + " (code " + std::to_string(rc) + ")";
}

constexpr char kHeaderMagic[] = "SQLite format 3";  // and its terminating NUL: 16 bytes
constexpr size_t kHeaderSize = 100;
constexpr size_t kWriteVersion = 18;  // 1 rollback journal, 2 write-ahead log
constexpr size_t kReadVersion = 19;

bool IsDatabaseHeader(std::string_view bytes) {
  return bytes.size() >= kHeaderSize &&
         bytes.compare(0, sizeof kHeaderMagic, std::string_view(kHeaderMagic, sizeof kHeaderMagic)) == 0;
}

// A bit flipped in the two version bytes makes SQLite open a good save read-only (3) or fail
// with an I/O error (4 and up), for good.
bool VersionBytesDamaged(std::string_view header) {
  auto ok = [](unsigned char b) { return b == 1 || b == 2; };
  return !ok(static_cast<unsigned char>(header[kWriteVersion])) ||
         !ok(static_cast<unsigned char>(header[kReadVersion]));
}

// Reads every row of kv, keeping those that pass their check. Returns SQLITE_OK when the
// table was read to its end, else the code it stopped with; `bad` counts rejected rows.
int ReadRows(sqlite3* db, ValueTable* out, int* bad, std::string* why) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value, row_check FROM kv", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    *why = "not a save file: " + Describe(db, rc);
    return rc;
  }
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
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
      valueOk = value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
      bits = ValueTable::IntBits(static_cast<int32_t>(value));
    } else if (kind == static_cast<int64_t>(ValueKind::Float)) {
      valueOk = value >= 0 && value <= std::numeric_limits<uint32_t>::max();
      bits = static_cast<uint32_t>(value);
    }
    if (!typesOk || !valueOk || check != SaveDatabase::RowCheck(key, static_cast<ValueKind>(kind), bits)) {
      ++*bad;
      continue;
    }
    out->Load(std::move(key), static_cast<ValueKind>(kind), bits);
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (rc != SQLITE_OK) *why = "cannot read the values: " + Describe(db, rc);
  sqlite3_finalize(stmt);
  return rc;
}

// Values from a save that cannot be opened for writing: through a read-only connection (the
// log included) when SQLite can make one, else from the database file alone.
ValueTable ReadWhatCanBeRead(const std::string& path) {
  ValueTable values;
  if (Files::KindAt(path) != Files::Kind::Regular) return values;
  bool companionsRegular = true;
  for (std::string_view suffix : SaveFiles::kCompanions) {
    const Files::Kind k = Files::KindAt(path + std::string(suffix));
    companionsRegular = companionsRegular && (k == Files::Kind::Missing || k == Files::Kind::Regular);
  }
  if (companionsRegular) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) ==
        SQLITE_OK) {
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      int bad = 0;
      std::string why;
      ValueTable read;
      const int rc = ReadRows(db, &read, &bad, &why);
      sqlite3_close(db);
      if (rc == SQLITE_OK && bad == 0) return read;
    } else {
      sqlite3_close(db);
    }
  }
  SaveDatabase::ReadFileOnly(path, &values);
  return values;
}

// Reads the save as it would be with `wal` for its log, from copies beside it that are removed
// again; the files themselves are left exactly as they are. Replaces `out` and returns true
// when every row was read and passed its check.
bool ReadThroughLog(const std::string& path, const std::string& wal, ValueTable* out) {
  std::string database;
  if (!Files::ReadRegular(path, SaveDatabase::kMaxFileBytes, &database, nullptr)) return false;
  const std::string copy = path + ".mend-" + std::to_string(::getpid());
  // Only files this process makes are ever removed.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    if (Files::KindAt(copy + suffix) != Files::Kind::Missing) return false;
  bool ok = false;
  if (Files::WriteWhole(copy, database, nullptr) && Files::WriteWhole(copy + "-wal", wal, nullptr)) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) ==
        SQLITE_OK) {
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      ValueTable read;
      int bad = 0;
      std::string why;
      if (ReadRows(db, &read, &bad, &why) == SQLITE_OK && bad == 0) {
        *out = std::move(read);
        ok = true;
      }
    }
    sqlite3_close(db);
  }
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((copy + suffix).c_str());
  return ok;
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

size_t SaveDatabase::ReadFileOnly(const std::string& path, ValueTable* out) {
  std::string bytes;
  if (!Files::ReadRegular(path, kMaxFileBytes, &bytes, nullptr) || !IsDatabaseHeader(bytes)) return 0;
  // An in-memory copy knows no journal: say so in its header.
  bytes[kWriteVersion] = 1;
  bytes[kReadVersion] = 1;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return 0;
  }
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  size_t count = 0;
  if (copy) {
    std::memcpy(copy, bytes.data(), bytes.size());
    const int rc = sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                                       static_cast<sqlite3_int64>(bytes.size()),
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc == SQLITE_OK) {
      ValueTable read;
      int bad = 0;
      std::string why;
      ReadRows(db, &read, &bad, &why);
      count = read.Size();
      for (auto& [key, value] : read.Entries()) out->Load(key, value.kind, value.bits);
    }
  }
  sqlite3_close(db);
  return count;
}

std::unique_ptr<SaveDatabase> SaveDatabase::Open(const std::string& path, ValueTable* values,
                                                 OpenError* error) {
  const std::string shown = EscapeBytes(path);
  auto refuse = [&](bool damaged, std::string message, ValueTable readable) -> std::unique_ptr<SaveDatabase> {
    error->damaged = damaged;
    error->message = std::move(message);
    error->readable = std::move(readable);
    return nullptr;
  };

  // What SQLite would trip over, looked at without reading anything that is not a regular file.
  const Files::Kind kind = Files::KindAt(path);
  if (kind != Files::Kind::Missing && kind != Files::Kind::Regular)
    return refuse(false, shown + " is " + Files::DescribeKind(path) + ", not a save file", {});
  for (std::string_view suffix : SaveFiles::kCompanions) {
    const std::string companion = path + std::string(suffix);
    const Files::Kind k = Files::KindAt(companion);
    if (k != Files::Kind::Missing && k != Files::Kind::Regular)
      return refuse(false,
                    EscapeBytes(companion) + " is " + Files::DescribeKind(companion) + ", not a journal file",
                    ReadWhatCanBeRead(path));
  }
  const uint64_t walSize = Files::RegularSize(path + "-wal");
  if (walSize > 0 && walSize <= kMaxFileBytes) {
    std::string wal;
    if (Files::ReadRegular(path + "-wal", kMaxFileBytes, &wal, nullptr)) {
      std::string damage = WalCheck::FindDamage(wal);
      if (!damage.empty()) {
        ValueTable readable = ReadWhatCanBeRead(path);
        if (std::optional<std::string> header = WalCheck::MendHeader(wal)) {
          wal.replace(0, header->size(), *header);
          if (ReadThroughLog(path, wal, &readable)) damage += "; its commits were read through a mended copy";
        }
        return refuse(true, damage, std::move(readable));
      }
    }
  }
  const uint64_t size = Files::RegularSize(path);
  if (size == 0 && walSize > 0) {
    // SQLite deletes the log of a database that has no pages, but a save always has pages
    // before anything reaches its log: the database was emptied or removed under it.
    return refuse(true, "the database file is empty or missing but its write-ahead log is not", {});
  }
  if (size > 0) {
    std::string header;
    if (Files::ReadPrefix(path, kHeaderSize, &header, nullptr) && IsDatabaseHeader(header) &&
        VersionBytesDamaged(header)) {
      ValueTable readable;
      ReadFileOnly(path, &readable);
      return refuse(true, "the database header is damaged", std::move(readable));
    }
  }

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  std::unique_ptr<SaveDatabase> db(new SaveDatabase(raw));
  // From here on a failure closes without SQLite's closing checkpoint: a file found
  // damaged is moved aside exactly as it was, and one left alone is left as it was.
  auto abandon = [&](int code, std::string message,
                     std::optional<ValueTable> readable = std::nullopt) -> std::unique_ptr<SaveDatabase> {
    db->CloseAsFound();
    const bool damaged = !IsCircumstance(code);
    if (!readable) {
      readable.emplace();
      if (damaged) ReadFileOnly(path, &*readable);
      else *readable = ReadWhatCanBeRead(path);
    }
    return refuse(damaged, std::move(message), std::move(*readable));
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
      if (verdict.empty() && text) verdict = text;
      else if (verdict == "ok") verdict = "more than one result";
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) return abandon(rc, "integrity check failed: " + Describe(raw, rc));
  const bool checked = verdict == "ok";

  rc = sqlite3_prepare_v2(raw, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
  int64_t objects = 0;
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    objects = sqlite3_column_int64(stmt, 0);
    rc = SQLITE_OK;
  }
  std::string schemaError = rc != SQLITE_OK ? "cannot read the schema: " + Describe(raw, rc) : "";
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) return abandon(IsCircumstance(rc) ? rc : SQLITE_CORRUPT, schemaError);

  ValueTable loaded;
  if (objects == 0 && checked) {
    if (db->ReadOnly()) return abandon(SQLITE_READONLY, "the save file is read-only");
    // A new save. Switching to WAL writes the first page straight into the database file,
    // so the file has pages before anything goes to the log.
    if ((rc = db->Exec("PRAGMA journal_mode=WAL", &message)) != SQLITE_OK) return abandon(rc, message);
    if ((rc = db->Exec("CREATE TABLE IF NOT EXISTS kv (key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                       "value INTEGER NOT NULL, row_check INTEGER NOT NULL) WITHOUT ROWID",
                       &message)) != SQLITE_OK)
      return abandon(rc, message);
    if (size == 0) SaveFiles::SyncFolder(path);
  } else {
    int bad = 0;
    std::string why;
    rc = ReadRows(raw, &loaded, &bad, &why);
    if (rc != SQLITE_OK && !IsCircumstance(rc))
      rc = SQLITE_CORRUPT;  // not one of ours, or its schema is damaged
    if (rc != SQLITE_OK) return abandon(rc, why, std::move(loaded));
    if (!checked)
      return abandon(SQLITE_CORRUPT, "integrity check failed: " + QuoteBytes(verdict, 160),
                     std::move(loaded));
    if (bad > 0)
      return abandon(SQLITE_CORRUPT, std::to_string(bad) + " stored value(s) are damaged", std::move(loaded));
    if (db->ReadOnly()) return abandon(SQLITE_READONLY, "the save file is read-only", std::move(loaded));
    if ((rc = db->Exec("PRAGMA journal_mode=WAL", &message)) != SQLITE_OK)
      return abandon(rc, message, std::move(loaded));
  }

  if ((rc = db->PrepareStatements(&message)) != SQLITE_OK) return abandon(rc, message, std::move(loaded));
  // A log left by a process that ended without folding it in (a save from an older version of
  // the game keeps many commits there) is folded into the database now.
  db->FoldLog();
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
    *error = std::string(sql) + ": " + QuoteBytes(message ? message : sqlite3_errstr(rc), 160) + " (code " +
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
    return rc;
  }
  FoldLog();
  return rc;
}

void SaveDatabase::FoldLog() {
  // The commit is durable in the log already; a checkpoint that fails (a full disk) leaves it
  // there, and the next commit folds both in.
  sqlite3_wal_checkpoint_v2(_db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

}  // namespace gelmo
