#include "platform/sdl/sdl_assets.hpp"

#include <SDL.h>

#include <cstdint>
#include <string>

namespace gelmo {

#ifndef GELMO_INSTALL_DATA_FROM_BIN
#define GELMO_INSTALL_DATA_FROM_BIN "../share/gelmo/"
#endif
#ifndef GELMO_PACKAGE_DATA_FROM_BIN
#define GELMO_PACKAGE_DATA_FROM_BIN "../share/games/gelmo/"
#endif

std::vector<std::string> DataFolderCandidates(const std::string& programDir) {
  std::vector<std::string> folders{programDir + "data/", programDir + GELMO_INSTALL_DATA_FROM_BIN};
  std::string package = programDir + GELMO_PACKAGE_DATA_FROM_BIN;
  if (package != folders.back()) folders.push_back(std::move(package));
  return folders;
}

std::optional<std::string> ChooseDataFolder(const std::string& programDir,
                                            const std::function<bool(const std::string&)>& exists) {
  for (const std::string& folder : DataFolderCandidates(programDir))
    if (exists(folder + kDataMarkerFile)) return folder;
  return std::nullopt;
}

namespace {
bool CanOpen(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return false;
  SDL_RWclose(rw);
  return true;
}

std::string ProgramDir() {
  char* base = SDL_GetBasePath();
  if (!base) return "./";
  std::string dir = base;
  SDL_free(base);
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}
}  // namespace

std::optional<std::string> FindDataFolder(std::string* error) {
  const std::string programDir = ProgramDir();
  if (auto folder = ChooseDataFolder(programDir, CanOpen)) return folder;
  if (error) {
    std::string tried;
    for (const std::string& folder : DataFolderCandidates(programDir))
      tried += (tried.empty() ? "" : ", ") + folder;
    *error = std::string("cannot find the game's data folder (looked for ") + kDataMarkerFile + " in " +
             tried + ")";
  }
  return std::nullopt;
}

bool ReadAsset(const std::string& path, std::vector<unsigned char>& out, std::string* error, size_t maxBytes) {
  auto fail = [&](const std::string& what) {
    if (error) *error = path + ": " + what + ": " + SDL_GetError();
    return false;
  };
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return fail("cannot open");
  Sint64 size = SDL_RWsize(rw);
  if (size < 0) {
    SDL_RWclose(rw);
    return fail("cannot tell its size");
  }
  if (uint64_t(size) > maxBytes) {
    SDL_RWclose(rw);
    SDL_ClearError();
    if (error) *error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  out.resize(size_t(size));
  size_t got = size > 0 ? SDL_RWread(rw, out.data(), 1, out.size()) : 0;
  SDL_RWclose(rw);
  if (got != out.size()) return fail("cannot read it whole");
  return true;
}

}  // namespace gelmo
