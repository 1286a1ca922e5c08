// The debug log: single lines with a subsystem prefix where the engine writes them.
// Every line goes to the log file (--log) and is kept in memory so that tests can read them. On
// the console (the sink: stderr unless a front end installs its own) a desktop program says
// nothing unless something is wrong: only warnings and errors are echoed there, every line once
// SetVerbose(true) (--verbose). A warning is a line written with Warning, or a subsystem's line
// ("store: ...") that reports a failure: it says "cannot", "could not", "failed", "refused",
// "no sound device", "damaged" or "not started". The game's own diagnostics ("Video failed",
// "Shoot boss") are never warnings.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace gelmo {

class Log {
 public:
  static void Line(std::string_view line);
  // A line that says something went wrong: always echoed (unless echo is off).
  static void Warning(std::string_view line);
  static bool IsWarning(std::string_view line);
  // Every line on the console, not only the warnings.
  static void SetVerbose(bool verbose);
  // Lines logged since the last Clear, oldest first (at most the last 4096). Not to be read while
  // another thread may log; Line, Contains and Clear may be called from any thread.
  static const std::vector<std::string>& Lines();
  static bool Contains(std::string_view fragment);
  static void Clear();
  // When false, lines are only kept, not printed, warnings neither (tests).
  static void SetEcho(bool echo);
  // When true, even a verbose console gets only lines with a subsystem prefix ("store: ..."); the
  // game's own diagnostics ("Shoot boss") are only kept. Headless runs use it so their output
  // stays readable.
  static void SetEchoSubsystemsOnly(bool only);
  // Where echoed lines go: the SDL front end hands them to SDL_Log (which reaches Android's
  // log); null puts back plain stderr.
  using Sink = void (*)(std::string_view line, bool warning);
  static void SetSink(Sink sink);
  // Also writes every line, whatever the echo settings, to `file` (null: no file). The caller
  // owns the file; each line is flushed as it is written. True once a write to it has failed.
  static void SetFile(std::FILE* file);
  static bool FileFailed();

 private:
  static void Write(std::string_view line, bool warning);
};

}  // namespace gelmo
