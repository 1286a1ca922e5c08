// A scratch folder per test under the build tree (a real disk, so fsync does real work),
// and the file helpers the store tests share.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/save_database.hpp"
#include "platform/store/sqlite_store.hpp"

namespace gelmo::store_test {

namespace fs = std::filesystem;

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class TempFolder {
 public:
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    _path = fs::path(GELMO_BINARY_DIR) / "store_test_files" / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(_path);
    fs::create_directories(_path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string Path() const { return _path.string(); }
  std::string File(const std::string& name) const { return (_path / name).string(); }

  // The names of the files in the folder.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(_path)) names.insert(entry.path().filename().string());
    return names;
  }

 private:
  fs::path _path;
};

// Writes rows as the store does but leaves every commit in the write-ahead log: the files an
// older version of the game, which folded the log in only now and then, left behind when it
// was killed. Copy the files while it is open; closing it folds nothing in either.
class LogOnlyWriter {
 public:
  explicit LogOnlyWriter(const std::string& path) {
    { SqliteStore create(path); }  // the table, in a save that was closed normally
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    for (const char* sql :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA wal_autocheckpoint=0"})
      Exec(sql);
  }
  ~LogOnlyWriter() {
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(_db);
  }
  LogOnlyWriter(const LogOnlyWriter&) = delete;
  LogOnlyWriter& operator=(const LogOnlyWriter&) = delete;

  // One transaction.
  void Commit(const std::vector<std::pair<std::string, int32_t>>& values) {
    Exec("BEGIN IMMEDIATE");
    for (const auto& [key, value] : values) {
      sqlite3_stmt* stmt = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(
                    _db, "INSERT OR REPLACE INTO kv (key, kind, value, row_check) VALUES (?1, ?2, ?3, ?4)",
                    -1, &stmt, nullptr),
                SQLITE_OK);
      sqlite3_bind_blob(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(stmt, 2, static_cast<int>(ValueKind::Int));
      sqlite3_bind_int64(stmt, 3, value);
      sqlite3_bind_int64(stmt, 4, SaveDatabase::RowCheck(key, ValueKind::Int, ValueTable::IntBits(value)));
      EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
      sqlite3_finalize(stmt);
    }
    Exec("COMMIT");
  }
  void Exec(const char* sql) {
    ASSERT_EQ(sqlite3_exec(_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }

 private:
  sqlite3* _db = nullptr;
};

}  // namespace gelmo::store_test
