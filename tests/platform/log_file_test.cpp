// The log's file (--log): every line goes there whatever the echo settings, and a file that
// takes no bytes is reported, not ignored.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/log.hpp"

namespace gelmo::testing {
namespace {

TEST(LogFile, EveryLineIsWrittenWhateverIsEchoed) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  Log::SetEcho(false);
  Log::SetFile(f);
  Log::Line("Shoot boss");
  Log::Line("store: committed");
  Log::SetFile(nullptr);
  Log::Line("Boss hand");  // after the file is let go
  EXPECT_FALSE(Log::FileFailed());
  std::rewind(f);
  char buffer[256] = {};
  size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buffer, n), "Shoot boss\nstore: committed\n");
}

#ifdef __linux__
TEST(LogFile, AFileThatTakesNoBytesIsReported) {
  std::FILE* f = std::fopen("/dev/full", "wb");
  ASSERT_NE(f, nullptr);
  Log::SetEcho(false);
  Log::SetFile(f);
  Log::Line("Shoot boss");
  Log::SetFile(nullptr);
  EXPECT_TRUE(Log::FileFailed()) << "the verdict outlives the file";
  std::fclose(f);
  std::FILE* g = std::tmpfile();
  Log::SetFile(g);
  EXPECT_FALSE(Log::FileFailed()) << "a new file starts clean";
  Log::SetFile(nullptr);
  std::fclose(g);
}
#endif

std::vector<std::string> g_echoed;
void Echo(std::string_view line, bool) {
  g_echoed.emplace_back(line);
}

// A desktop program is quiet on the console unless something is wrong: the log file gets every
// line, the console only warnings, and every line once verbose.
TEST(LogConsole, OnlyWarningsReachTheConsoleUnlessVerbose) {
  struct Case {
    const char* line;
    bool warning;
  } cases[] = {
      {"render: software with vsync", false},
      {"Video failed", false},  // the game's own diagnostics
      {"Shoot boss", false},
      {"store: cannot create the save folder /x: denied", true},
      {"audio: no sound device (ALSA); playing silently", true},
      {"text: render failed: x", true},
      {"routine: not started, its object is inactive", true},
      {"device: refused to open a non-web address", true},
  };
  Log::SetSink(&Echo);
  Log::SetEcho(true);
  for (bool verbose : {false, true}) {
    Log::SetVerbose(verbose);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.line);
      EXPECT_EQ(Log::IsWarning(c.line), c.warning);
      g_echoed.clear();
      Log::Line(c.line);
      EXPECT_EQ(g_echoed.size(), verbose || c.warning ? 1u : 0u);
    }
  }
  g_echoed.clear();
  Log::SetVerbose(false);
  Log::Warning("Something odd");
  EXPECT_EQ(g_echoed.size(), 1u) << "an explicit warning always reaches the console";
  Log::SetEcho(false);
  Log::SetSink(nullptr);
}

}  // namespace
}  // namespace gelmo::testing
