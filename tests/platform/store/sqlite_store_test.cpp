/*
 * Runs SqliteStore against real files in a per-test folder and checks what a save keeps, when a
 * write reaches the disk, what happens when the file can't be opened, and where the default save
 * goes. The persistence tests write through one store and judge through a second one opened on the
 * same or copied files, because the first also answers from values it has not committed yet. The
 * fixture clears the shared log before each test, so an assertion on its lines covers that test
 * alone.
 */
#include "platform/store/sqlite_store.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "platform/log.hpp"
#include "store_test_folder.hpp"

namespace gelmo {
namespace {

using store_test::TempFolder;

// The alternative held in value picks both the setter and the getter that must succeed: 0 is
// stored as an integer, 0.5f as a float.
struct Case {
  std::string key;
  std::variant<int32_t, float> value;
};

// Keys must stay distinct, since the round-trip test writes the whole table before checking it and
// a repeat would overwrite an earlier row. Keys with an embedded NUL need the explicit length:
// built from the bare literal, "nul\0inside" would end up as "nul".
std::vector<Case> Cases() {
  const float inf = std::numeric_limits<float>::infinity();
  return {
      {"money", 0},
      {"best", 123456789},
      {"negative", -1},
      {"smallest", std::numeric_limits<int32_t>::min()},
      {"largest", std::numeric_limits<int32_t>::max()},
      {"MusicVolume", 0.5f},
      {"negzero", -0.0f},
      {"denormal", std::numeric_limits<float>::denorm_min()},
      {"huge", std::numeric_limits<float>::max()},
      {"neginf", -inf},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"", 17},
      {"it's \"quoted\"", 2},
      {"'); DROP TABLE kv; --", 3},
      {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xf0\x9f\x8e\xae", 4},
      {"tab\tnew\nline\\", 5.25f},
      {std::string("nul\0inside", 10), 6},
      {std::string("nul\0", 4), 7},
      {"\xff\xfe not utf-8", 8},
      {std::string(1000, 'k'), 9},
  };
}

// The fallback 99 appears nowhere in the table, so getting it back can only mean that the read
// found no value of that type. A failed ASSERT leaves just this helper, and the caller's loop goes
// on to the next case.
void ExpectHolds(const IStore& store, const Case& c) {
  SCOPED_TRACE("key of " + std::to_string(c.key.size()) + " bytes: " + c.key.substr(0, 30));
  ASSERT_TRUE(store.HasKey(c.key));
  if (const int32_t* i = std::get_if<int32_t>(&c.value)) {
    EXPECT_EQ(store.GetInt(c.key, 99), *i);
    EXPECT_EQ(store.GetFloat(c.key, 99.0f), 99.0f) << "an integer read as a float gives the fallback";
  } else {
    const float f = std::get<float>(c.value);
    const float got = store.GetFloat(c.key, 99.0f);
    // Compares bytes because == is wrong at both ends here: NaN never equals itself, and -0.0f
    // equals 0.0f, which would hide a lost sign.
    EXPECT_EQ(std::memcmp(&got, &f, sizeof f), 0) << "float changed its bits: " << got << " vs " << f;
    EXPECT_EQ(store.GetInt(c.key, 99), 99) << "a float read as an integer gives the fallback";
  }
}

void Write(IStore& store, const Case& c) {
  if (const int32_t* i = std::get_if<int32_t>(&c.value)) store.SetInt(c.key, *i);
  else store.SetFloat(c.key, std::get<float>(c.value));
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override { Log::SetEcho(true); }
  TempFolder folder;
  // Declared after folder because its initializer calls folder.File; members are built in
  // declaration order.
  std::string path = folder.File("save.db");
};

TEST_F(SqliteStoreTest, ValuesRoundTripAcrossAReopenWithTheirTypes) {
  {
    SqliteStore store(path);
    ASSERT_TRUE(store.IsPersistent());
    for (const Case& c : Cases()) Write(store, c);
    for (const Case& c : Cases()) ExpectHolds(store, c);
    EXPECT_TRUE(store.Flush());
  }
  SqliteStore reopened(path);
  for (const Case& c : Cases()) ExpectHolds(reopened, c);
  EXPECT_FALSE(reopened.HasKey("absent"));
  EXPECT_EQ(reopened.GetInt("absent", 12), 12);
  EXPECT_EQ(reopened.GetFloat("absent", 0.5f), 0.5f);
  // Two stored keys begin with these three bytes followed by a NUL, so cutting keys at the NUL on
  // writing or lookup would make this one exist.
  EXPECT_FALSE(reopened.HasKey(std::string("nul", 3))) << "keys compare exactly, embedded NUL included";
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SqliteStoreTest, AValueThatChangesTypeIsSavedWithItsNewType) {
  {
    SqliteStore store(path);
    store.SetInt("Mode", 1);
    ASSERT_TRUE(store.Flush());
    // The integer is already committed, so this write has to replace a row in the file, not just a
    // pending value.
    store.SetFloat("Mode", 0.75f);
  }
  SqliteStore reopened(path);
  EXPECT_EQ(reopened.GetInt("Mode", -5), -5);
  EXPECT_EQ(reopened.GetFloat("Mode"), 0.75f);
}

TEST_F(SqliteStoreTest, UnflushedWritesSurviveANormalClose) {
  {
    SqliteStore store(path);
    store.SetInt("countStartGame", 1);
    ASSERT_TRUE(store.Flush());
    // Written after the last flush and never committed by hand.
    store.SetInt("countStartGame", 2);
    store.SetInt("skin_6", 1);
    store.SetFloat("SoundVolume", 0.0f);
    // countStartGame counts again although it has a committed row, because its value went from 1
    // to 2; the two new keys make three.
    EXPECT_EQ(store.PendingCount(), 3u);
  }
  SqliteStore reopened(path);
  EXPECT_EQ(reopened.GetInt("countStartGame"), 2);
  EXPECT_EQ(reopened.GetInt("skin_6"), 1);
  EXPECT_EQ(reopened.GetFloat("SoundVolume", 0.5f), 0.0f);
}

// Copies the files of a store that is still open, as a crash at this moment would leave them.
void Snapshot(const std::string& from, const std::string& to) {
  // Commits may still sit in the write-ahead log, so the main file alone could miss them. SQLite
  // can rebuild its shared-memory index, so that file isn't copied.
  for (const char* suffix : {"", "-wal"})
    if (store_test::fs::exists(from + suffix))
      store_test::fs::copy_file(from + suffix, to + suffix, store_test::fs::copy_options::overwrite_existing);
}

TEST_F(SqliteStoreTest, WritesReachTheDiskOnlyWhenCommitted) {
  SqliteStore store(path);
  store.SetInt("best", 10);
  store.SetInt("money", 5);
  EXPECT_EQ(store.GetInt("best"), 10) << "readable at once, before any commit";
  Snapshot(path, folder.File("before.db"));
  ASSERT_TRUE(store.CommitPending());
  EXPECT_EQ(store.PendingCount(), 0u);
  Snapshot(path, folder.File("committed.db"));
  // Writing the value a key already holds leaves nothing to commit.
  store.SetInt("best", 10);
  EXPECT_EQ(store.PendingCount(), 0u);
  store.SetInt("money", 6);
  store.SetInt("money", 7);
  // Pending entries count keys, not writes: 6 and then 7 for money make one.
  EXPECT_EQ(store.PendingCount(), 1u);
  Snapshot(path, folder.File("pending.db"));
  ASSERT_TRUE(store.Flush());
  Snapshot(path, folder.File("flushed.db"));

  // nullopt means the key must be absent. pending.db still expects 5, as neither 6 nor 7 was
  // committed when it was copied.
  const std::pair<const char*, std::optional<int>> expected[] = {
      {"before.db", std::nullopt}, {"committed.db", 5}, {"pending.db", 5}, {"flushed.db", 7}};
  for (const auto& [name, money] : expected) {
    SCOPED_TRACE(name);
    SqliteStore copy(folder.File(name));
    EXPECT_EQ(copy.HasKey("money"), money.has_value());
    if (money) {
      EXPECT_EQ(copy.GetInt("money"), *money);
    }
  }
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SqliteStoreTest, WithoutAUsableFolderItKeepsValuesInMemoryAndReportsFailedFlushes) {
  const std::string missing = folder.File("no/such/folder/save.db");
  SqliteStore store(missing);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_FALSE(store.CanSave());
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_TRUE(Log::Contains("store: cannot open " + missing));
  EXPECT_TRUE(Log::Contains("Progress can't be saved here"));
  store.SetInt("money", 3);
  EXPECT_EQ(store.GetInt("money"), 3);
  // Drops the line logged on opening, so the emptiness check below covers only the two failed
  // commits.
  Log::Clear();
  EXPECT_FALSE(store.Flush());
  EXPECT_FALSE(store.CommitPending());
  EXPECT_TRUE(Log::Lines().empty()) << "said once, not at every commit";
  EXPECT_FALSE(store_test::fs::exists(folder.File("no")));
}

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) _old = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (_old) ::setenv(_name.c_str(), _old->c_str(), 1);
    else ::unsetenv(_name.c_str());
  }

 private:
  std::string _name;
  // Empty when the variable was unset, so the destructor unsets it again instead of leaving an
  // empty string.
  std::optional<std::string> _old;
};

TEST_F(SqliteStoreTest, DefaultSavePathFollowsTheXdgDataFolder) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", folder.File("data").c_str());
    EXPECT_EQ(SqliteStore::DefaultSavePath(), folder.File("data") + "/gelmo/save.db");
    // The folder exists only because the call above created it, so the path check has to come
    // first.
    EXPECT_TRUE(store_test::fs::is_directory(folder.File("data/gelmo")));
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", folder.File("home").c_str());
    EXPECT_EQ(SqliteStore::DefaultSavePath(), folder.File("home") + "/.local/share/gelmo/save.db");
    EXPECT_TRUE(store_test::fs::is_directory(folder.File("home/.local/share/gelmo")));
  }
  {
    // A relative XDG_DATA_HOME is invalid and ignored.
    ScopedEnv xdg("XDG_DATA_HOME", "relative");
    ScopedEnv home("HOME", folder.File("home").c_str());
    EXPECT_EQ(SqliteStore::DefaultSavePath(), folder.File("home") + "/.local/share/gelmo/save.db");
  }
}

}  // namespace
}  // namespace gelmo
