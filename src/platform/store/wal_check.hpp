// Looks at a write-ahead log before SQLite opens it. SQLite quietly ignores a log whose
// header is damaged, and stops replaying at the first frame whose checksum fails, so a
// damaged log would lose committed writes without a word, and the next write would reuse
// the file and destroy the evidence. This check tells such damage apart from what an
// interrupted write leaves behind:
//  - an empty log, a header of zeros, a torn last transaction or frames left over from
//    before the log was restarted are normal after a crash and pass;
//  - a header that is not a log header (or fails its checksum), a log cut inside its header,
//    or a committed frame that follows a frame that fails its checksum cannot come from an
//    interrupted write (a commit is only written after every earlier frame, and the header
//    is synced before any frame) and is reported as damage.
// A bit flip inside the very last transaction looks exactly like a torn write and passes.
#pragma once

#include <string>
#include <string_view>

namespace gelmo {

class WalCheck {
 public:
  // Returns an empty string when the log is consistent, else why it is not.
  static std::string FindDamage(std::string_view wal);
};

}  // namespace gelmo
