// `gelmo --record` and `gelmo --replay --headless` as a server's script or a player would run
// them: a recorded run checks out with exit 0 and its one line, a file that is no replay of
// this game is exit 2 with one line why, and a replay that claims another ending is exit 3.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay/replay.hpp"
#include "tools/child_launcher.hpp"

namespace gelmo {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int code = -1;
  std::string out;  // standard output and error together
};

Ran Gelmo(const std::string& args) {
  std::string command;
  for (const std::string& w : ChildLauncherWords()) command += w + " ";
  const char* exe = std::getenv("GELMO_TEST_EXE");
  command += std::string(exe ? exe : GELMO_EXE) + " " + args + " 2>&1";
  Ran r;
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(ReplayBinary, ARecordedRunChecksOutAndOthersAreRefusedWithTheirCodes) {
  const fs::path folder = fs::temp_directory_path() / ("gelmo-replay-binary-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string run = (folder / "run.replay").string();
  Ran played = Gelmo("--headless --bot --seed 3 --seconds 25 --record " + run);
  ASSERT_EQ(played.code, 0) << played.out;
  ASSERT_TRUE(fs::exists(run));
  EXPECT_FALSE(fs::exists(run + ".part"));

  Ran checked = Gelmo("--replay " + run + " --headless");
  EXPECT_EQ(checked.code, 0) << checked.out;
  int score = -1, coins = -1, frames = -1, used = 0;
  ASSERT_EQ(
      std::sscanf(checked.out.c_str(), "score=%d coins=%d frames=%d\n%n", &score, &coins, &frames, &used), 3)
      << checked.out;
  EXPECT_EQ(size_t(used), checked.out.size()) << checked.out;
  // The run from the press of START to the end of the 25 seconds.
  EXPECT_GT(frames, 20 * 60);
  EXPECT_LT(frames, 25 * 60);

  std::vector<uint8_t> bytes = Bytes(run);
  ReplayRead read = ReadReplay(bytes);
  ASSERT_TRUE(read) << read.error;
  Replay claim = *read.replay;
  claim.score += 100;
  Write((folder / "claim.replay").string(), WriteReplay(claim));
  Ran claimed = Gelmo("--replay " + (folder / "claim.replay").string() + " --headless");
  EXPECT_EQ(claimed.code, 3) << claimed.out;
  EXPECT_NE(claimed.out.find("the file says score " + std::to_string(claim.score)), std::string::npos)
      << claimed.out;

  std::vector<uint8_t> flipped = bytes;
  flipped[flipped.size() / 2] ^= 1;
  Write((folder / "flipped.replay").string(), flipped);
  Ran damaged = Gelmo("--replay " + (folder / "flipped.replay").string() + " --headless");
  EXPECT_EQ(damaged.code, 2) << damaged.out;
  EXPECT_NE(damaged.out.find("checksum does not match"), std::string::npos) << damaged.out;
  EXPECT_EQ(std::count(damaged.out.begin(), damaged.out.end(), '\n'), 1) << damaged.out;

  Ran missing = Gelmo("--replay " + (folder / "none.replay").string() + " --headless");
  EXPECT_EQ(missing.code, 2) << missing.out;
  Ran folderGiven = Gelmo("--headless --seconds 1 --record " + folder.string());
  EXPECT_EQ(folderGiven.code, 2) << folderGiven.out;
  fs::remove_all(folder);
}

}  // namespace
}  // namespace gelmo
