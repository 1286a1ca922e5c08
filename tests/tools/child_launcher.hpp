// Tests that start a program of this build (the game, the crash writers) start it through the
// build's launcher: nothing on the build machine's own CPU, the emulator in a cross build
// (qemu-aarch64-static for 64-bit ARM). A machine without binfmt_misc cannot hand a foreign
// program to the emulator by itself, so the tests do it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#ifndef GELMO_CHILD_LAUNCHER
#define GELMO_CHILD_LAUNCHER ""
#endif

namespace gelmo {

// The launcher's words, to put before a program in an argument list (none when native).
inline std::vector<std::string> ChildLauncherWords() {
  std::vector<std::string> words;
  std::istringstream in(GELMO_CHILD_LAUNCHER);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The launcher quoted for a shell command, with a space after it (empty when native).
inline std::string ChildLauncherPrefix() {
  std::string prefix;
  for (const std::string& w : ChildLauncherWords()) prefix += "'" + w + "' ";
  return prefix;
}

}  // namespace gelmo
