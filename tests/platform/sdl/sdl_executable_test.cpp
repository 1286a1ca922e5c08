// The built program at its edges: a window run with no display says so and fails instead of
// playing unseen, and --help / --version fail when their output cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/child_launcher.hpp"

namespace gelmo {
namespace {

const std::string kExe = std::string(GELMO_BINARY_DIR) + "/gelmo";
// The shell words that start the program (through the emulator in a cross build).
const std::string kRun = ChildLauncherPrefix() + "'" + kExe + "'";

// Exit code and standard error of a shell command.
std::pair<int, std::string> RunShell(const std::string& cmd) {
  std::string err;
  FILE* p = popen((cmd + " 2>&1 >/dev/null").c_str(), "r");
  if (!p) return {-1, ""};
  std::array<char, 256> buf{};
  while (fgets(buf.data(), int(buf.size()), p)) err += buf.data();
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

TEST(GelmoExecutable, AWindowRunWithoutADisplayStopsWithOneLineAndCodeOne) {
  if (!std::filesystem::exists(kExe)) GTEST_SKIP() << "build the gelmo target first";
  for (const char* driver : {"dummy", "offscreen"}) {
    auto [code, err] = RunShell("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=" + std::string(driver) +
                                " " + kRun + " --seconds 5");
    EXPECT_EQ(code, 1) << driver;
    EXPECT_EQ(err, "gelmo: no display found; use --headless or --screenshot\n") << driver;
  }
}

TEST(GelmoExecutable, HelpAndVersionFailWhenStandardOutputCannotBeWritten) {
  if (!std::filesystem::exists(kExe)) GTEST_SKIP() << "build the gelmo target first";
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  for (const char* flag : {"--help", "--version"}) {
    int status = std::system((kRun + " " + flag + " >/dev/full 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << flag;
    EXPECT_EQ(WEXITSTATUS(status), 1) << flag;
    status = std::system((kRun + " " + flag + " >/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0) << flag;
  }
}

}  // namespace
}  // namespace gelmo
