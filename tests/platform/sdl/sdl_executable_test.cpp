// The built program at its edges: a window run with no display says so and fails instead of
// playing unseen, --help / --version fail when their output cannot be written, and a damaged
// shipped data file stops the start with one line naming it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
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
  // A save of its own: the player's (or a game running meanwhile on the same machine) is left alone.
  const std::filesystem::path save =
      std::filesystem::temp_directory_path() / ("gelmo_no_display_" + std::to_string(getpid())) / "save.db";
  std::filesystem::create_directories(save.parent_path());
  const std::string run = kRun + " --seconds 5 --save '" + save.string() + "'";
  for (const char* driver : {"dummy", "offscreen"}) {
    auto [code, err] =
        RunShell("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=" + std::string(driver) + " " + run);
    EXPECT_EQ(code, 1) << driver;
    EXPECT_EQ(err, "gelmo: no display found; use --headless or --screenshot\n") << driver;
  }
  // SDL left to choose, on a machine without a display or a runtime folder: the libraries SDL
  // tries first complain about the folder; the game's line stands alone.
  auto [code, err] =
      RunShell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR " + run);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(err, "gelmo: no display found; use --headless or --screenshot\n");
  std::filesystem::remove_all(save.parent_path());
}

// A video offer pressed in the shop logs what the network does ("Video shown").
TEST(GelmoExecutable, AScreenshotRunSaysNothingOnStderrUnlessVerbose) {
  if (!std::filesystem::exists(kExe)) GTEST_SKIP() << "build the gelmo target first";
  const auto dir = std::filesystem::temp_directory_path();
  const std::string shot = (dir / "gelmo_quiet_shot.png").string(),
                    script = (dir / "gelmo_quiet_input.txt").string();
  std::FILE* f = std::fopen(script.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("0.2 click ShopButton\n2.5 click SkinOffer1\n", f);
  std::fclose(f);
  const std::string run = kRun + " --screenshot " + shot + " --frames 200 --input " + script;
  auto [code, err] = RunShell(run);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(err, "");
  auto [vcode, verr] = RunShell(run + " --verbose");
  EXPECT_EQ(vcode, 0);
  EXPECT_NE(verr.find("Video shown"), std::string::npos) << "verbose: the log's lines";
  std::filesystem::remove(shot);
  std::filesystem::remove(script);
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

TEST(GelmoExecutable, ADamagedShippedSceneDataFileIsRefusedWithOneLine) {
  if (!std::filesystem::exists(kExe)) GTEST_SKIP() << "build the gelmo target first";
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("gelmo_shipped_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  fs::copy_file(kExe, root / "gelmo");
  fs::copy(fs::path(GELMO_BINARY_DIR) / "data", root / "data", fs::copy_options::recursive);
  const fs::path data = root / "data" / "scene_data.json";
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  };
  std::string command = ChildLauncherPrefix() + "'";
  command += (root / "gelmo").string();
  command += "' --headless --seconds 1";
  const std::string large(4 * 1024 * 1024 + 1, ' ');
  for (const Case& c : {Case{"cut short", "{\"player\": ", "scene_data.json: "},
                        Case{"too large", large, "larger than 4194304 bytes"}}) {
    std::ofstream(data, std::ios::binary | std::ios::trunc) << c.text;
    auto [code, err] = RunShell(command);
    EXPECT_EQ(code, 2) << c.what;
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace gelmo
