// The game's command line: a plain options struct and a parser that never exits or prints, so
// main decides what to do with help, version and errors and tests can check every case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/stand_in_ad_network.hpp"

namespace gelmo {

struct CommandLineOptions {
  bool headless = false;
  bool bot = false;
  std::optional<double> seconds;  // stop after this much (simulated) real time
  std::optional<uint64_t> seed;
  std::string savePath;        // empty: the default save (or memory for offscreen runs)
  std::string screenshotPath;  // empty: no screenshot
  int frames = 0;              // 0: not given
  int windowWidth = 540;
  int windowHeight = 960;
  bool windowGiven = false;  // --window was on the command line (else a remembered size wins)
  std::string dataPath;      // empty: the built-in default
  std::string artSheetPath;
  std::string iconPath;  // empty: no icon to write
  int iconSize = 256;    // the icon's side in pixels
  std::string inputPath;
  std::string tracePath;
  std::string logPath;        // empty: the log only goes to stderr
  bool verbose = false;       // every log line on stderr, not only warnings and errors
  bool dev = false;           // the menu shows the developer controls
  int startSetting = 0;       // with --dev: every run starts in this setting (0 forest, 1 autumn, 2 city)
  AdFill ads = AdFill::Fill;  // how the stand-in ad network fills video requests
  std::string boardUrl;       // empty: no leaderboard
  // Replays: where the runs played are written (FILE, FILE.2, ...), and a replay to play back.
  std::string recordPath;
  std::string replayPath;
};

struct CommandLineResult {
  enum class Kind { Run, Help, Version, Error };
  Kind kind = Kind::Run;
  CommandLineOptions options;  // meaningful for Run
  std::string text;            // help text, version line, or the one-line error
  // 0 for run, help and version; 2 for a bad command line.
  int ExitCode() const { return kind == Kind::Error ? 2 : 0; }
};

constexpr int kMinWindowSide = 200;
constexpr int kMaxWindowSide = 4000;
constexpr int kMaxFrames = 1000000;
constexpr double kMaxSeconds = 1.0e6;
constexpr int kMinIconSize = 16;
constexpr int kMaxIconSize = 1024;

CommandLineResult ParseCommandLine(int argc, const char* const* argv);
std::string HelpText();
// "gelmo <version>"
std::string VersionLine();
const char* GameVersion();

}  // namespace gelmo
