// The save store on arbitrary files: the bytes become a save and its write-ahead log (the first
// four bytes say where the database ends), and the store must open it, serve reads, take a
// write and flush, whatever the files hold. Seeds (a sound save, and one with commits in its
// log) are written into an empty corpus folder at start.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.hpp"
#include "platform/store/save_database.hpp"
#include "platform/store/sqlite_store.hpp"

namespace {

namespace fs = std::filesystem;

std::string Folder() {
  static const std::string folder = [] {
    std::string f = (fs::temp_directory_path() / ("gelmo-save-fuzz-" + std::to_string(::getpid()))).string();
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Pack(const std::string& database, const std::string& log) {
  std::string out(4, '\0');
  const uint32_t n = static_cast<uint32_t>(database.size());
  std::memcpy(out.data(), &n, 4);
  return out + database + log;
}

// The store folds each commit into the database at once; a save with commits in its log is what
// an older version left when it was killed, written here by a connection that never folds.
void CommitToLogOnly(sqlite3* db, const std::string& key, int32_t value) {
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, kind, value, row_check) VALUES (?1, ?2, ?3, ?4)",
                     -1, &stmt, nullptr);
  sqlite3_bind_blob(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(stmt, 2, static_cast<int>(gelmo::ValueKind::Int));
  sqlite3_bind_int64(stmt, 3, value);
  sqlite3_bind_int64(
      stmt, 4, gelmo::SaveDatabase::RowCheck(key, gelmo::ValueKind::Int, gelmo::ValueTable::IntBits(value)));
  sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void WriteSeeds(const std::string& corpus) {
  std::error_code ec;
  if (!fs::is_directory(corpus, ec) || !fs::is_empty(corpus, ec)) return;
  const std::string live = Folder() + "/seed.db";
  {
    gelmo::SqliteStore store(live);
    store.SetInt("money", 8580);
    store.SetInt("best", 640);
    store.SetFloat("MusicVolume", 0.5f);
    store.Flush();
  }
  Write(corpus + "/sound", Pack(Read(live), ""));
  sqlite3* db = nullptr;
  sqlite3_open_v2(live.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
  for (int round = 1; round <= 3; ++round) CommitToLogOnly(db, "round", round);
  Write(corpus + "/crashed", Pack(Read(live), Read(live + "-wal")));
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  gelmo::Log::SetEcho(false);
  for (int i = 1; i < *argc; ++i)
    if ((*argv)[i][0] != '-') {
      WriteSeeds((*argv)[i]);
      break;
    }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t split = 0;
  std::memcpy(&split, data, 4);
  const std::string rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  split = static_cast<uint32_t>(std::min<size_t>(split, rest.size()));
  const std::string path = Folder() + "/save.db";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Folder(), ec)) fs::remove_all(entry.path(), ec);
  Write(path, rest.substr(0, split));
  if (split < rest.size()) Write(path + "-wal", rest.substr(split));
  gelmo::Log::Clear();
  {
    gelmo::SqliteStore store(path);
    store.GetInt("money", 0);
    store.GetFloat("MusicVolume", 0.5f);
    store.SetInt("money", 12345);
    store.Flush();
    if (store.GetInt("money", 0) != 12345) std::abort();  // a write is readable at once, saved or not
  }
  return 0;
}
