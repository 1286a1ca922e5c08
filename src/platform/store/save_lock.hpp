// The lock that keeps a save to one process: an advisory lock (flock) on the file "<save>.lock"
// beside the save, taken before the save is looked at and held for as long as this object
// lives. The kernel drops it when the process ends in any way, so a killed game never blocks the
// next start. The lock file is empty and stays beside the save; it is never moved aside with a
// damaged save, so two copies never meet on different lock files.
#pragma once

#include <string>

namespace gelmo {

class SaveLock {
 public:
  enum class State {
    Held,       // this process holds the lock
    InUse,      // another process holds it
    Unlockable  // no lock could be taken (a read-only folder, a file system without locks)
  };

  explicit SaveLock(const std::string& savePath);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  State state() const { return _state; }
  // Why the lock could not be taken (Unlockable), for the log.
  const std::string& problem() const { return _problem; }

  static std::string PathFor(const std::string& savePath) { return savePath + ".lock"; }

 private:
  int _fd = -1;
  State _state = State::Unlockable;
  std::string _problem;
};

}  // namespace gelmo
