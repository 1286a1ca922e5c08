// Replays on disk: read whole (a regular file of bounded size only) and written whole (to a
// file beside it first, then renamed over, so a replay on disk is never half written).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay.hpp"

namespace gelmo {

// False with one line why: missing, not a regular file, too large, unreadable.
bool ReadReplayFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error);
bool WriteReplayFile(const std::string& path, const Replay& replay, std::string* error);
// Where --record puts the n-th run (1-based): FILE, FILE.2, FILE.3, ...
std::string RecordedRunPath(const std::string& base, int n);

}  // namespace gelmo
