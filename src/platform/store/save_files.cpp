/*
 * Renames a damaged save's files as one set, syncs the folder that holds them and works out the
 * default save path. SetAside picks a name that is free for the whole set, checks what kind of
 * file each one is, and only then renames; SyncFolder runs once every rename has succeeded. No
 * state is kept between calls.
 */
#include "platform/store/save_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/quote.hpp"

namespace gelmo {
namespace {

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// A single leftover companion makes the name taken, because rename silently replaces an existing
// file and would destroy an earlier set-aside journal.
bool NameIsFree(const std::string& base) {
  if (SaveFiles::Exists(base)) return false;
  for (std::string_view suffix : SaveFiles::kCompanions)
    if (SaveFiles::Exists(base + std::string(suffix))) return false;
  return true;
}

}  // namespace

// lstat does not follow links, so a link whose target is gone still counts as present.
bool SaveFiles::Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::string> SaveFiles::SetAside(const std::string& path, std::string* error) {
  const std::string stamp = path + ".corrupt-" + Timestamp();
  std::string target = stamp;
  // A second set-aside within the same second finds the plain stamp taken and gets "-1", the next
  // one "-2".
  for (int n = 1; !NameIsFree(target); ++n) target = stamp + "-" + std::to_string(n);

  // Move the database first, then its companions; undo everything if one move fails so
  // the set is never split between two names.
  std::vector<std::pair<std::string, std::string>> moved;
  auto undo = [&] {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it)
      std::rename(it->second.c_str(), it->first.c_str());
  };
  std::vector<std::pair<std::string, std::string>> moves{{path, target}};
  for (std::string_view suffix : kCompanions)
    moves.emplace_back(path + std::string(suffix), target + std::string(suffix));
  // The whole set is checked before the first rename, so a refusal here has nothing to undo.
  // Missing files pass, since companions need not exist.
  for (const auto& [from, to] : moves) {
    const Files::Kind kind = Files::KindAt(from);
    if (kind != Files::Kind::Missing && kind != Files::Kind::Regular) {
      *error =
          EscapeBytes(from) + " is " + Files::DescribeKind(from) + ", not a regular file; nothing was moved";
      return std::nullopt;
    }
  }
  for (const auto& [from, to] : moves) {
    if (!Exists(from)) continue;
    if (std::rename(from.c_str(), to.c_str()) != 0) {
      *error = "cannot rename " + EscapeBytes(from) + " to " + EscapeBytes(to) + ": " + std::strerror(errno);
      // The message is built before this call, because the renames in undo can overwrite errno.
      undo();
      return std::nullopt;
    }
    moved.emplace_back(from, to);
  }
  SyncFolder(path);
  return target;
}

void SaveFiles::SyncFolder(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare "save.db" has an empty parent path, which open would reject.
  if (folder.empty()) folder = std::filesystem::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string SaveFiles::DefaultSavePath() {
  std::filesystem::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // Relative values of XDG_DATA_HOME are invalid by the XDG rules and are ignored.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else if (home && home[0] != '\0') {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    base = ".";
  }
  const std::filesystem::path folder = base / "gelmo";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The path is returned even after this failure.
  if (ec) Log::Line("store: cannot create the save folder " + folder.string() + ": " + ec.message());
  return (folder / "save.db").string();
}

}  // namespace gelmo
