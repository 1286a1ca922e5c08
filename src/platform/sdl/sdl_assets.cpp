#include "platform/sdl/sdl_assets.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>

#include "platform/files.hpp"
#include "platform/quote.hpp"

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
// Whether the data folder holds its marker file. On a desktop anything at that name marks it (a
// marker that is not a regular file is then reported by the read, not taken for a missing
// folder), and nothing is opened: a FIFO there would hang the open.
bool CanOpen(const std::string& path) {
#if defined(__ANDROID__)
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return false;
  SDL_RWclose(rw);
  return true;
#else
  return Files::KindBehind(path) != Files::Kind::Missing;
#endif
}

std::string ProgramDir() {
  char* base = SDL_GetBasePath();
  // SDL gives null where it cannot tell the folder; the working directory stands in.
  if (!base) return "./";
  std::string dir = base;
  // The string belongs to the caller, and is freed once copied.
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

bool ReadAsset(const std::string& path, std::vector<unsigned char>& out, std::string* error,
               size_t maxBytes) {
  auto fail = [&](const std::string& what) {
    if (error) *error = path + ": " + what + ": " + SDL_GetError();
    return false;
  };
#if !defined(__ANDROID__)
  // A package's assets are always files; a folder on a desktop may hold anything: a FIFO would
  // hang SDL's open, and a directory would pass for a file of some huge size.
  if (!Files::CheckRegular(path, error)) return false;
#endif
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

std::optional<std::string> CheckFontFile(const std::string& path, const std::string& whyMissing) {
  const std::string named =
      "the game's font " + (path.empty() ? std::string(kFontFile) : QuoteBytes(path, 160));
  if (path.empty()) return "cannot find " + named + " (" + whyMissing + ")";
  std::vector<unsigned char> bytes;
  std::string error;
  if (!ReadAsset(path, bytes, &error)) return "cannot read the game's font: " + error;
  if (TTF_Init() != 0) return "cannot start the text renderer: " + EscapeBytes(TTF_GetError());
  // Opening reads only the font's tables; drawing a line reads the glyphs too, so a file cut
  // short or damaged past its tables is found here and not as missing text later.
  SDL_RWops* rw = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, 24) : nullptr;
  SDL_Surface* line =
      font ? TTF_RenderUTF8_Blended(font, "SCORE 0123456789 BEST", SDL_Color{255, 255, 255, 255}) : nullptr;
  const bool ok = line && line->w > 0 && line->h > 0;
  const std::string why = ok ? std::string() : EscapeBytes(bytes.empty() ? "an empty file" : TTF_GetError());
  SDL_FreeSurface(line);
  if (font) TTF_CloseFont(font);
  TTF_Quit();
  if (!ok) return named + " cannot be used (" + why + ")";
  return std::nullopt;
}

}  // namespace gelmo
