// Damage to the write-ahead log of a save whose process died with five commits in it: a bit
// flipped in every byte of the log header and in every field of every frame header, a flipped
// bit in a page, junk and cut logs. SQLite's recovery decides what a damaged log still holds (a
// header with one flipped bit is mended in a copy first); the store must show exactly that
// (never 0 coins while the database holds some, never half a commit), and when the log still
// holds commits that recovery drops, move the files aside with one log line so those commits
// stay on disk.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <random>
#include <vector>

#include "platform/log.hpp"
#include "platform/store/sqlite_store.hpp"
#include "store_test_folder.hpp"

namespace gelmo {
namespace {

namespace fs = store_test::fs;
using store_test::ReadFile;
using store_test::TempFolder;
using store_test::WriteFile;

constexpr int32_t kCheckpointedMoney = 8580;
constexpr int32_t kMoney[] = {9120, 10480, 11115, 11380, 11650};
constexpr int kCommits = 5;
constexpr size_t kLogHeader = 32;
constexpr size_t kFrameHeader = 24;

std::string RoundKey(int round) {
  return "round_" + std::to_string(round);
}

uint32_t Big32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The database holds the checkpointed money; the log holds five commits on top of it, as an
// older version of the game, which folded its log in only now and then, left them when killed.
void MakeCrashedSave(const std::string& path) {
  const std::string live = path + ".live";
  {
    SqliteStore store(live);
    store.SetInt("money", kCheckpointedMoney);
    ASSERT_TRUE(store.Flush());
  }
  store_test::LogOnlyWriter writer(live);
  for (int round = 1; round <= kCommits; ++round)
    writer.Commit({{"money", kMoney[round - 1]}, {"round", round}, {RoundKey(round), round}});
  for (const char* suffix : {"", "-wal"}) fs::copy_file(live + suffix, path + suffix);
}

// What SQLite itself recovers from a copy of the files: the rule the store follows.
std::pair<int, int> RecoveredBySqlite(const std::string& path, const std::string& scratch) {
  for (const char* suffix : {"", "-wal"})
    if (fs::exists(path + suffix)) fs::copy_file(path + suffix, scratch + suffix);
  sqlite3* db = nullptr;
  std::pair<int, int> got{-1, -1};
  if (sqlite3_open_v2(scratch.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    const char* sql =
        "SELECT (SELECT value FROM kv WHERE key = CAST('money' AS BLOB)), "
        "(SELECT value FROM kv WHERE key = CAST('round' AS BLOB))";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
      got = {sqlite3_column_int(stmt, 0),
             sqlite3_column_type(stmt, 1) == SQLITE_NULL ? 0 : sqlite3_column_int(stmt, 1)};
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return got;
}

constexpr char kHeaderFails[] = "header fails its check";
constexpr char kFrameFails[] = "committed write after a frame";

struct WalDamage {
  std::string name;
  // Changes the log; returns what the store's log line says when the log still holds commits
  // that recovery drops, else nothing.
  std::function<const char*(const std::string& wal)> make;
};

void Flip(const std::string& path, size_t at, unsigned char mask) {
  std::string bytes = ReadFile(path);
  ASSERT_LT(at, bytes.size());
  bytes[at] = static_cast<char>(bytes[at] ^ mask);
  WriteFile(path, bytes);
}

std::vector<WalDamage> Damages() {
  std::vector<WalDamage> all;
  // Every byte of the header (magic, version, page size, checkpoint count, salts, checksum):
  // SQLite then ignores the whole log.
  for (size_t at = 0; at < kLogHeader; ++at)
    all.push_back({"HeaderByte" + std::to_string(at), [at](const std::string& wal) {
                     Flip(wal, at, 0x01);
                     return kHeaderFails;
                   }});
  const std::pair<const char*, size_t> frameFields[] = {
      {"PageNumber", 3}, {"CommitSize", 7},           {"Salt1", 11}, {"Salt2", 15}, {"Checksum1", 19},
      {"Checksum2", 23}, {"Page", kFrameHeader + 300}};
  // One frame per commit: each commit changes the one page the few keys live on.
  for (int frame = 0; frame < kCommits; ++frame)
    for (const auto& [field, at] : frameFields)
      all.push_back({"Frame" + std::to_string(frame) + field, [frame, at = at](const std::string& wal) {
                       const std::string bytes = ReadFile(wal);
                       const size_t frameSize = kFrameHeader + Big32(bytes, 8);
                       Flip(wal, kLogHeader + frame * frameSize + at, 0x01);
                       return frame < kCommits - 1 ? kFrameFails : nullptr;
                     }});
  all.push_back({"Junk", [](const std::string& wal) {
                   std::mt19937 rng(7);
                   std::string junk(8000, '\0');
                   for (char& c : junk) c = static_cast<char>(rng());
                   WriteFile(wal, junk);
                   return kHeaderFails;
                 }});
  all.push_back({"CutInsideItsHeader", [](const std::string& wal) {
                   fs::resize_file(wal, 20);
                   return static_cast<const char*>(nullptr);
                 }});
  all.push_back({"CutInsideItsLastFrame", [](const std::string& wal) {
                   fs::resize_file(wal, fs::file_size(wal) - 100);
                   return static_cast<const char*>(nullptr);
                 }});
  return all;
}

class WalDamageTable : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
};

TEST_F(WalDamageTable, EveryCaseShowsWhatRecoveryKeepsAndSetsAsideOnlyDroppedCommits) {
  TempFolder folder;
  const std::string pristine = folder.File("pristine.db");
  MakeCrashedSave(pristine);
  {
    const std::string wal = ReadFile(pristine + "-wal");
    const size_t frameSize = kFrameHeader + Big32(wal, 8);
    ASSERT_EQ((wal.size() - kLogHeader) / frameSize, size_t{kCommits}) << "one frame per commit";
    for (int frame = 0; frame < kCommits; ++frame)
      ASSERT_NE(Big32(wal, kLogHeader + frame * frameSize + 4), 0u) << "frame " << frame << " is a commit";
  }
  int caseNumber = 0;
  for (const WalDamage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    const std::string path = folder.File("case" + std::to_string(++caseNumber) + ".db");
    for (const char* suffix : {"", "-wal"}) fs::copy_file(pristine + suffix, path + suffix);
    const char* dropped = damage.make(path + "-wal");
    const std::string database = ReadFile(path);
    const std::string log = ReadFile(path + "-wal");
    // A header with one flipped bit is mended in a copy, and every commit behind it is read.
    const bool mended = damage.name.rfind("HeaderByte", 0) == 0;
    const auto [money, round] = mended ? std::pair<int, int>{kMoney[kCommits - 1], kCommits}
                                       : RecoveredBySqlite(path, path + ".oracle");

    Log::Clear();
    {
      SqliteStore store(path);
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_EQ(store.GetInt("money"), money);
      EXPECT_GE(store.GetInt("money"), kCheckpointedMoney) << "never fewer coins than the database holds";
      EXPECT_EQ(store.GetInt("round"), round);
      for (int r = 1; r <= kCommits; ++r) EXPECT_EQ(store.HasKey(RoundKey(r)), r <= round) << "half a commit";
      if (dropped) {
        ASSERT_EQ(Log::Lines().size(), 1u);
        const std::string& line = Log::Lines().front();
        EXPECT_NE(line.find(dropped), std::string::npos) << line;
        EXPECT_EQ(line.find("mended copy") != std::string::npos, mended) << line;
        const size_t at = line.find("moved it to ") + 12;
        const std::string aside = line.substr(at, line.find(' ', at) - at);
        EXPECT_EQ(ReadFile(aside), database);
        EXPECT_EQ(ReadFile(aside + "-wal"), log) << "the dropped commits stay on disk";
        for (const std::string& name : folder.Names())
          EXPECT_EQ(name.find(".mend-"), std::string::npos) << name;
      } else {
        EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
      }
      store.SetInt("money", money + 1);
    }
    SqliteStore reopened(path);
    EXPECT_EQ(reopened.GetInt("money"), money + 1);
  }
}

}  // namespace
}  // namespace gelmo

namespace gelmo {
namespace {

using store_test::ReadFile;
using store_test::TempFolder;
namespace fs = store_test::fs;

// The values the database file holds alone, its log left out.
std::map<std::string, int32_t> DatabaseFileAlone(const std::string& path, const std::string& scratch,
                                                 const std::vector<std::string>& keys) {
  fs::copy_file(path, scratch);
  std::map<std::string, int32_t> values;
  SqliteStore store(scratch);
  for (const std::string& key : keys)
    if (store.HasKey(key)) values[key] = store.GetInt(key);
  return values;
}

TEST(WalFolding, EveryFlushLeavesItsCommitInTheDatabaseFileAndTheLogEmpty) {
  TempFolder folder;
  const std::string path = folder.File("save.db");
  SqliteStore store(path);
  for (int round = 1; round <= 3; ++round) {
    store.SetInt("money", 100 * round);
    store.SetInt("best", round);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(fs::exists(path + "-wal") ? fs::file_size(path + "-wal") : 0u, 0u) << "round " << round;
    const auto alone =
        DatabaseFileAlone(path, folder.File("alone" + std::to_string(round) + ".db"), {"money", "best"});
    EXPECT_EQ(alone, (std::map<std::string, int32_t>{{"money", 100 * round}, {"best", round}}));
  }
}

TEST(WalFolding, AnOlderSaveWithCommitsInItsLogKeepsEveryValueAndFoldsThemIn) {
  Log::SetEcho(false);
  TempFolder folder;
  const std::string path = folder.File("save.db");
  MakeCrashedSave(path);
  ASSERT_GT(fs::file_size(path + "-wal"), kLogHeader);
  Log::Clear();
  {
    SqliteStore store(path);
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
    EXPECT_EQ(store.GetInt("money"), kMoney[kCommits - 1]);
    EXPECT_EQ(store.GetInt("round"), kCommits);
    for (int r = 1; r <= kCommits; ++r) EXPECT_EQ(store.GetInt(RoundKey(r)), r);
    EXPECT_EQ(fs::file_size(path + "-wal"), 0u) << "folded in on opening";
    const auto alone =
        DatabaseFileAlone(path, folder.File("alone.db"), {"money", "round", RoundKey(kCommits)});
    EXPECT_EQ(alone.at("money"), kMoney[kCommits - 1]);
    EXPECT_EQ(alone.at(RoundKey(kCommits)), kCommits);
  }
  Log::SetEcho(true);
}

}  // namespace
}  // namespace gelmo
