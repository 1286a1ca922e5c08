// Careful file access for everything the game reads or writes by a path it was given.
//
// Reads open without blocking and look at what they opened before reading: a directory, a FIFO,
// a device or a socket is refused rather than read (a FIFO would hang the game, /dev/zero would
// be read until memory runs out), and every read has a size bound. Writes go to a new temporary
// file beside the target, are synced, and replace the target by a rename only once complete, so a
// failed write (a full disk) leaves the target as it was and no partial file behind; the only
// file ever removed is that temporary, which this process created itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gelmo::Files {

enum class Kind { Missing, Regular, Directory, Link, Other };

// What is at `path` itself (a symbolic link is Link, not what it points to).
Kind KindAt(const std::string& path);
// What `path` leads to once links are followed (a dangling link is Missing).
Kind KindBehind(const std::string& path);
// "a directory", "a FIFO", "a device", ... for messages.
std::string DescribeKind(const std::string& path);
// Size of the regular file at `path` itself, 0 when it is missing or not a regular file.
uint64_t RegularSize(const std::string& path);

// Reads the regular file `path` leads to, whole, when it holds at most `maxBytes`; else fails
// with a message in `error` that names the path.
bool ReadRegular(const std::string& path, std::size_t maxBytes, std::string* out, std::string* error);
// Reads at most `count` bytes from the start of the regular file `path` leads to.
bool ReadPrefix(const std::string& path, std::size_t count, std::string* out, std::string* error);

// Whether `path` leads to a regular file, looked at through a non-blocking open (a FIFO never
// hangs it); else false with a message in `error` that names the path and what is there.
bool CheckRegular(const std::string& path, std::string* error);

// Whether `path` may be written: it is new, or it (or what it links to) is a regular file.
bool CheckOutput(const std::string& path, std::string* error);

// A file written in pieces that appears at its path only when Commit() succeeds.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Abandon(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Open(const std::string& path, std::string* error);
  bool IsOpen() const { return _fd >= 0; }
  // The temporary's descriptor, for a writer that keeps its own stream on it (-1 when closed).
  int Descriptor() const { return _fd; }
  // Returns false once any write has failed; later writes are skipped.
  bool Write(std::string_view bytes);
  // Syncs and renames over the target. On failure the temporary is removed.
  bool Commit(std::string* error);
  // Removes the temporary (if any) and leaves the target alone.
  void Abandon();

 private:
  int _fd = -1;
  bool _failed = false;
  int _errno = 0;
  std::string _target;
  std::string _temporary;
};

// Writes `bytes` as the whole new content of `path` through an OutputFile.
bool WriteWhole(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace gelmo::Files
