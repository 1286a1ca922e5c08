// Saves that cannot be opened as usual but still hold the player's progress: the store must
// show what they hold, never read, rename or remove anything that is not a regular file, and
// either carry the readable values into a fresh save (damage) or play on from memory and say
// once that progress can't be saved here (a save that cannot be written).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/log.hpp"
#include "platform/store/sqlite_store.hpp"
#include "store_test_folder.hpp"

namespace gelmo {
namespace {

namespace fs = store_test::fs;
using store_test::ReadFile;
using store_test::TempFolder;
using store_test::WriteFile;

constexpr int32_t kMoney = 8580;
// 300 keys of 49 to 51 bytes come to about 15 KB, which cannot fit one 4096-byte page, so the
// table has neighbours to lose when part of it is damaged.
constexpr int kKeys = 300;
// Matched as a substring of the store's log lines, so a change to the store's wording has to be
// made here too.
constexpr char kCannotSave[] = "Progress can't be saved here";

std::string KeyName(int i) {
  return "a_rather_long_key_name_so_the_table_spans_pages_" + std::to_string(i);
}

// A save closed normally: everything in the database file, no log beside it.
void MakeClosedSave(const std::string& path) {
  // There is no Flush here: the destructor has to commit the pending values when the function
  // returns, and only then do the tests touch the file.
  SqliteStore store(path);
  store.SetInt("money", kMoney);
  store.SetInt("best", 640);
  for (int i = 0; i < kKeys; ++i) store.SetInt(KeyName(i), i);
  store.SetInt("flipme_key", 42);
}

void FlipBit(const std::string& path, size_t offset, unsigned char mask) {
  std::string bytes = ReadFile(path);
  // In a helper, ASSERT leaves only the helper. It keeps the write below inside the string, but
  // the calling test goes on.
  ASSERT_LT(offset, bytes.size());
  bytes[offset] = static_cast<char>(bytes[offset] ^ mask);
  WriteFile(path, bytes);
}

// Relies on the store putting ".corrupt-" into the name of every file it moves aside, and looks
// only at names in this one folder.
bool NothingSetAside(const TempFolder& folder) {
  for (const std::string& name : folder.Names())
    if (name.find(".corrupt-") != std::string::npos) return false;
  return true;
}

class Recovery : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override { Log::SetEcho(true); }
  // Has to be declared before path, whose initializer already calls folder.File.
  TempFolder folder;
  std::string path = folder.File("save.db");
};

struct Companion {
  const char* name;
  // Appended to the save's full path to give the place where make creates the odd object.
  const char* suffix;
  std::function<void(const std::string& at)> make;
};

// clang-format off
const Companion kOddCompanions[] = {
    {"LogIsADirectory", "-wal", [](const std::string& at) { fs::create_directory(at); }},
    {"LogIsAFifo", "-wal", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
    {"LogLinksToDevZero", "-wal", [](const std::string& at) { fs::create_symlink("/dev/zero", at); }},
    {"SharedMemoryIsADirectory", "-shm", [](const std::string& at) { fs::create_directory(at); }},
    {"JournalIsAFifo", "-journal", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
};
// clang-format on

TEST_F(Recovery, ACompanionThatIsNotARegularFileIsNeverReadNorMovedAndTheValuesStillShow) {
  for (const Companion& c : kOddCompanions) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case, so an odd companion left by one cannot affect the next.
    TempFolder here;
    const std::string save = here.File("save.db");
    MakeClosedSave(save);
    const std::string at = save + c.suffix;
    c.make(at);
    // symlink_status does not follow links, so the /dev/zero case is recorded as a link and not as
    // the device behind it.
    const auto kindBefore = fs::symlink_status(at).type();
    Log::Clear();
    {
      SqliteStore store(save);
      EXPECT_EQ(store.GetInt("money"), kMoney);
      EXPECT_EQ(store.GetInt(KeyName(kKeys - 1), -1), kKeys - 1);
      EXPECT_FALSE(store.CanSave());
      store.SetInt("money", kMoney + 5);
      EXPECT_EQ(store.GetInt("money"), kMoney + 5) << "plays on from memory";
      EXPECT_FALSE(store.Flush());
    }
    // Counted after the store is gone, so the single line has to cover the open, the failed flush
    // and the close with a value still pending.
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines().front().find(kCannotSave), std::string::npos) << Log::Lines().front();
    EXPECT_NE(Log::Lines().front().find(c.suffix), std::string::npos) << "names what is wrong";
    EXPECT_EQ(fs::symlink_status(at).type(), kindBefore);
    EXPECT_TRUE(NothingSetAside(here));
  }
}

TEST_F(Recovery, AHugeSparseLogIsNotReadWhole) {
  MakeClosedSave(path);
  {
    const int fd = ::open((path + "-wal").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Growing the file with ftruncate leaves a hole of 4 GiB that reads as zeros and takes almost
    // no disk space. The shift needs off_t because 4 << 30 overflows a 32-bit int.
    ASSERT_EQ(::ftruncate(fd, off_t{4} << 30), 0);
    ::close(fd);
  }
  SqliteStore store(path);
  EXPECT_EQ(store.GetInt("money"), kMoney);
  EXPECT_TRUE(store.CanSave());
  store.SetInt("money", 1);
  EXPECT_TRUE(store.Flush());
}

TEST_F(Recovery, ASaveReachedThroughALinkIsTheFileItNamesAndTheLinkStays) {
  const std::string real = folder.File("real.db");
  MakeClosedSave(real);
  fs::create_symlink(real, path);
  {
    SqliteStore store(path);
    EXPECT_TRUE(store.CanSave());
    EXPECT_EQ(store.GetInt("money"), kMoney);
    store.SetInt("money", 1);
    EXPECT_TRUE(store.Flush());
  }
  // Had the store replaced the path by a rename, a regular file would now stand where the link
  // was.
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_TRUE(Log::Lines().empty());
  // Opened by its real name, to prove the write reached the target and not a new file at the
  // link's path.
  SqliteStore reopened(real);
  EXPECT_EQ(reopened.GetInt("money"), 1);
}

// A save kept in a synced folder through a link, on a machine where the folder holds no save
// yet: the link's target is created and saved to, at the first launch and every one after.
TEST_F(Recovery, ALinkToASaveNotMadeYetCreatesItsTarget) {
  fs::create_directory(folder.File("synced"));
  struct Case {
    const char* name;
    std::string target;  // what the link says
    std::string file;    // where the save lands
  } cases[] = {
      {"Absolute", folder.File("synced/a.db"), folder.File("synced/a.db")},
      {"Relative", "synced/b.db", folder.File("synced/b.db")},
      {"ThroughASecondLink", "c-link.db", folder.File("synced/c.db")},
  };
  fs::create_symlink(folder.File("synced/c.db"), folder.File("c-link.db"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string link = folder.File(std::string(c.name) + ".db");
    fs::create_symlink(c.target, link);
    for (int launch = 1; launch <= 2; ++launch) {
      SqliteStore store(link);
      EXPECT_TRUE(store.CanSave());
      EXPECT_EQ(store.GetInt("money"), launch == 1 ? 0 : 70);
      store.SetInt("money", 70);
      EXPECT_TRUE(store.Flush());
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_regular_file(c.file));
    SqliteStore real(c.file);
    EXPECT_EQ(real.GetInt("money"), 70);
  }
  EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
}

// What a link leads to that is not a regular file (or that never ends) is refused and left as
// it is; the game plays on from memory.
TEST_F(Recovery, ALinkToWhatIsNotAFileIsRefusedAndLeftAlone) {
  fs::create_directory(folder.File("dir"));
  fs::create_symlink(folder.File("loop2.db"), folder.File("loop1.db"));
  fs::create_symlink(folder.File("loop1.db"), folder.File("loop2.db"));
  // clang-format off
  const std::pair<const char*, std::string> cases[] = {
      {"ToADirectory", folder.File("dir")},
      {"ToADevice", "/dev/null"},
      {"InALoop", folder.File("loop1.db")},
      {"IntoAMissingFolder", folder.File("no/such/folder/save.db")},
  };
  // clang-format on
  for (const auto& [name, target] : cases) {
    SCOPED_TRACE(name);
    const std::string link = folder.File(std::string(name) + ".db");
    fs::create_symlink(target, link);
    Log::Clear();
    SqliteStore store(link);
    EXPECT_FALSE(store.CanSave());
    EXPECT_FALSE(store.Flush() && store.IsPersistent());
    EXPECT_TRUE(Log::Contains(kCannotSave));
    EXPECT_TRUE(fs::is_symlink(link));
  }
  EXPECT_TRUE(fs::is_directory(folder.File("dir")));
  EXPECT_TRUE(fs::is_empty(folder.File("dir")));
  EXPECT_FALSE(fs::exists(folder.File("no")));
  EXPECT_TRUE(NothingSetAside(folder));
}

// Two copies of the game on one save: the second neither shows the save's values (they may be
// stale by the time it writes) nor writes anything, even when it reaches the save by a link.
TEST_F(Recovery, ASecondStoreOnASaveInUseTouchesNothing) {
  MakeClosedSave(path);
  fs::create_symlink(path, folder.File("link.db"));
  const std::string before = ReadFile(path);
  {
    SqliteStore first(path);
    ASSERT_FALSE(first.AlreadyRunning());
    for (const std::string& second : {path, folder.File("link.db")}) {
      SqliteStore copy(second);
      EXPECT_TRUE(copy.AlreadyRunning());
      EXPECT_FALSE(copy.HasKey("money"));
      copy.SetInt("money", 0);
      EXPECT_FALSE(copy.Flush());
    }
    EXPECT_EQ(ReadFile(path), before) << "the second copies wrote nothing";
    first.SetInt("money", kMoney + 1);
    EXPECT_TRUE(first.Flush());
  }
  SqliteStore next(path);
  EXPECT_FALSE(next.AlreadyRunning()) << "the lock went with the first store";
  EXPECT_EQ(next.GetInt("money"), kMoney + 1);
  EXPECT_TRUE(NothingSetAside(folder));
}

TEST_F(Recovery, ADirectoryAtTheSavePathIsLeftAloneAndTheGamePlaysOnFromMemory) {
  fs::create_directory(path);
  // A witness inside the directory: it shows that the contents, too, are left as they were.
  WriteFile(path + "/mine.txt", "the user's own file");
  {
    SqliteStore store(path);
    EXPECT_FALSE(store.CanSave());
    store.SetInt("money", 3);
    EXPECT_EQ(store.GetInt("money"), 3);
    EXPECT_FALSE(store.Flush());
  }
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(ReadFile(path + "/mine.txt"), "the user's own file");
  EXPECT_TRUE(NothingSetAside(folder));
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines().front().find("a directory"), std::string::npos) << Log::Lines().front();
}

// Byte 18 says how SQLite may write the file and byte 19 how it may read it; a flipped bit
// there made a good save read-only (3) or unopenable (4 and up) for good.
TEST_F(Recovery, AFlippedBitInTheHeaderVersionBytesCarriesEveryValueIntoAFreshSave) {
  for (size_t byte : {size_t{18}, size_t{19}}) {
    for (int bit = 0; bit < 8; ++bit) {
      SCOPED_TRACE("byte " + std::to_string(byte) + " bit " + std::to_string(bit));
      TempFolder here;
      const std::string save = here.File("save.db");
      MakeClosedSave(save);
      // Both bytes are 2 in a database in WAL mode, so bit 0 makes 3, bit 1 makes 0 and bit 2
      // makes 6. Each of the 16 cases starts from a new save, so exactly one bit is wrong at a
      // time.
      FlipBit(save, byte, static_cast<unsigned char>(1u << bit));
      Log::Clear();
      {
        SqliteStore store(save);
        EXPECT_TRUE(store.CanSave());
        EXPECT_EQ(store.GetInt("money"), kMoney);
        EXPECT_EQ(store.GetInt("best"), 640);
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines().front().find("carrying"), std::string::npos) << Log::Lines().front();
        store.SetInt("money", kMoney + 1);
        EXPECT_TRUE(store.Flush());
      }
      Log::Clear();
      SqliteStore reopened(save);
      // The damage is dealt with once: the next open finds an ordinary save and has nothing to
      // report.
      EXPECT_TRUE(Log::Lines().empty());
      EXPECT_EQ(reopened.GetInt("money"), kMoney + 1);
      EXPECT_EQ(reopened.GetInt(KeyName(kKeys - 1), -1), kKeys - 1);
    }
  }
}

TEST_F(Recovery, ADamagedRowLosesOnlyItselfTheOtherValuesAreCarriedOver) {
  MakeClosedSave(path);
  const size_t at = ReadFile(path).find("flipme_key");
  ASSERT_NE(at, std::string::npos);
  // Offset 3 is the 'p' of "flipme_key"; 0x70 ^ 0x01 is 0x71, so the stored key now reads
  // "fliqme_key" while the rest of its row is unchanged.
  FlipBit(path, at + 3, 0x01);
  {
    SqliteStore store(path);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines().front().find("carrying"), std::string::npos) << Log::Lines().front();
    EXPECT_FALSE(store.HasKey("flipme_key"));
    EXPECT_EQ(store.GetInt("money"), kMoney);
  }
  Log::Clear();
  SqliteStore reopened(path);
  EXPECT_TRUE(Log::Lines().empty());
  EXPECT_EQ(reopened.GetInt("money"), kMoney);
  for (int i = 0; i < kKeys; ++i) ASSERT_EQ(reopened.GetInt(KeyName(i), -1), i);
}

// SQLite's messages quote schema text from the file; damaged, it may hold terminal escapes.
TEST_F(Recovery, DamagedSchemaTextIsLoggedEscaped) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The kv table is followed by a second table whose stored SQL is overwritten with text that does
  // not parse, so the next connection fails on reading the schema. A C++ hex escape takes in every
  // hex digit after it, so the character after \x1b or \x07 must not be one.
  const char* sql =
      "CREATE TABLE kv (key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value INTEGER NOT NULL, "
      "row_check INTEGER NOT NULL) WITHOUT ROWID;"
      "CREATE TABLE \"x\x1b[2Jy\x07\" (a);"
      "PRAGMA writable_schema=ON;"
      "UPDATE sqlite_master SET sql = 'CREATE TABLE \x1b[2J\x07 oops' WHERE name LIKE 'x%';";
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
  {
    SqliteStore store(path);
    EXPECT_TRUE(store.CanSave());
  }
  ASSERT_FALSE(Log::Lines().empty());
  for (const std::string& line : Log::Lines()) {
    // The searched text is four characters, a backslash and "x1b", not the escape byte itself.
    EXPECT_NE(line.find("\\x1b"), std::string::npos) << line;
    // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
    // comparison, though they are not control bytes.
    for (char ch : line) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a raw control byte in: " << line;
  }
}

// Writes that would grow a file fail, as on a full disk.
class FullDisk {
 public:
  FullDisk() {
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write just returns an error that SQLite can report.
    _oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &_old);
    rlimit none = _old;
    // Only the soft limit drops to 0. The hard limit stays, so the destructor may raise the soft
    // one again without privileges.
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  // The limit goes back before the handler, so no write can meet the limit while the signal is
  // deadly again.
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &_old);
    ::signal(SIGXFSZ, _oldHandler);
  }

 private:
  rlimit _old{};
  sighandler_t _oldHandler;
};

TEST_F(Recovery, AGoodSaveOnAFullDiskShowsItsValuesAndSaysOnceThatItCannotSave) {
  MakeClosedSave(path);
  const std::string database = ReadFile(path);
  {
    // Declared before the store and so destroyed after it: the store's closing commit runs under
    // the limit as well. The limit holds for the whole process, so the block is kept short.
    FullDisk full;
    SqliteStore store(path);
    EXPECT_EQ(store.GetInt("money"), kMoney);
    EXPECT_EQ(store.GetInt("best"), 640);
    store.SetInt("money", kMoney + 100);
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.CanSave());
    EXPECT_EQ(store.GetInt("money"), kMoney + 100);
    // The second failure is there for the count below, which allows the message only once.
    EXPECT_FALSE(store.Flush());
  }
  EXPECT_EQ(ReadFile(path), database);
  EXPECT_TRUE(NothingSetAside(folder));
  size_t said = 0;
  for (const std::string& line : Log::Lines()) said += line.find(kCannotSave) != std::string::npos;
  EXPECT_EQ(said, 1u);
}

// Runs `body` in a child process that cannot write where it is told (as an unprivileged user
// when the tests run as root, where permissions do not hold). Returns the child's exit code.
int RunUnprivileged(const std::function<int()>& body) {
  // The child works on a copy of this process's memory. Log lines and failed expectations there
  // never reach the parent, so body reports by its return value alone.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group has to change first, because a process that has given up root may no longer change
    // it. Exit code 100 means that dropping the rights failed.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // 200 stands for a child that did not exit by itself, for example one killed by a signal. Body
  // must not return 100 or 200, or the cases could not be told apart.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(Recovery, AGoodSaveThatCannotBeWrittenShowsItsValues) {
  struct Case {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;
  };
  // In the first case the file's own mode allows its owner to write, but no log can be created
  // beside it; in the second the folder is open and the file is not.
  for (const Case& c : {Case{"ReadOnlyFolder", 0555, 0644}, Case{"ReadOnlyFile", 0777, 0444}}) {
    SCOPED_TRACE(c.name);
    char base[] = "/tmp/gelmo-store-XXXXXX";
    // mkdtemp writes the final name into base, so base must be an array and not a pointer to a
    // literal. The folder starts with mode 0700, and the chmod below lets another user enter it.
    ASSERT_NE(::mkdtemp(base), nullptr);
    ::chmod(base, 0755);
    const std::string save = std::string(base) + "/save.db";
    MakeClosedSave(save);
    ::chmod(save.c_str(), c.fileMode);
    ::chmod(base, c.folderMode);
    const int code = RunUnprivileged([&] {
      Log::Clear();
      SqliteStore store(save);
      if (store.GetInt("money") != kMoney || store.GetInt("best") != 640) return 1;
      store.SetInt("money", 1);
      store.Flush();
      // Asked after the flush, so the store has tried to write by then.
      if (store.CanSave()) return 2;
      if (store.GetInt("money") != 1) return 3;
      return Log::Contains(kCannotSave) ? 0 : 4;
    });
    // 1 to 4 name the check in the child that failed.
    EXPECT_EQ(code, 0);
    ::chmod(base, 0755);
    // The folder had to become writable again first, or its entries could not be removed. The
    // error_code overload keeps a failed cleanup from throwing.
    std::error_code ec;
    fs::remove_all(base, ec);
  }
}

}  // namespace
}  // namespace gelmo
