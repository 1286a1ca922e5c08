// The log's file (--log): every line goes there whatever the echo settings, and a file that
// takes no bytes is reported, not ignored.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

}  // namespace
}  // namespace gelmo::testing
