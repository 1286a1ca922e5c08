// The debug log: single lines with a subsystem prefix where the engine writes them.
// Lines go to the sink (stderr unless a front end installs its own, unless silenced) and are
// kept in memory so that tests can read them.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace gelmo {

class Log {
 public:
  static void Line(std::string_view line);
  // Lines logged since the last Clear, oldest first (at most the last 4096). Not to be read while
  // another thread may log; Line, Contains and Clear may be called from any thread.
  static const std::vector<std::string>& Lines();
  static bool Contains(std::string_view fragment);
  static void Clear();
  // When false, lines are only kept, not printed (tests).
  static void SetEcho(bool echo);
  // When true, only lines with a subsystem prefix ("store: ...") are printed; the game's own
  // diagnostics ("Shoot boss") are only kept. Headless runs use it so their output stays readable.
  static void SetEchoSubsystemsOnly(bool only);
  // Where echoed lines go: the SDL front end hands them to SDL_Log (which reaches Android's
  // log); null puts back plain stderr.
  using Sink = void (*)(std::string_view line);
  static void SetSink(Sink sink);
  // Also writes every line, whatever the echo settings, to `file` (null: no file). The caller
  // owns the file; each line is flushed as it is written. True once a write to it has failed.
  static void SetFile(std::FILE* file);
  static bool FileFailed();
};

}  // namespace gelmo
