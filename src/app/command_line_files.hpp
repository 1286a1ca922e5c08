// The files named on the command line, looked at before any of them is opened: what the game
// reads (--data, --input) must be a regular file, what it writes (--screenshot, --art-sheet,
// --trace) a regular file or a new path. A directory, a FIFO or a device is a bad command line,
// so nothing blocks on it, reads it without end or replaces it. The save (--save) is the
// store's to judge: a save that cannot be used is played on from memory.
#pragma once

#include <optional>
#include <string>

#include "app/command_line.hpp"

namespace gelmo {

// Nothing when every named file is fit for its use, else one line saying which is not and why.
std::optional<std::string> CheckCommandLineFiles(const CommandLineOptions& options);

}  // namespace gelmo
