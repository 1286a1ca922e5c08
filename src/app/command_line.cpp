/*
 * Turns the argument list into a CommandLineResult: options to run with, a help or version text,
 * or a one-line error. ParseCommandLine walks the arguments once and hands each value to a small
 * parser that returns it checked or calls Fail, which throws to the single catch at the end. Rules
 * that involve two flags are tested after the walk, so the order of flags does not matter to them.
 * Nothing is printed or opened here; the caller acts on the result.
 */
#include "app/command_line.hpp"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "platform/quote.hpp"

#ifndef GELMO_VERSION
// Fallback for a build that does not define the version itself; VersionLine would then read "gelmo
// 0.0.0".
#define GELMO_VERSION "0.0.0"
#endif

namespace gelmo {
namespace {

// Thrown by Fail and caught in ParseCommandLine. It does not derive from std::exception, so the
// parsers below must run inside that try block.
struct Failure {
  std::string message;
};

// Every complaint names the flag and quotes what was given, on one line.
[[noreturn]] void Fail(std::string message) {
  throw Failure{std::move(message)};
}

// Arguments are input: escaped so that nothing reaches the terminal raw, and cut short.
std::string Quoted(std::string_view s) {
  std::string out(1, '\'');
  // The cut comes before the escaping, so the limit counts bytes as given and cannot split an
  // escape sequence in two.
  out += EscapeBytes(s.substr(0, kQuotedInputBytes));
  if (s.size() > kQuotedInputBytes) out += "...";
  out += '\'';
  return out;
}

// Accepts plain decimal digits and nothing else: from_chars skips no spaces, "12x" fails because
// the parse stops before the end, and a number above 64 bits fails with an error code. After "12x"
// out already holds 12, so callers use it only when the result is true.
bool ParseUnsigned(std::string_view s, uint64_t& out) {
  if (s.empty() || s.front() == '+' || s.front() == '-') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// A leading minus passes here and is left to the caller's range test. Exponents work, so "1e3" is
// 1000, while "inf" and "nan", which from_chars accepts, are stopped by isfinite.
bool ParseDouble(std::string_view s, double& out) {
  if (s.empty() || s.front() == '+') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

int ParseFrames(std::string_view flag, std::string_view v) {
  uint64_t n = 0;
  // The range is tested in 64 bits before narrowing to int; narrowed first, 4294967297 would
  // typically wrap to 1 and pass.
  if (!ParseUnsigned(v, n) || n < 1 || n > uint64_t(kMaxFrames))
    Fail(std::string(flag) + " wants a whole number from 1 to " + std::to_string(kMaxFrames) + ", got " +
         Quoted(v));
  return int(n);
}

double ParseSeconds(std::string_view flag, std::string_view v) {
  double s = 0;
  // The message spells the upper limit out as text, so a change to kMaxSeconds has to be made
  // there too.
  if (!ParseDouble(v, s) || !(s > 0) || s > kMaxSeconds)
    Fail(std::string(flag) + " wants a number of seconds above 0 and at most 1000000, got " + Quoted(v));
  return s;
}

uint64_t ParseSeed(std::string_view flag, std::string_view v) {
  uint64_t n = 0;
  // The whole 64-bit range is valid, 0 included, so the only number refused is one that overflows,
  // such as 18446744073709551616.
  if (!ParseUnsigned(v, n))
    Fail(std::string(flag) + " wants a whole number from 0 to 18446744073709551615, got " + Quoted(v));
  return n;
}

void ParseWindow(std::string_view flag, std::string_view v, int& w, int& h) {
  // Fail throws, so this never returns and each check below can rely on the ones before it.
  auto fail = [&] {
    Fail(std::string(flag) + " wants WIDTHxHEIGHT with each side from " + std::to_string(kMinWindowSide) +
         " to " + std::to_string(kMaxWindowSide) + ", got " + Quoted(v));
  };
  // Splits at the first x: "540x960" gives 540 and 960. "540x960x2" leaves "960x2" for the height
  // and "x960" an empty width, and ParseUnsigned refuses both.
  size_t x = v.find_first_of("xX");
  if (x == std::string_view::npos) fail();
  uint64_t pw = 0, ph = 0;
  if (!ParseUnsigned(v.substr(0, x), pw) || !ParseUnsigned(v.substr(x + 1), ph)) fail();
  if (pw < uint64_t(kMinWindowSide) || pw > uint64_t(kMaxWindowSide) || ph < uint64_t(kMinWindowSide) ||
      ph > uint64_t(kMaxWindowSide))
    fail();
  // Written only once both sides have passed, so a refused size leaves the caller's values
  // untouched.
  w = int(pw);
  h = int(ph);
}

std::string ParsePath(std::string_view flag, std::string_view v) {
  // An empty path can arrive as "--save=" or as an empty argument. Refusing it lets an empty path
  // field mean "not given" in the checks after the loop. Whether the file exists is not looked at.
  if (v.empty()) Fail(std::string(flag) + " needs a file path");
  return std::string(v);
}

}  // namespace

const char* GameVersion() {
  return GELMO_VERSION;
}

std::string VersionLine() {
  return std::string("gelmo ") + GameVersion();
}

std::string HelpText() {
  // Limits and defaults are plain text here, not built from the constants, so a changed limit,
  // default or flag needs its line edited by hand.
  return "Usage: gelmo [flags]\n"
         "\n"
         "Opens the game in a window (a mouse drag stands in for a touch).\n"
         "\n"
         "Flags:\n"
         "  --headless             run without a window and without sound (simulated time)\n"
         "  --bot                  a built-in player makes the moves, through the same input as a person\n"
         "  --seconds N            stop after N seconds of (simulated) real time\n"
         "  --seed N               seed of the random numbers, 0 to 18446744073709551615\n"
         "  --save PATH            the save file to use (default: $XDG_DATA_HOME/gelmo/save.db;\n"
         "                         headless and screenshot runs keep their saves in memory unless given)\n"
         "  --screenshot FILE      render offscreen with the software renderer and write a PNG\n"
         "  --frames N             frames to run before the screenshot (default 1), or before stopping\n"
         "  --window WxH           window size in pixels, each side 200 to 4000 (default 540x960)\n"
         "  --data PATH            the scene data file (default: scene_data.json in the data folder)\n"
         "  --art-sheet FILE       write every sprite on one PNG and exit\n"
         "  --icon FILE            write the game's icon as a PNG and exit\n"
         "  --icon-size N          the icon's side in pixels, 16 to 1024 (default 256)\n"
         "  --input FILE           scripted input (timed lines)\n"
         "  --trace FILE           write one JSON object per frame, for reproducing a run exactly\n"
         "  --log FILE             write every log line (\"Shoot boss\", \"Boss hand\", ...) to FILE\n"
         "  --verbose              print every log line on stderr too (warnings and errors always are)\n"
         "  --dev                  show the developer controls in the menu (immortality, speed test, link)\n"
         "  --start-setting forest|autumn|city\n"
         "                         with --dev: every run starts in this setting, as if the bosses\n"
         "                         before it were beaten\n"
         "  --ads fill|empty|fail  how the stand-in ad network answers (default fill: a video is\n"
         "                         ready a moment after start and after each video; empty: none\n"
         "                         ever loads; fail: every load reports a failure)\n"
         "  --record FILE          write each run played as a replay: FILE, then FILE.2, FILE.3, ...\n"
         "  --board URL            this session, send each finished run's replay to the\n"
         "                         leaderboard at URL (gelmo-board); offline, runs wait beside the\n"
         "                         save and go later (the side panel's BOARD keeps one for good)\n"
         "  --replay FILE          play a replay back in a window (P pause, 2 twice, 4 four times the\n"
         "                         speed, 1 normal); with --headless check it and print\n"
         "                         score=S coins=C frames=F (exit 0 as the file says, 3 otherwise,\n"
         "                         2 for a file that is no replay of this version and scene data)\n"
         "  -h, --help             show this text and exit\n"
         "  -v, --version          show the version and exit\n"
         "\n"
         "Flags take their value as the next argument or after '=' (--seed=7).\n"
         "A bad flag prints one line and exits with code 2.\n";
}

// Starts at 1 to skip the program name. A repeated flag overwrites the earlier value, so the last
// one counts.
CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
  CommandLineResult result;
  CommandLineOptions& o = result.options;
  bool startSettingGiven = false;
  try {
    for (int i = 1; i < argc; ++i) {
      // A null entry is read as an empty string, which the length test below reports as an
      // unexpected argument.
      std::string_view arg = argv[i] ? argv[i] : "";
      // The two short forms every tool answers; no other flag has one.
      if (arg == "-h") arg = "--help";
      if (arg == "-v") arg = "--version";
      // The length test also refuses a bare "--", so it does not work as an end-of-flags marker.
      if (arg.size() < 3 || arg.substr(0, 2) != "--") Fail("unexpected argument " + Quoted(arg));
      std::string_view flag = arg;
      std::optional<std::string_view> inlineValue;
      // Only the first '=' splits, so "--save=a=b" gives the value "a=b". With "--seed=" the
      // inline value is present but empty, which differs from absent: the next argument is not
      // taken in its place. The views point into argv, and nothing is copied until a path or
      // address is stored.
      if (size_t eq = arg.find('='); eq != std::string_view::npos) {
        flag = arg.substr(0, eq);
        inlineValue = arg.substr(eq + 1);
      }
      auto noValue = [&] {
        // A switch given as "--bot=0" is an error; ignoring the value would turn on what the user
        // meant to turn off.
        if (inlineValue) Fail(std::string(flag) + " takes no value, got " + Quoted(*inlineValue));
      };
      // The next argument is the value unless it is itself a flag: "--save --headless" is a
      // forgotten path, not a save file called "--headless".
      auto value = [&]() -> std::string_view {
        // An inline value is not tested for leading dashes, so "--save=--headless" is the way to
        // name such a file.
        if (inlineValue) return *inlineValue;
        if (i + 1 >= argc || !argv[i + 1] || std::string_view(argv[i + 1]).substr(0, 2) == "--")
          Fail(std::string(flag) + " needs a value");
        // Moves the loop's own counter past the value, so each branch calls this once; a second
        // call would swallow another argument. Branches that need the text twice keep it in v.
        return argv[++i];
      };

      if (flag == "--help") {
        noValue();
        result.kind = CommandLineResult::Kind::Help;
        result.text = HelpText();
        // Returns at once: later arguments and the combination checks are not looked at, but a bad
        // flag before this one has already failed.
        return result;
      } else if (flag == "--version") {
        noValue();
        result.kind = CommandLineResult::Kind::Version;
        result.text = VersionLine();
        return result;
      } else if (flag == "--headless") {
        noValue();
        o.headless = true;
      } else if (flag == "--bot") {
        noValue();
        o.bot = true;
      } else if (flag == "--seconds") {
        o.seconds = ParseSeconds(flag, value());
      } else if (flag == "--seed") {
        o.seed = ParseSeed(flag, value());
      } else if (flag == "--frames") {
        o.frames = ParseFrames(flag, value());
      } else if (flag == "--window") {
        ParseWindow(flag, value(), o.windowWidth, o.windowHeight);
        // Lets a caller tell an explicit 540x960 from the default of the same size.
        o.windowGiven = true;
      } else if (flag == "--save") {
        o.savePath = ParsePath(flag, value());
      } else if (flag == "--screenshot") {
        o.screenshotPath = ParsePath(flag, value());
      } else if (flag == "--data") {
        o.dataPath = ParsePath(flag, value());
      } else if (flag == "--art-sheet") {
        o.artSheetPath = ParsePath(flag, value());
      } else if (flag == "--icon") {
        o.iconPath = ParsePath(flag, value());
      } else if (flag == "--icon-size") {
        uint64_t n = 0;
        std::string_view v = value();
        // Compared in 64 bits before the cast to int, as in ParseFrames.
        if (!ParseUnsigned(v, n) || n < uint64_t(kMinIconSize) || n > uint64_t(kMaxIconSize))
          Fail("--icon-size wants a whole number from " + std::to_string(kMinIconSize) + " to " +
               std::to_string(kMaxIconSize) + ", got " + Quoted(v));
        o.iconSize = int(n);
      } else if (flag == "--input") {
        o.inputPath = ParsePath(flag, value());
      } else if (flag == "--trace") {
        o.tracePath = ParsePath(flag, value());
      } else if (flag == "--log") {
        o.logPath = ParsePath(flag, value());
      } else if (flag == "--verbose") {
        noValue();
        o.verbose = true;
      } else if (flag == "--dev") {
        noValue();
        o.dev = true;
      } else if (flag == "--start-setting") {
        std::string_view v = value();
        if (v == "forest") o.startSetting = 0;
        else if (v == "autumn") o.startSetting = 1;
        else if (v == "city") o.startSetting = 2;
        else Fail("--start-setting wants forest, autumn or city, got " + Quoted(v));
        // Remembered rather than checked here, because --dev may still follow.
        startSettingGiven = true;
      } else if (flag == "--ads") {
        std::string_view v = value();
        if (v == "fill") o.ads = AdFill::Fill;
        else if (v == "empty") o.ads = AdFill::Empty;
        else if (v == "fail") o.ads = AdFill::Fail;
        else Fail("--ads wants fill, empty or fail, got " + Quoted(v));
      } else if (flag == "--record") {
        o.recordPath = ParsePath(flag, value());
      } else if (flag == "--replay") {
        o.replayPath = ParsePath(flag, value());
      } else if (flag == "--board") {
        std::string_view v = value();
        const bool web = v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
        if (!web || v.size() > 200 || v.find_first_of(" \t\r\n") != std::string_view::npos)
          Fail("--board wants the address of a board, http://HOST:PORT or https://..., got " + Quoted(v));
        o.boardUrl = std::string(v);
      } else {
        Fail("unknown flag " + Quoted(flag));
      }
    }
    if (startSettingGiven && !o.dev) Fail("--start-setting is a developer flag: give --dev with it");
    // Each path is empty unless its flag was given, so emptiness serves as the "was it given"
    // test.
    if (!o.replayPath.empty() && (o.bot || !o.inputPath.empty()))
      Fail("--replay plays the input the file holds; it cannot be combined with --bot or --input");
    if (!o.replayPath.empty() && !o.screenshotPath.empty())
      Fail(
          "--replay and --screenshot cannot be combined (a replay plays in a window or, with --headless, is "
          "checked)");
    if (o.headless && !o.screenshotPath.empty())
      Fail("--headless and --screenshot cannot be combined (a screenshot run is already offscreen)");
  } catch (const Failure& f) {
    result.kind = CommandLineResult::Kind::Error;
    // Drops whatever was read before the bad flag, so an error result carries default options and
    // not a half-applied command line.
    result.options = CommandLineOptions{};
    result.text = "gelmo: " + f.message + " (see --help)";
    return result;
  }
  return result;
}

}  // namespace gelmo
