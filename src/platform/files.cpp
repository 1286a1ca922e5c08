/*
 * Reads and writes files through raw POSIX descriptors, refusing whatever is not a regular file.
 * The readers share OpenRegular, which judges the opened descriptor, and those that return content
 * then use ReadUpTo, which may overshoot its limit so that the caller can tell a larger file from
 * one that fits. OutputFile goes through Open, Write and Commit: bytes collect in a temporary
 * beside the target, the first error is remembered, and Commit either renames the temporary into
 * place or removes it. Failures return false and fill the error text if the caller gave one.
 */
#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/quote.hpp"

namespace gelmo::Files {
namespace {

constexpr std::size_t kQuotedPathBytes = 160;

std::string Named(const std::string& path) {
  return QuoteBytes(path, kQuotedPathBytes);
}

Kind KindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return Kind::Regular;
  if (S_ISDIR(st.st_mode)) return Kind::Directory;
  if (S_ISLNK(st.st_mode)) return Kind::Link;
  return Kind::Other;
}

std::string KindText(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return "a regular file";
  if (S_ISDIR(st.st_mode)) return "a directory";
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  return "not a regular file";
}

// Opens for reading without blocking (a FIFO with no writer would otherwise hang here) and
// checks that what was opened is a regular file.
int OpenRegular(const std::string& path, struct stat* st, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (error) *error = Named(path) + ": cannot open: " + std::strerror(errno);
    return -1;
  }
  // Checking the descriptor and not the path means that the file judged is the one read, even if
  // the path is replaced in between.
  if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    if (error) *error = Named(path) + ": expected a regular file, got " + KindText(*st);
    ::close(fd);
    return -1;
  }
  // Reads of a regular file never block; the flag only mattered for the open.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool ReadUpTo(int fd, const std::string& path, std::size_t limit, std::string* out, std::string* error) {
  out->clear();
  char buffer[16384];
  // Reading goes on until the limit is passed, not just reached. With a limit of 10, a file of 10
  // bytes ends at the zero read with size 10, while one of 50 ends with all 50 in a single read.
  // Callers compare the size with their limit; the excess is at most one buffer.
  while (out->size() <= limit) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = Named(path) + ": cannot read: " + std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    out->append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

std::atomic<unsigned> g_temporaries{0};

}  // namespace

Kind KindAt(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return Kind::Missing;
  return KindOf(st);
}

Kind KindBehind(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Kind::Missing;
  return KindOf(st);
}

std::string DescribeKind(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  return KindText(st);
}

uint64_t RegularSize(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<uint64_t>(st.st_size);
}

bool ReadRegular(const std::string& path, std::size_t maxBytes, std::string* out, std::string* error) {
  struct stat st {};
  const int fd = OpenRegular(path, &st, error);
  if (fd < 0) return false;
  auto tooLarge = [&] {
    if (error)
      *error = Named(path) + ": expected a file of at most " + std::to_string(maxBytes) +
               " bytes, got a larger one";
    return false;
  };
  // A file already too large is refused before any of it is read.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return tooLarge();
  }
  // The size may change while reading; the bound holds whatever the file does.
  const bool ok = ReadUpTo(fd, path, maxBytes, out, error);
  ::close(fd);
  if (!ok) return false;
  // Catches a file that grew after its size was taken, and hands back no partial content.
  if (out->size() > maxBytes) {
    out->clear();
    return tooLarge();
  }
  return true;
}

bool CheckRegular(const std::string& path, std::string* error) {
  struct stat st {};
  const int fd = OpenRegular(path, &st, error);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool ReadPrefix(const std::string& path, std::size_t count, std::string* out, std::string* error) {
  struct stat st {};
  const int fd = OpenRegular(path, &st, error);
  if (fd < 0) return false;
  const bool ok = ReadUpTo(fd, path, count, out, error);
  ::close(fd);
  // Drops what ReadUpTo read beyond the count. A shorter file is no error: the caller gets fewer
  // bytes and true.
  if (ok && out->size() > count) out->resize(count);
  return ok;
}

bool CheckOutput(const std::string& path, std::string* error) {
  if (path.empty()) {
    if (error) *error = "an empty path cannot be written";
    return false;
  }
  const Kind behind = KindBehind(path);
  if (behind == Kind::Regular) return true;
  // Following the path finds nothing both for a new path and for a dangling link; only the second
  // check, on the path itself, tells them apart.
  if (behind == Kind::Missing && KindAt(path) == Kind::Missing) return true;
  if (error)
    *error = Named(path) + ": expected a regular file or a new path, got " +
             (behind == Kind::Missing ? std::string("a dangling symbolic link") : DescribeKind(path));
  return false;
}

bool OutputFile::Open(const std::string& path, std::string* error) {
  // Reopening discards an uncommitted earlier file. The members are set only once the new
  // temporary exists, so a failed Open leaves the object closed.
  Abandon();
  if (!CheckOutput(path, error)) return false;
  // A link to a regular file is written through: the file it names is replaced, the link stays.
  std::error_code ec;
  std::string target = path;
  if (KindAt(path) == Kind::Link) {
    const std::filesystem::path resolved = std::filesystem::canonical(path, ec);
    if (ec) {
      if (error) *error = Named(path) + ": cannot follow the link: " + ec.message();
      return false;
    }
    target = resolved.string();
  }
  // The temporary shares the target's directory, so the rename stays within one file system.
  // Process id and counter keep names apart: process 4242 opening its third file for save.dat gets
  // save.dat.part-4242-2. O_EXCL makes the open fail if that name is already taken.
  const std::string temporary =
      target + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(g_temporaries.fetch_add(1));
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    if (error) *error = Named(path) + ": cannot create a file beside it: " + std::strerror(errno);
    return false;
  }
  _fd = fd;
  _failed = false;
  _errno = 0;
  _target = target;
  _temporary = temporary;
  return true;
}

bool OutputFile::Write(std::string_view bytes) {
  if (_fd < 0 || _failed) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(_fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      _failed = true;
      _errno = errno;
      return false;
    }
    // A write may accept only part of the bytes, so the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool OutputFile::Commit(std::string* error) {
  if (_fd < 0) {
    if (error) *error = "nothing to write";
    return false;
  }
  // The data is synced before the rename, so the target's name does not come to stand for content
  // that has not reached the disk.
  if (!_failed && ::fsync(_fd) != 0) {
    _failed = true;
    _errno = errno;
  }
  // The descriptor is closed even after a failure, but _errno keeps the first error, which is the
  // one reported.
  if (::close(_fd) != 0 && !_failed) {
    _failed = true;
    _errno = errno;
  }
  _fd = -1;
  if (!_failed && std::rename(_temporary.c_str(), _target.c_str()) != 0) {
    _failed = true;
    _errno = errno;
  }
  if (_failed) {
    if (error) *error = Named(_target) + ": writing failed: " + std::strerror(_errno);
    ::unlink(_temporary.c_str());
    _temporary.clear();
    return false;
  }
  // The name is forgotten so that the destructor's Abandon has nothing left to remove.
  _temporary.clear();
  return true;
}

void OutputFile::Abandon() {
  if (_fd >= 0) {
    ::close(_fd);
    _fd = -1;
  }
  if (!_temporary.empty()) {
    ::unlink(_temporary.c_str());
    _temporary.clear();
  }
}

bool WriteWhole(const std::string& path, std::string_view bytes, std::string* error) {
  OutputFile file;
  if (!file.Open(path, error)) return false;
  // The result can be ignored because a failed write is remembered and makes Commit fail.
  file.Write(bytes);
  return file.Commit(error);
}

}  // namespace gelmo::Files
