/*
 * Checks how a list of arguments becomes a CommandLineResult: a run with its options, a help or
 * version text, or an error. The tests go through Parse, which puts a program name in front and
 * calls ParseCommandLine. Tests of good input check the kind first and read the options after it,
 * while a table of bad input pins down the wording, length and exit code of each refusal. The
 * limits are tested from both sides: the last accepted value in the good cases, the first refused
 * one in the table.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace gelmo {
namespace {

// The c_str() pointers belong to args, which lives until this function returns, so a result must
// own any text it carries out. Slot 0 holds the program name, which makes Parse({}) a call with
// argc 1. Unlike the argv of main there is no null pointer at the end, so the parser has to stop
// by the count.
CommandLineResult Parse(std::vector<std::string> args) {
  std::vector<const char*> argv{"gelmo"};
  for (auto& a : args) argv.push_back(a.c_str());
  return ParseCommandLine(int(argv.size()), argv.data());
}

TEST(CommandLine, TheDeveloperControlsAreShownOnlyWithDev) {
  EXPECT_FALSE(Parse({}).options.dev);
  auto r = Parse({"--dev", "--seed", "3"});
  ASSERT_EQ(r.kind, CommandLineResult::Kind::Run) << r.text;
  EXPECT_TRUE(r.options.dev);
  EXPECT_NE(Parse({"--help"}).text.find("--dev"), std::string::npos);
}

TEST(CommandLine, ARunStartsInTheSettingAskedForOnlyWithDev) {
  // The default equals forest, so the forest row alone could not tell a value that was read from
  // one that was ignored; autumn and city can.
  EXPECT_EQ(Parse({}).options.startSetting, 0);
  const std::pair<const char*, int> settings[] = {{"forest", 0}, {"autumn", 1}, {"city", 2}};
  // Each name is given twice: as a separate argument with --dev after it, and joined by '=' with
  // --dev before it. The demand for --dev must therefore be judged once all arguments are read,
  // not when the flag is met.
  for (const auto& [name, setting] : settings) {
    auto r = Parse({"--start-setting", name, "--dev"});
    ASSERT_EQ(r.kind, CommandLineResult::Kind::Run) << r.text;
    EXPECT_EQ(r.options.startSetting, setting) << name;
    EXPECT_EQ(Parse({"--dev", std::string("--start-setting=") + name}).options.startSetting, setting) << name;
  }
  EXPECT_NE(Parse({"--help"}).text.find("--start-setting forest|autumn|city"), std::string::npos);
}

TEST(CommandLine, NoFlagsOpensTheDefaultWindow) {
  auto r = Parse({});
  ASSERT_EQ(r.kind, CommandLineResult::Kind::Run);
  EXPECT_EQ(r.ExitCode(), 0);
  EXPECT_EQ(r.options.windowWidth, 540);
  EXPECT_EQ(r.options.windowHeight, 960);
  EXPECT_FALSE(r.options.headless);
  // Seconds and seed are empty when not given, which is different from zero: seed 0 is a valid
  // choice and is tested below.
  EXPECT_FALSE(r.options.seconds);
  EXPECT_FALSE(r.options.seed);
}

TEST(CommandLine, EveryFlagIsReadWithItsValue) {
  // Separate and '=' values are mixed on purpose in one call. The seed is 2^64 - 1, the largest
  // that fits 64 bits; the table of bad cases has the next number, which must be refused rather
  // than wrap to 0.
  auto r = Parse({"--headless", "--bot",     "--seconds", "2.5",     "--seed=18446744073709551615",
                  "--save",     "/tmp/a.db", "--frames",  "30",      "--window",
                  "720x1280",   "--data",    "d.json",    "--input", "in.txt",
                  "--trace",    "t.jsonl",   "--log",     "run.log", "--ads",
                  "fail"});
  ASSERT_EQ(r.kind, CommandLineResult::Kind::Run) << r.text;
  const auto& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.bot);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(*o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.savePath, "/tmp/a.db");
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.windowWidth, 720);
  EXPECT_EQ(o.windowHeight, 1280);
  EXPECT_EQ(o.dataPath, "d.json");
  EXPECT_EQ(o.inputPath, "in.txt");
  EXPECT_EQ(o.tracePath, "t.jsonl");
  EXPECT_EQ(o.logPath, "run.log");
  EXPECT_EQ(o.ads, AdFill::Fail);
  EXPECT_EQ(Parse({"--ads=empty"}).options.ads, AdFill::Empty);
  EXPECT_EQ(Parse({}).options.ads, AdFill::Fill);
  // Recording and replaying may go together, and a replay may run headless. What a replay excludes
  // is in the table below: --bot, --input and --screenshot.
  auto replays = Parse({"--record", "runs.replay", "--replay=best.replay", "--headless"});
  ASSERT_EQ(replays.kind, CommandLineResult::Kind::Run) << replays.text;
  EXPECT_EQ(replays.options.recordPath, "runs.replay");
  EXPECT_EQ(replays.options.replayPath, "best.replay");

  // 200 and 4000 are the edges of the window size, since 199 wide and 4001 high are refused below.
  // There is no --headless here because it cannot be combined with --screenshot.
  auto shot = Parse({"--screenshot", "out.png", "--art-sheet=sheet.png", "--window=200x4000", "--seed", "0"});
  ASSERT_EQ(shot.kind, CommandLineResult::Kind::Run) << shot.text;
  EXPECT_EQ(shot.options.screenshotPath, "out.png");
  EXPECT_EQ(shot.options.artSheetPath, "sheet.png");
  EXPECT_EQ(shot.options.windowWidth, 200);
  EXPECT_EQ(shot.options.windowHeight, 4000);
  EXPECT_EQ(*shot.options.seed, 0u);
}

TEST(CommandLine, HelpListsEveryFlagAndVersionNamesTheGame) {
  // Help is asked for after a valid flag, so it has to win over the run that the first flag alone
  // would give.
  auto help = Parse({"--seed", "3", "--help"});
  ASSERT_EQ(help.kind, CommandLineResult::Kind::Help);
  EXPECT_EQ(help.ExitCode(), 0);
  // This list is kept by hand: a new flag is checked in the help text only once it is added here.
  // --dev has its check in its own test.
  for (const char* flag :
       {"--headless", "--bot",  "--seconds",       "--seed", "--save",      "--screenshot", "--frames",
        "--window",   "--data", "--art-sheet",     "--icon", "--icon-size", "--input",      "--trace",
        "--log",      "--ads",  "--start-setting", "--help", "--version",   "--record",     "--replay"})
    EXPECT_NE(help.text.find(flag), std::string::npos) << flag;

  auto version = Parse({"--version"});
  ASSERT_EQ(version.kind, CommandLineResult::Kind::Version);
  EXPECT_EQ(version.ExitCode(), 0);
  EXPECT_EQ(version.text, std::string("gelmo ") + GameVersion());
  // The version is a single line without a line end, so whoever prints it has to add one.
  EXPECT_EQ(version.text.find('\n'), std::string::npos);

  // The short forms answer as the long ones do, wherever they stand.
  auto shortHelp = Parse({"--headless", "-h"});
  EXPECT_EQ(shortHelp.kind, CommandLineResult::Kind::Help);
  EXPECT_EQ(shortHelp.text, help.text);
  auto shortVersion = Parse({"-v"});
  EXPECT_EQ(shortVersion.kind, CommandLineResult::Kind::Version);
  EXPECT_EQ(shortVersion.text, version.text);
  // A short form takes no value, and the '=' must not be cut off and forgotten.
  EXPECT_EQ(Parse({"-v=1"}).kind, CommandLineResult::Kind::Error);
}

TEST(CommandLine, TheIconIsDrawnAtTheSizeAsked) {
  // 256 is the size when --icon-size is left out. The 16 and 1024 below are the smallest and
  // largest accepted; 15 and 1025 are refused.
  EXPECT_EQ(Parse({"--icon", "i.png"}).options.iconSize, 256);
  auto r = Parse({"--icon", "i.png", "--icon-size", "16"});
  ASSERT_EQ(r.kind, CommandLineResult::Kind::Run) << r.text;
  EXPECT_EQ(r.options.iconPath, "i.png");
  EXPECT_EQ(r.options.iconSize, 16);
  EXPECT_EQ(Parse({"--icon-size=1024"}).options.iconSize, 1024);
}

// One command line that must be refused; args leaves out the program name, which Parse adds.
struct BadCase {
  std::vector<std::string> args;
  const char* mentions;  // the message must name what is wrong
};

TEST(CommandLine, EachKindOfBadFlagGivesOneLineAndExitCodeTwo) {
  // A missing value and an empty one after '=' have different messages: "needs a value" against
  // "needs a file path". A following flag is not swallowed as a value, as --save --headless shows.
  // Control bytes come back as visible text, so the one byte 0x1b is expected as the four
  // characters \x1b.
  const std::vector<BadCase> cases = {
      {{"--bogus"}, "unknown flag '--bogus'"},
      {{"-x"}, "unexpected argument '-x'"},
      {{"-hv"}, "unexpected argument '-hv'"},
      {{"--icon-size", "15"}, "--icon-size wants a whole number from 16 to 1024, got '15'"},
      {{"--icon-size", "1025"}, "--icon-size"},
      {{"--icon-size", "64px"}, "'64px'"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--save", "--headless"}, "--save needs a value"},
      {{"--log"}, "--log needs a value"},
      {{"--log="}, "--log needs a file path"},
      {{"--seconds", "0"}, "--seconds"},
      {{"--seconds", "-3"}, "--seconds"},
      {{"--seconds", "abc"}, "'abc'"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--seconds", "inf"}, "--seconds"},
      {{"--seconds", "2000000"}, "--seconds"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "1.5"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "1000001"}, "--frames"},
      {{"--frames", "12abc"}, "'12abc'"},
      {{"--window", "540"}, "--window"},
      {{"--window", "199x960"}, "'199x960'"},
      {{"--window", "540x4001"}, "--window"},
      {{"--window", "x960"}, "--window"},
      {{"--window", "540x960x2"}, "--window"},
      {{"--window", "-540x960"}, "--window"},
      {{"--save="}, "--save needs a file path"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--dev=1"}, "--dev takes no value"},
      {{"--headless", "--screenshot", "a.png"}, "cannot be combined"},
      {{"--seconds", "1\n2"}, "'1\\n2'"},
      {{"--seed", "\x1b[2J\x07"}, "'\\x1b[2J\\x07'"},
      {{"--" + std::string(100000, 'x')}, "xxx...'"},
      {{"--ads", "full"}, "--ads wants fill, empty or fail, got 'full'"},
      {{"--ads"}, "--ads needs a value"},
      {{"--start-setting", "city"}, "--start-setting is a developer flag: give --dev with it"},
      {{"--dev", "--start-setting", "winter"}, "--start-setting wants forest, autumn or city, got 'winter'"},
      {{"--dev", "--start-setting"}, "--start-setting needs a value"},
      {{"--record"}, "--record needs a value"},
      {{"--replay="}, "--replay needs a file path"},
      {{"--replay", "a.replay", "--bot"}, "cannot be combined with --bot or --input"},
      {{"--replay", "a.replay", "--input", "s.txt"}, "cannot be combined with --bot or --input"},
      {{"--replay", "a.replay", "--screenshot", "a.png"}, "--replay and --screenshot cannot be combined"},
  };
  for (const auto& c : cases) {
    auto r = Parse(c.args);
    std::string shown;
    for (auto& a : c.args) shown += a + " ";
    // A wrong kind ends the whole test, since the checks after it only make sense for an error;
    // shown tells which row it was.
    ASSERT_EQ(r.kind, CommandLineResult::Kind::Error) << shown;
    EXPECT_EQ(r.ExitCode(), 2) << shown;
    // rfind with position 0 can match only at the very start, so this is a "starts with" test.
    EXPECT_EQ(r.text.rfind("gelmo: ", 0), 0u) << r.text;
    EXPECT_NE(r.text.find(c.mentions), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("(see --help)"), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find('\n'), std::string::npos) << shown;
    EXPECT_LT(r.text.size(), 300u) << "input is cut short";
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and fail
    // the comparison.
    for (char ch : r.text) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a raw control byte";
  }
}

}  // namespace
}  // namespace gelmo
