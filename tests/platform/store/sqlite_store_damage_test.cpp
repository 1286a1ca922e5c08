// Damaged saves: whatever the damage, the damaged files are moved aside together and left
// byte for byte as they were, one log line names the old and the new path, and a fresh
// save starts and works. Damage found mid-session also keeps the values in memory. (Damage
// to the write-ahead log is in sqlite_store_wal_damage_test.cpp: SQLite's recovery decides.)
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <random>

#include "platform/log.hpp"
#include "platform/store/sqlite_store.hpp"
#include "store_test_folder.hpp"

namespace gelmo {
namespace {

namespace fs = store_test::fs;
using store_test::ReadFile;
using store_test::TempFolder;
using store_test::WriteFile;

constexpr int kKeys = 300;

std::string KeyName(int i) {
  return "a_rather_long_key_name_so_the_table_spans_pages_" + std::to_string(i);
}

// A save closed normally: no log left beside it.
void MakeClosedSave(const std::string& path) {
  SqliteStore store(path);
  for (int i = 0; i < kKeys; ++i) store.SetInt(KeyName(i), i);
  store.SetInt("flipme_key", 42);
}

std::string RoundKey(int round) {
  return "round_" + std::to_string(round);
}

// The files of a save whose process died after five flushes: the database and a log
// holding the table's creation and five committed transactions.
void MakeCrashedSave(const std::string& path) {
  std::string live = path;
  live.append(".live");
  store_test::LogOnlyWriter writer(live);
  for (int round = 1; round <= 5; ++round) writer.Commit({{"round", round}, {RoundKey(round), round}});
  for (const char* suffix : {"", "-wal"}) fs::copy_file(live + suffix, path + suffix);
}

std::string Junk(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

void FlipBit(const std::string& path, size_t offset, unsigned char mask = 0x10) {
  std::string bytes = ReadFile(path);
  ASSERT_LT(offset, bytes.size());
  bytes[offset] = static_cast<char>(bytes[offset] ^ mask);
  WriteFile(path, bytes);
}

void Truncate(const std::string& path, size_t size) {
  fs::resize_file(path, size);
}

struct Damage {
  const char* name;
  std::function<void(const std::string& path)> make;
};

// clang-format off
const Damage kDamages[] = {
    {"JunkDatabase", [](const std::string& p) { WriteFile(p, Junk(10000, 1)); }},
    {"TruncatedDatabase",
     [](const std::string& p) {
       MakeClosedSave(p);
       Truncate(p, fs::file_size(p) / 2);
     }},
    {"DatabaseWithAFlippedBitInAStoredKey",
     [](const std::string& p) {
       MakeClosedSave(p);
       const size_t at = ReadFile(p).find("flipme_key");
       ASSERT_NE(at, std::string::npos);
       FlipBit(p, at + 3, 0x01);
     }},
    {"DatabaseWithAFlippedBitInItsHeader",
     [](const std::string& p) {
       MakeClosedSave(p);
       FlipBit(p, 3);
     }},
    {"NotASaveFile",
     [](const std::string& p) {
       sqlite3* db = nullptr;
       sqlite3_open(p.c_str(), &db);
       sqlite3_exec(db, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')", nullptr, nullptr,
                    nullptr);
       sqlite3_close(db);
     }},
    {"DatabaseEmptiedUnderItsLog",
     [](const std::string& p) {
       MakeCrashedSave(p);
       Truncate(p, 0);
     }},
};
// clang-format on

void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

class DamagedSave : public ::testing::TestWithParam<Damage> {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override { Log::SetEcho(true); }
  TempFolder folder;
  std::string path = folder.File("save.db");
};

TEST_P(DamagedSave, IsMovedAsideWholeAndAFreshSaveStarts) {
  GetParam().make(path);
  std::error_code ec;
  fs::remove(path + ".live", ec);
  fs::remove(path + ".live-wal", ec);
  const bool hadLog = fs::exists(path + "-wal");
  const std::string database = ReadFile(path);
  const std::string log = hadLog ? ReadFile(path + "-wal") : "";
  Log::Clear();

  {
    SqliteStore store(path);
    ASSERT_EQ(Log::Lines().size(), 1u);
    const std::string& line = Log::Lines().front();
    EXPECT_EQ(line.rfind("store: " + path + " ", 0), 0u) << line;
    const std::string marker = "moved it to ";
    const size_t at = line.find(marker);
    ASSERT_NE(at, std::string::npos) << line;
    const std::string aside =
        line.substr(at + marker.size(), line.find(' ', at + marker.size()) - at - marker.size());
    EXPECT_EQ(aside.rfind(path + ".corrupt-", 0), 0u) << line;

    // Nothing deleted, nothing changed, nothing separated.
    EXPECT_EQ(ReadFile(aside), database);
    // Opening a save in WAL mode creates an empty log beside it, which moves along.
    if (hadLog || fs::exists(aside + "-wal")) {
      EXPECT_EQ(ReadFile(aside + "-wal"), log);
    }

    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("flipme_key"));
    EXPECT_FALSE(store.HasKey("round"));
    store.SetInt("money", 12);
    EXPECT_TRUE(store.Flush());
    store.SetFloat("MusicVolume", 0.0f);
  }
  Log::Clear();
  SqliteStore reopened(path);
  EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
  EXPECT_EQ(reopened.GetInt("money"), 12);
  EXPECT_EQ(reopened.GetFloat("MusicVolume", 0.5f), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Store, DamagedSave, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                           return std::string(info.param.name);
                         });

class SaveDamage : public DamagedSave {};

TEST_F(SaveDamage, EachSetAsideGetsItsOwnName) {
  std::set<std::string> asides;
  for (uint32_t round = 0; round < 3; ++round) {
    const std::string junk = Junk(5000, 10 + round);
    WriteFile(path, junk);
    WriteFile(path + "-wal", Junk(3000, 20 + round));
    Log::Clear();
    { SqliteStore store(path); }
    ASSERT_EQ(Log::Lines().size(), 1u);
    const std::string& line = Log::Lines().front();
    const size_t at = line.find("moved it to ") + 12;
    const std::string aside = line.substr(at, line.find(' ', at) - at);
    EXPECT_EQ(ReadFile(aside), junk);
    EXPECT_TRUE(fs::exists(aside + "-wal"));
    asides.insert(aside);
  }
  // Three sets in (most likely) the same second, none overwriting another.
  EXPECT_EQ(asides.size(), 3u);
  for (const std::string& aside : asides)
    EXPECT_TRUE(folder.Names().count(fs::path(aside).filename().string()));
}

TEST_F(SaveDamage, ALogCutInsideItsLastFrameIsAnInterruptedWriteNotDamage) {
  MakeCrashedSave(path);
  Truncate(path + "-wal", fs::file_size(path + "-wal") - 100);
  Log::Clear();
  SqliteStore store(path);
  EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
  // The cut frame held the fifth flush; the four before it are intact.
  EXPECT_EQ(store.GetInt("round"), 4);
  EXPECT_EQ(store.GetInt(RoundKey(4)), 4);
  EXPECT_FALSE(store.HasKey(RoundKey(5)));
  for (const std::string& name : folder.Names()) EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
}

TEST_F(SaveDamage, ALogRestartedOverOlderFramesIsNotDamage) {
  const std::string live = folder.File("live.db");
  store_test::LogOnlyWriter writer(live);
  for (int round = 1; round <= 8; ++round) writer.Commit({{RoundKey(round), round}});
  // Once everything is checkpointed the next commit starts the log again from its first
  // frame, with new salts; the frames of the older generation stay behind it in the file.
  writer.Exec("PRAGMA wal_checkpoint(RESTART)");
  const auto sizeBefore = fs::file_size(live + "-wal");
  writer.Commit({{"round", 9}});
  ASSERT_EQ(fs::file_size(live + "-wal"), sizeBefore) << "the log was reused in place";
  for (const char* suffix : {"", "-wal"}) fs::copy_file(live + suffix, path + suffix);

  Log::Clear();
  SqliteStore crashed(path);
  EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
  EXPECT_EQ(crashed.GetInt("round"), 9);
  EXPECT_EQ(crashed.GetInt(RoundKey(8)), 8);
}

TEST_F(SaveDamage, DamageFoundWhileSavingKeepsEveryValueInMemoryAndInTheFreshSave) {
  MakeClosedSave(path);
  std::optional<SqliteStore> store(std::in_place, path);
  ASSERT_EQ(store->GetInt(KeyName(7)), 7);

  // Another connection changes the file, so the store can no longer trust its cached
  // pages and reads the table again; then the table's pages are overwritten with junk.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE side (x)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  std::string bytes = ReadFile(path);
  const size_t pageSize = 4096;
  ASSERT_GT(bytes.size(), 2 * pageSize);
  const std::string junk = Junk(bytes.size() - pageSize, 3);
  bytes.replace(pageSize, junk.size(), junk);
  WriteFile(path, bytes);

  Log::Clear();
  store->SetInt("money", 77);
  EXPECT_TRUE(store->Flush()) << "the values went to the fresh save";
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines().front().find("store: " + path), std::string::npos);
  EXPECT_NE(Log::Lines().front().find(".corrupt-"), std::string::npos);
  EXPECT_EQ(store->GetInt(KeyName(kKeys - 1)), kKeys - 1);
  EXPECT_EQ(store->PendingCount(), 0u);
  store->SetInt("best", 5);  // pending at close

  size_t asideFiles = 0;
  for (const std::string& name : folder.Names()) asideFiles += name.find(".corrupt-") != std::string::npos;
  EXPECT_GE(asideFiles, 2u) << "the database and its log were moved together";

  store.reset();
  Log::Clear();
  SqliteStore reopened(path);
  EXPECT_TRUE(Log::Lines().empty());
  for (int i = 0; i < kKeys; ++i) ASSERT_EQ(reopened.GetInt(KeyName(i), -1), i);
  EXPECT_EQ(reopened.GetInt("flipme_key"), 42);
  EXPECT_EQ(reopened.GetInt("money"), 77);
  EXPECT_EQ(reopened.GetInt("best"), 5);
}

}  // namespace
}  // namespace gelmo
