// The debug log: single lines with a subsystem prefix where the engine writes them.
// Lines go to stderr (unless silenced) and are kept in memory so that tests can read them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gelmo {

class Debug {
 public:
  static void Log(std::string_view line);
  // Lines logged since the last Clear, oldest first (at most the last 4096).
  static const std::vector<std::string>& Lines();
  static bool Contains(std::string_view fragment);
  static void Clear();
  // When false, lines are only kept, not printed (tests and headless runs).
  static void SetEcho(bool echo);
};

}  // namespace gelmo
