// The files named on the command line, looked at before any of them is opened: what the game
// reads (--data, --input) must be a regular file, what it writes (--screenshot, --art-sheet,
// --icon, --trace, --log) a regular file or a new path, links followed. A directory, a FIFO or a
// device is a bad command line, so nothing blocks on it, reads it without end or replaces it.
// So are two flags that name one file the game writes (the save included: a trace written over
// it would replace the player's progress), and --art-sheet with --icon (each writes its file and
// ends the program, so one of them would be dropped without a word). The save (--save) itself is
// the store's to judge: a save that cannot be used is played on from memory.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "app/command_line.hpp"
#include "platform/files.hpp"

namespace gelmo {

// Nothing when every named file is fit for its use, else one line saying which is not and why.
std::optional<std::string> CheckCommandLineFiles(const CommandLineOptions& options);

// The file of --log, written line by line as the game runs: into a temporary beside it, which
// takes its name when the run ends with every line written. A run whose log could not be written
// whole (a full disk) leaves no log file at all, and the game's exit code says so.
class LogFile {
 public:
  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // False with one line in `error` (the path escaped) when the file cannot be made.
  bool Open(const std::string& path, std::string* error);
  // The stream to hand to the log; null until opened.
  std::FILE* Stream() const { return _stream; }
  // Closes the stream and puts the file in place unless `linesFailed` or closing fails; then the
  // temporary is removed and `error` says why.
  bool Finish(bool linesFailed, std::string* error);

 private:
  Files::OutputFile _file;
  std::FILE* _stream = nullptr;
  std::string _path;
};

}  // namespace gelmo
