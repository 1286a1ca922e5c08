// The files that make up one save on disk: the database and the journal files SQLite keeps
// beside it. They only mean something together, so a damaged save is moved aside as a set,
// under one new name that no earlier set-aside file has, and nothing is ever deleted. Only
// regular files are ever moved: a directory or a device someone put at a save's path is never
// touched.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gelmo {

class SaveFiles {
 public:
  // The companions SQLite keeps beside a database, as suffixes of its path.
  static constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

  // Moves the database at `path` and whichever companions exist to
  // "<path>.corrupt-<local time>[-n]" (companions get their suffix after that). Returns
  // the new database path, or nothing with `error` set when the set could not be moved;
  // then every file is back where it was. Refuses (and moves nothing) when one of the files
  // is there but is not a regular file.
  static std::optional<std::string> SetAside(const std::string& path, std::string* error);

  // Makes renames and newly created files in the folder of `path` survive a power loss.
  static void SyncFolder(const std::string& path);

  // Whether anything (a link included) is at `path`.
  static bool Exists(const std::string& path);

  // The per-user data folder's save file ($XDG_DATA_HOME or ~/.local/share, then
  // gelmo/save.db). Creates the folders; logs when it cannot.
  static std::string DefaultSavePath();
};

}  // namespace gelmo
