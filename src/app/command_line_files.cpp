/*
 * Two jobs meet here: vetting the paths in the parsed options before the game starts, and keeping
 * the log out of sight until it is complete. The check functions share one convention, nothing for
 * a fit path and a line of complaint otherwise, so the caller can run them all and report a single
 * problem. LogFile is used in the order Open, Stream, Finish; only Finish commits the temporary,
 * so a log that is never finished is never put in place by this code.
 */
#include "app/command_line_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/quote.hpp"

namespace gelmo {
namespace {

std::optional<std::string> CheckInput(const char* flag, const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (Files::KindBehind(path) == Files::Kind::Regular) return std::nullopt;
  const std::string what =
      Files::KindAt(path) == Files::Kind::Missing ? "no such file" : Files::DescribeKind(path);
  return std::string(flag) + " wants a regular file, got " + QuoteBytes(path, 160) + " (" + what + ")";
}

std::optional<std::string> CheckOutput(const char* flag, const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::string error;
  if (Files::CheckOutput(path, &error)) return std::nullopt;
  return std::string(flag) + ": " + error;
}

// Which file a path names once links are followed: the device and inode of one that exists,
// else the absolute path it would be created at. Two paths with one identity are one file.
std::string Identity(const std::string& path) {
  // stat follows links, so a symlink and its target, or two hard links, come out as the same
  // device and inode.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0)
    return "file " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  std::error_code ec;
  // For a path that does not exist yet, the existing leading part is resolved and the rest tidied,
  // so "a.txt" and "./a.txt" agree.
  const std::filesystem::path resolved =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  return "new " + (ec ? path : resolved.string());
}

std::optional<std::string> CheckOutputsDiffer(const CommandLineOptions& o) {
  // clang-format off
  const std::pair<const char*, const std::string*> written[] = {
      {"--save", &o.savePath},     {"--screenshot", &o.screenshotPath}, {"--art-sheet", &o.artSheetPath},
      {"--icon", &o.iconPath},     {"--trace", &o.tracePath},           {"--log", &o.logPath},
      {"--record", &o.recordPath},
  };
  // clang-format on
  std::vector<std::pair<const char*, std::string>> seen;
  for (const auto& [flag, path] : written) {
    // Flags not given must be skipped, or two empty paths would count as one file.
    if (path->empty()) continue;
    std::string identity = Identity(*path);
    for (const auto& [other, otherIdentity] : seen)
      if (otherIdentity == identity)
        return std::string(other) + " and " + flag + " name the same file " + QuoteBytes(*path, 160) +
               "; each needs its own";
    seen.emplace_back(flag, std::move(identity));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckCommandLineFiles(const CommandLineOptions& o) {
  std::optional<std::string> bad;
  if (!o.artSheetPath.empty() && !o.iconPath.empty())
    bad = "--art-sheet and --icon each write their file and exit; give one of them";
  // The braces run all the checks before the loop starts; the loop then keeps the first complaint
  // in this order, and the clash of --art-sheet with --icon outranks them all.
  for (auto check :
       {CheckInput("--data", o.dataPath), CheckInput("--input", o.inputPath),
        CheckOutput("--screenshot", o.screenshotPath), CheckOutput("--art-sheet", o.artSheetPath),
        CheckOutput("--icon", o.iconPath), CheckOutput("--trace", o.tracePath),
        CheckOutput("--log", o.logPath), CheckOutput("--record", o.recordPath),
        CheckInput("--replay", o.replayPath), CheckOutputsDiffer(o)})
    if (!bad && check) bad = check;
  if (bad) return "gelmo: " + *bad + " (see --help)";
  return std::nullopt;
}

LogFile::~LogFile() {
  if (_stream) std::fclose(_stream);
}

bool LogFile::Open(const std::string& path, std::string* error) {
  std::string why;
  if (!_file.Open(path, &why)) {
    *error = "cannot create the log file: " + why;
    return false;
  }
  // The stream writes through its own copy of the descriptor; the temporary stays the file's.
  const int fd = ::dup(_file.Descriptor());
  _stream = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!_stream) {
    // A failed fdopen leaves the descriptor open. After a successful one the stream owns it and
    // fclose closes it.
    if (fd >= 0) ::close(fd);
    _file.Abandon();
    *error = "cannot create the log file: " + QuoteBytes(path, 160);
    return false;
  }
  _path = path;
  return true;
}

bool LogFile::Finish(bool linesFailed, std::string* error) {
  // Without an open log there is nothing to complete, so callers need not ask whether --log was
  // given.
  if (!_stream) return true;
  // fclose flushes what is still buffered, so a full disk may show only here. It has to come
  // before the commit.
  const bool closed = std::fclose(_stream) == 0;
  // The stream is gone even when fclose fails; clearing the pointer keeps the destructor from
  // closing it twice.
  _stream = nullptr;
  if (linesFailed || !closed) {
    _file.Abandon();
    *error = QuoteBytes(_path, 160) + ": the log could not be written completely; no log file was left";
    return false;
  }
  std::string why;
  if (!_file.Commit(&why)) {
    *error = "the log could not be written completely: " + why;
    return false;
  }
  return true;
}

}  // namespace gelmo
