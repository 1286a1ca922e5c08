// Looks at a write-ahead log for commits that SQLite's recovery will not replay.
//
// SQLite verifies the log itself: a log whose header is not a valid log header is ignored, and
// replay stops at the first frame whose salts or running checksum do not verify. That rule is
// the one the save follows; this check finds the cases where following it would drop commits
// silently. One is a header that fails its check in front of frames: the header is written
// and synced before any frame of its generation, so that is damage, and every commit behind
// it would be ignored. The other is a frame of the log's current generation (same salts as the
// header) that marks a commit and lies after the frame where replay stops. An interrupted write
// cannot leave that behind (a commit frame is written only after every frame before it). In
// both cases the store keeps what SQLite recovers, but moves the files aside so the dropped
// commits stay on disk, and says so. Frames of older generations (left behind when the log
// restarts) carry other salts and are ignored, as is a torn tail without a commit, and a log cut
// inside its header (it holds no frame).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gelmo {

class WalCheck {
 public:
  // Returns an empty string when SQLite replays every commit the log holds, else why not.
  static std::string FindDamage(std::string_view wal);

  // For a log whose header fails its check: the header with one bit flipped back, when exactly
  // one such flip makes it a valid header that the log's first frame verifies against (every
  // frame's checksum is chained from the header's, so a wrong guess does not verify). Nothing
  // when no single flip does, or more than one.
  static std::optional<std::string> MendHeader(std::string_view wal);
};

}  // namespace gelmo
