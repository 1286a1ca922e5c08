// Looks at a write-ahead log for commits that SQLite's recovery will not replay.
//
// SQLite verifies the log itself: a log whose header is not a valid log header is ignored, and
// replay stops at the first frame whose salts or running checksum do not verify. That rule is
// the one the save follows; this check only finds the case where following it would drop a
// commit silently: a frame of the log's current generation (same salts as the header) that
// marks a commit and lies after the frame where replay stops. An interrupted write cannot leave
// that behind (a commit frame is written only after every frame before it), so the save is
// damaged: the store keeps what SQLite recovers, but moves the files aside so the dropped
// commits stay on disk, and says so. Frames of older generations (left behind when the log
// restarts) carry other salts and are ignored, as is a torn tail without a commit.
#pragma once

#include <string>
#include <string_view>

namespace gelmo {

class WalCheck {
 public:
  // Returns an empty string when SQLite replays every commit the log holds, else why not.
  static std::string FindDamage(std::string_view wal);
};

}  // namespace gelmo
