#include "platform/store/save_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/quote.hpp"

namespace gelmo {

SaveLock::SaveLock(const std::string& savePath) {
  const std::string path = PathFor(savePath);
  // Never through a link and never blocking on a FIFO someone put there.
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  _fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
  // A lock file that is there but may not be written (a read-only folder) still locks.
  if (_fd < 0 && (errno == EACCES || errno == EROFS)) _fd = ::open(path.c_str(), O_RDONLY | kFlags);
  if (_fd < 0) {
    _problem = "cannot open the lock file " + EscapeBytes(path) + ": " + std::strerror(errno);
    return;
  }
  struct stat st {};
  if (::fstat(_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    _problem = "the lock file " + EscapeBytes(path) + " is not a regular file";
    ::close(_fd);
    _fd = -1;
    return;
  }
  int rc;
  do {
    rc = ::flock(_fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    _state = State::Held;
    return;
  }
  if (errno == EWOULDBLOCK) {
    _state = State::InUse;
  } else {
    _problem = "cannot lock " + EscapeBytes(path) + ": " + std::strerror(errno);
  }
  ::close(_fd);
  _fd = -1;
}

SaveLock::~SaveLock() {
  if (_fd >= 0) ::close(_fd);
}

}  // namespace gelmo
