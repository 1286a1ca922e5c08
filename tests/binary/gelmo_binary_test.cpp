// The executable on the files a player's machine can present: saves that are damaged, beside
// journals that are not files, in folders that cannot be written, on a full disk; and command
// line files that are directories, FIFOs or devices. Every case must end promptly with the
// right exit code and one clear line, never lose coins the save holds, and never rename,
// remove or hang on anything that is not a regular file the game made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.hpp"
#include "platform/store/sqlite_store.hpp"
#include "tools/child_launcher.hpp"

namespace gelmo {
namespace {

namespace fs = std::filesystem;

// Far from zero, so a game that fell back to an empty save can't pass for one that read these
// coins.
constexpr int32_t kMoney = 8580;
constexpr char kCannotSave[] = "Progress can't be saved here";

// A file that can't be opened reads as an empty string, so a missing file and an empty one look
// the same to the callers.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The defaults also describe a run that never started: a failed pipe returns code -1 and no text.
struct Outcome {
  int code = -1;  // exit code; 128 + signal when killed; -1 when it had to be stopped (a hang)
  std::string err;
};

struct RunOptions {
  RunOptions(std::optional<rlim_t> limit = std::nullopt, bool asUser = false)
      : fileSizeLimit(limit), unprivileged(asUser) {}
  std::optional<rlim_t> fileSizeLimit;  // bytes a file may grow to: a full disk
  bool unprivileged = false;            // as a user that permissions hold for, when run as root
  bool noDisplay = false;               // without DISPLAY and WAYLAND_DISPLAY: no desktop to show on
  std::string exe;                      // another copy of the program (beside its own data folder)
};

Outcome RunGelmo(const std::vector<std::string>& args, const std::string& /*folder*/,
                 RunOptions options = {}) {
  // GELMO_TEST_EXE runs the same cases against another build of the game (an older one, say).
  const char* exe = std::getenv("GELMO_TEST_EXE");
  std::vector<std::string> all = ChildLauncherWords();
  all.push_back(!options.exe.empty() ? options.exe : exe ? exe : GELMO_EXE);
  all.insert(all.end(), args.begin(), args.end());
  // Standard error goes through a pipe: a file could not grow under the file size limit.
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[0]);
    if (options.unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(120);
    if (options.fileSizeLimit) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (options.noDisplay) {
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
    }
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(121);
  }
  ::close(fds[1]);
  Outcome out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  bool open = true;
  while (open) {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) {
      char buffer[4096];
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n <= 0) open = false;
      else out.err.append(buffer, static_cast<size_t>(n));
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);  // a hang: reported as code -1
      ::waitpid(pid, nullptr, 0);
      ::close(fds[0]);
      return out;
    }
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return out;
}

// Newlines are counted, so text without a final newline doesn't count its last line. One complete
// message gives 1.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The coins the first frame of a run shows, from its trace.
std::optional<int> TracedMoney(const std::string& trace) {
  const std::string text = ReadFile(trace);
  const size_t at = text.find("\"money\":");
  if (at == std::string::npos) return std::nullopt;
  // The search key is 8 characters long, so the number starts right after it, and parsing stops at
  // the first character that isn't a digit. The first match in the file is the earliest frame.
  // Without a match the result is empty, which never equals the expected coins.
  return std::stoi(text.substr(at + 8));
}

// Looks at the direct entries of the folder and not into subfolders, so callers pass the folder
// that holds the save itself.
bool AnythingSetAside(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
  return false;
}

class Binary : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The template is a writable array because mkdtemp replaces the X characters in place. The
    // folder it creates is private to its owner, so it is opened up afterwards for the run that
    // gives up root and still has to write its trace here.
    char base[] = "/tmp/gelmo-binary-XXXXXX";
    ASSERT_NE(::mkdtemp(base), nullptr);
    folder = base;
    ::chmod(base, 0777);
  }
  void TearDown() override {
    Log::SetEcho(true);
    ::chmod(folder.c_str(), 0755);
    // The error code version doesn't throw, so a file that can't be removed doesn't turn a
    // finished test into a failure.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  std::string File(const std::string& name) const { return folder + "/" + name; }

  // Each command line is refused: exit code 2 and one line.
  void ExpectBadCommandLines(const std::vector<std::vector<std::string>>& cases) {
    for (const auto& args : cases) {
      std::string shown;
      for (const std::string& a : args) shown += a + " ";
      SCOPED_TRACE(shown);
      const Outcome out = RunGelmo(args, folder);
      EXPECT_EQ(out.code, 2) << out.err;
      EXPECT_EQ(Lines(out.err), 1) << out.err;
    }
  }

  // A save closed normally by the game's store, holding 8580 coins.
  std::string GoodSave(const std::string& name = "s.db") {
    // The store is a local object and is destroyed on return, so the database is closed before a
    // test damages it or starts the game on it.
    const std::string path = File(name);
    SqliteStore store(path);
    store.SetInt("money", kMoney);
    store.SetInt("best", 640);
    store.SetInt("skin_3", 1);
    store.SetInt("skin", 3);
    return path;
  }
  // Two frames with a fixed seed are enough, since the coins are read from the first frame of the
  // trace.
  std::vector<std::string> Play(const std::string& save, const std::string& trace) {
    return {"--headless", "--frames", "2", "--seed", "1", "--save", save, "--trace", trace};
  }

  std::string folder;
};

TEST_F(Binary, ASaveBesideALogThatIsNotAFileOrWithoutWritableRoomShowsItsCoinsAndPlaysOn) {
  struct Case {
    const char* name;
    std::function<void(const std::string& save)> make;
    RunOptions options;
  };
  // clang-format off
  const Case cases[] = {
      {"LogIsADirectory", [](const std::string& s) { fs::create_directory(s + "-wal"); }, {}},
      {"LogIsAFifo", [](const std::string& s) { ASSERT_EQ(::mkfifo((s + "-wal").c_str(), 0644), 0); }, {}},
      {"LogLinksToDevZero", [](const std::string& s) { fs::create_symlink("/dev/zero", s + "-wal"); }, {}},
      {"ReadOnlyFolder",
       [](const std::string& s) {
         ::chmod(s.c_str(), 0644);
         ::chmod(fs::path(s).parent_path().c_str(), 0555);
       },
       {std::nullopt, true}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = File(c.name);
    fs::create_directory(dir);
    ::chmod(dir.c_str(), 0777);
    const std::string save = dir + "/s.db";
    {
      // The inner block closes the store before the case puts its obstacle in place. An open
      // database could still be using the log's name.
      SqliteStore store(save);
      store.SetInt("money", kMoney);
    }
    c.make(save);
    // The trace goes next to the case's folder and not into it, as that folder may be read-only
    // during the run.
    const std::string trace = File(std::string(c.name) + ".jsonl");
    const Outcome out = RunGelmo(Play(save, trace), folder, c.options);
    ::chmod(dir.c_str(), 0777);
    EXPECT_EQ(out.code, 0) << out.err;
    EXPECT_NE(out.err.find(kCannotSave), std::string::npos) << out.err;
    EXPECT_EQ(TracedMoney(trace), kMoney) << "the coins the save holds are shown";
    EXPECT_FALSE(AnythingSetAside(dir));
  }
  // The obstacle must still be what it was: the game may play without saving, but may not clear
  // the name by removing or replacing what it finds.
  EXPECT_TRUE(fs::is_directory(File("LogIsADirectory/s.db-wal")));
  EXPECT_TRUE(fs::is_fifo(File("LogIsAFifo/s.db-wal")));
}

TEST_F(Binary, ASaveOnAFullDiskPlaysOnAndSaysSo) {
  const std::string save = GoodSave();
  const std::string before = ReadFile(save);
  // The bot starts a run, which writes the games count: that write cannot be saved.
  const Outcome out =
      RunGelmo({"--headless", "--bot", "--seconds", "20", "--save", save}, folder, {rlim_t{0}, false});
  // Failing to save is not a failure of the run, so the exit code stays 0 and the message is what
  // tells the player.
  EXPECT_EQ(out.code, 0) << out.err;
  EXPECT_NE(out.err.find(kCannotSave), std::string::npos) << out.err;
  // Compared byte for byte, so a write that got part of the way into the save would be noticed
  // even if the coins could still be read.
  EXPECT_EQ(ReadFile(save), before);
}

TEST_F(Binary, ADirectoryNamedAsTheSaveIsNeverRenamed) {
  const std::string dir = File("saves");
  fs::create_directory(dir);
  // The file inside shows that the folder's contents are left alone as well as its name.
  WriteFile(dir + "/notes.txt", "mine");
  const Outcome out = RunGelmo({"--headless", "--frames", "1", "--save", dir}, folder);
  EXPECT_EQ(out.code, 0) << out.err;
  EXPECT_NE(out.err.find(kCannotSave), std::string::npos) << out.err;
  EXPECT_EQ(ReadFile(dir + "/notes.txt"), "mine");
  EXPECT_FALSE(AnythingSetAside(folder));
}

TEST_F(Binary, DamageBesideAGoodDatabaseNeverShowsZeroCoins) {
  struct Case {
    const char* name;
    std::function<void(const std::string& save)> make;
  };
  // clang-format off
  const Case cases[] = {
      {"JunkLog",
       [](const std::string& s) {
         // A fixed seed makes the junk the same on every run, so a failure can be repeated.
         std::mt19937 rng(3);
         std::string junk(8000, '\0');
         for (char& ch : junk) ch = static_cast<char>(rng());
         WriteFile(s + "-wal", junk);
       }},
      {"FlippedWriteVersionByte",
       [](const std::string& s) {
         std::string bytes = ReadFile(s);
         // Bytes 18 and 19 of an SQLite header are the write and read versions, defined as 1 or 2.
         // Flipping the lowest bit gives 0 or 3, neither of them defined. A write version that is
         // too high makes SQLite treat the file as read-only.
         bytes[18] = static_cast<char>(bytes[18] ^ 0x01);
         WriteFile(s, bytes);
       }},
      {"FlippedReadVersionByte",
       [](const std::string& s) {
         std::string bytes = ReadFile(s);
         // Here 1 becomes 17 and 2 becomes 18. SQLite refuses to open a file whose read version is
         // too high, although the coins in its pages are untouched.
         bytes[19] = static_cast<char>(bytes[19] ^ 0x10);
         WriteFile(s, bytes);
       }},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string save = GoodSave(std::string(c.name) + ".db");
    c.make(save);
    const std::string trace = File(std::string(c.name) + ".jsonl");
    const Outcome out = RunGelmo(Play(save, trace), folder);
    EXPECT_EQ(out.code, 0) << out.err;
    EXPECT_EQ(TracedMoney(trace), kMoney) << out.err;
    EXPECT_EQ(out.err.find(kCannotSave), std::string::npos) << "the save stays writable: " << out.err;
    // And the next launch finds a sound save with the coins, without a word.
    const Outcome again = RunGelmo(Play(save, trace), folder);
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.err.find("store:"), std::string::npos) << again.err;
    EXPECT_EQ(TracedMoney(trace), kMoney);
  }
}

TEST_F(Binary, CommandLineFilesThatAreNotRegularFilesAreABadCommandLine) {
  const std::string dir = File("dir");
  fs::create_directory(dir);
  const std::string fifo = File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // A device node of our own (the null device) where the game may write, else a FIFO.
  const std::string device = File("device");
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    ASSERT_EQ(::mkfifo(device.c_str(), 0644), 0);
  }
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--frames", "1", "--input", dir},
      {"--headless", "--frames", "1", "--input", fifo},
      {"--headless", "--frames", "1", "--data", fifo},
      {"--headless", "--frames", "1", "--data", "/dev/zero"},
      {"--headless", "--frames", "1", "--trace", dir},
      {"--art-sheet", device},
      {"--art-sheet", dir},
      {"--screenshot", device, "--frames", "1"},
      // --log and --icon go through the same check: a FIFO with no reader never hangs the game.
      {"--headless", "--frames", "5", "--log", fifo},
      {"--headless", "--frames", "5", "--log", device},
      {"--headless", "--frames", "5", "--log", dir},
      {"--headless", "--frames", "5", "--log", File("dangling")},
      {"--icon", dir},
      {"--icon", fifo},
      {"--icon", device},
      {"--icon", File("to-dir")},
      {"--icon", File("loop")},
  };
  fs::create_symlink(File("nowhere/x"), File("dangling"));
  fs::create_symlink(dir, File("to-dir"));
  fs::create_symlink(File("loop"), File("loop"));
  ExpectBadCommandLines(cases);
  EXPECT_TRUE(fs::exists(fs::symlink_status(device))) << "the device node is still there";
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_FALSE(fs::exists(File("nowhere"))) << "a dangling link's target is not created";
}

// One file for two outputs would keep only the last one written (the trace over the log, or a
// trace over the save), and --art-sheet with --icon would do only one of the two.
TEST_F(Binary, TwoOutputsOnOneFileOrTwoFlagsThatEachEndTheProgramAreABadCommandLine) {
  const std::string save = GoodSave();
  const std::string before = ReadFile(save);
  fs::create_symlink(File("x.txt"), File("x-link"));
  WriteFile(File("x.txt"), "mine");
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--frames", "5", "--log", File("out"), "--trace", File("out")},
      {"--headless", "--frames", "5", "--log", File("x.txt"), "--trace", File("x-link")},
      {"--headless", "--frames", "5", "--log", File("out"), "--trace", folder + "/./out"},
      {"--headless", "--frames", "5", "--save", save, "--trace", save},
      {"--headless", "--bot", "--frames", "5", "--save", save, "--record", save},
      {"--headless", "--bot", "--frames", "5", "--record", File("out"), "--trace", File("out")},
      {"--screenshot", File("out"), "--trace", File("out")},
      {"--art-sheet", File("a.png"), "--icon", File("b.png")},
  };
  ExpectBadCommandLines(cases);
  EXPECT_EQ(ReadFile(save), before);
  EXPECT_EQ(ReadFile(File("x.txt")), "mine");
  for (const char* name : {"out", "a.png", "b.png"}) EXPECT_FALSE(fs::exists(File(name))) << name;
}

TEST_F(Binary, ALogPathWithControlBytesIsQuotedEscaped) {
  const Outcome out = RunGelmo({"--headless", "--frames", "5", "--log", File("no/\x1b[31m\x07/x")}, folder);
  EXPECT_EQ(out.code, 2) << out.err;
  EXPECT_EQ(Lines(out.err), 1) << out.err;
  EXPECT_NE(out.err.find("\\x1b"), std::string::npos) << out.err;
  for (char ch : out.err.substr(0, out.err.size() - 1))
    EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a raw control byte reached the terminal";
}

TEST_F(Binary, ABadScriptIsExitTwoWithOneEscapedShortLine) {
  struct Case {
    const char* name;
    std::string text;
  };
  // clang-format off
  const Case cases[] = {
      {"inf", "inf tap\n"},
      {"escapes", "1 \x1b]2;gotcha\x07\x1b[2J tap\n"},
      {"long", "1 " + std::string(1 << 20, 'q') + "\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string script = File(std::string(c.name) + ".txt");
    WriteFile(script, c.text);
    const Outcome out = RunGelmo({"--headless", "--frames", "1", "--input", script}, folder);
    EXPECT_EQ(out.code, 2) << out.err;
    EXPECT_EQ(Lines(out.err), 1) << out.err;
    // The million-character word must be cut short in the message, not quoted in full.
    EXPECT_LT(out.err.size(), 400u);
    // The final newline is left out because it is itself below 0x20. The cast matters where char
    // is signed: bytes from 0x80 up would be negative and fail. If the text is empty, the length
    // wraps to the largest value and substr still returns an empty string.
    for (char ch : out.err.substr(0, out.err.size() - 1))
      EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a raw control byte reached the terminal";
  }
}

TEST_F(Binary, BadDataUnderAnOddNameIsExitTwoWithOneEscapedLine) {
  // Control bytes sit in both the file name and the broken JSON, so the message has to escape
  // whichever of them it repeats.
  const std::string data = File("scene\x1b[2J\x07.json");
  WriteFile(data, "{\"camera\": \x1b]0;x\x07");
  const Outcome out = RunGelmo({"--headless", "--frames", "1", "--data", data}, folder);
  EXPECT_EQ(out.code, 2) << out.err;
  EXPECT_EQ(Lines(out.err), 1) << out.err;
  for (char ch : out.err.substr(0, out.err.size() - 1))
    EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a raw control byte reached the terminal";
}

TEST_F(Binary, AWriteThatFailsIsExitOneAndLeavesNoPartialFile) {
  const std::string shot = File("shot.png");
  const std::string sheet = File("sheet.png");
  WriteFile(sheet, "an older sheet");
  const RunOptions full{rlim_t{2000}, false};
  const std::string icon = File("icon.png");
  const std::string log = File("run.log");
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--screenshot", shot, "--frames", "1"}, shot},
      {{"--art-sheet", sheet}, sheet},
      {{"--icon", icon}, icon},
  };
  for (const auto& [args, target] : cases) {
    SCOPED_TRACE(args[0]);
    const bool existed = fs::exists(target);
    const std::string before = existed ? ReadFile(target) : "";
    const Outcome out = RunGelmo(args, folder, full);
    EXPECT_EQ(out.code, 1) << out.err;
    EXPECT_EQ(Lines(out.err), 1) << out.err;
    EXPECT_EQ(fs::exists(target), existed) << "no partial file, nothing removed";
    if (existed) {
      EXPECT_EQ(ReadFile(target), before);
    }
  }
  // Ten simulated minutes with the bot log each strike on a boss; no byte of it fits.
  const Outcome out = RunGelmo({"--headless", "--bot", "--seconds", "600", "--seed", "4", "--log", log},
                               folder, {rlim_t{0}, false});
  EXPECT_EQ(out.code, 1) << out.err;
  EXPECT_NE(out.err.find("the log could not be written completely"), std::string::npos) << out.err;
  EXPECT_FALSE(fs::exists(log)) << "no empty or partial log left";
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
}

// The game's own data folder with one of its files replaced: what the game reads from there
// must be looked at before it is opened (a FIFO would hang the open) and must be usable, or the
// game stops with one line naming the file and exit code 2.
TEST_F(Binary, AFileInTheDataFolderThatIsNotAUsableFileStopsTheGameWithOneLine) {
  const fs::path built = fs::path(GELMO_EXE).parent_path() / "data";
  const std::string fontName = "DejaVuSans-Bold.ttf";
  const std::string font = ReadFile((built / "fonts" / fontName).string());
  ASSERT_GT(font.size(), 100000u);
  struct Case {
    const char* name;
    const char* file;  // inside the data folder
    std::function<void(const std::string& at)> make;
    std::vector<std::string> args;
    const char* says;
  };
  const std::vector<std::string> headless = {"--headless", "--frames", "5"};
  const std::vector<std::string> screenshot = {"--screenshot", File("shot.png"), "--frames", "2"};
  const std::vector<std::string> window = {"--frames", "2", "--save", File("window.db")};
  auto fifo = [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); };
  auto directory = [](const std::string& at) { fs::create_directory(at); };
  // clang-format off
  const Case cases[] = {
      {"SceneDataFifo", "scene_data.json", fifo, headless, "a FIFO"},
      {"SceneDataDirectory", "scene_data.json", directory, headless, "a directory"},
      {"FontFifo", "fonts/DejaVuSans-Bold.ttf", fifo, screenshot, "a FIFO"},
      {"FontDirectory", "fonts/DejaVuSans-Bold.ttf", directory, screenshot, "a directory"},
      {"FontMissing", "fonts/DejaVuSans-Bold.ttf", [](const std::string&) {}, screenshot, "No such file"},
      {"FontTruncated", "fonts/DejaVuSans-Bold.ttf",
       [&font](const std::string& at) { WriteFile(at, font.substr(0, 30000)); }, screenshot, "cannot be used"},
      {"FontJunk", "fonts/DejaVuSans-Bold.ttf",
       [](const std::string& at) {
         std::mt19937 rng(5);
         std::string junk(60000, '\0');
         for (char& c : junk) c = static_cast<char>(rng());
         WriteFile(at, junk);
       },
       screenshot, "cannot be used"},
      {"FontEmpty", "fonts/DejaVuSans-Bold.ttf", [](const std::string& at) { WriteFile(at, ""); }, screenshot,
       "cannot be used"},
      {"FontJunkInAWindow", "fonts/DejaVuSans-Bold.ttf", [](const std::string& at) { WriteFile(at, "junk"); },
       window, "cannot be used"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path home = fs::path(folder) / c.name;
    fs::create_directories(home / "data" / "fonts");
    fs::copy_file(GELMO_EXE, home / "gelmo");
    fs::copy_file(built / "scene_data.json", home / "data" / "scene_data.json");
    WriteFile((home / "data" / "fonts" / fontName).string(), font);
    const std::string at = (home / "data" / c.file).string();
    fs::remove(at);
    c.make(at);
    RunOptions options;
    options.exe = (home / "gelmo").string();
    const auto started = std::chrono::steady_clock::now();
    const Outcome out = RunGelmo(c.args, folder, options);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60)) << "no hang";
    EXPECT_EQ(out.code, 2) << out.err;
    EXPECT_EQ(Lines(out.err), 1) << out.err;
    EXPECT_NE(out.err.find(fs::path(c.file).filename().string()), std::string::npos) << out.err;
    EXPECT_NE(out.err.find(c.says), std::string::npos) << out.err;
    EXPECT_EQ(out.err.find("larger than"), std::string::npos) << out.err;
  }
  EXPECT_FALSE(fs::exists(File("shot.png")));
}

// Starts the game in the background; the caller waits for it or kills it.
pid_t StartGelmo(const std::vector<std::string>& args) {
  const char* exe = std::getenv("GELMO_TEST_EXE");
  std::vector<std::string> all = ChildLauncherWords();
  all.push_back(exe ? exe : GELMO_EXE);
  all.insert(all.end(), args.begin(), args.end());
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, fd);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(121);
  }
  return pid;
}

// Whether the process holds a whole-file lock taken with flock (from the kernel's list).
bool HoldsAFileLock(pid_t pid) {
  std::ifstream in("/proc/locks");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string number, type, mode, access, holder;
    words >> number >> type >> mode >> access >> holder;
    if (type == "FLOCK" && holder == std::to_string(pid)) return true;
  }
  return false;
}

bool WaitForTheLock(pid_t pid) {
  for (int i = 0; i < 1200; ++i) {
    if (HoldsAFileLock(pid)) return true;
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return false;  // it ended
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A double click on the launcher: two copies on one save. The second touches nothing and says
// so, the first keeps playing and saving; a copy killed while it plays leaves no lock behind.
TEST_F(Binary, ASecondCopyOnTheSameSaveIsRefusedAndAKilledCopyLeavesNoLock) {
  const std::string save = GoodSave();
  fs::create_symlink(save, File("link.db"));
  const pid_t first =
      StartGelmo({"--headless", "--bot", "--seconds", "100000", "--seed", "3", "--save", save});
  ASSERT_TRUE(WaitForTheLock(first));
  const std::string trace = File("second.jsonl");
  for (const std::string& path : {save, File("link.db")}) {
    SCOPED_TRACE(path);
    const Outcome headless = RunGelmo(Play(path, trace), folder);
    EXPECT_EQ(headless.code, 1) << headless.err;
    EXPECT_EQ(Lines(headless.err), 1) << headless.err;
    EXPECT_NE(headless.err.find("Gelmo is already running"), std::string::npos) << headless.err;
    // A window with no desktop to show the notice on says it on standard error.
    RunOptions noDesktop;
    noDesktop.noDisplay = true;
    const Outcome window = RunGelmo({"--save", path, "--frames", "2"}, folder, noDesktop);
    EXPECT_EQ(window.code, 1) << window.err;
    EXPECT_NE(window.err.find("Gelmo is already running"), std::string::npos) << window.err;
  }
  EXPECT_EQ(Lines(ReadFile(trace)), 0) << "the second copy stopped before it played a frame";

  // The first copy plays on, paying the runs it finishes into the save; killed, it keeps them.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_EQ(::kill(first, SIGKILL), 0);
  ASSERT_EQ(::waitpid(first, nullptr, 0), first);
  const Outcome next = RunGelmo(Play(save, trace), folder);
  EXPECT_EQ(next.code, 0) << next.err;
  EXPECT_GE(TracedMoney(trace).value_or(0), kMoney) << "nothing lost";
  EXPECT_FALSE(AnythingSetAside(folder));
}

}  // namespace
}  // namespace gelmo
