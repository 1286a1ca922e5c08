// Where the game's files are: the data folder beside the program (a build tree keeps it in
// `data/` next to the executable), the install's `share/gelmo` one level up from `bin/`, or
// the Debian package's `/usr/share/games/gelmo` for a program in `/usr/games`.
// Both are found from the program's own folder (SDL_GetBasePath), never from a path compiled
// into the binary, so a moved build or an install under any prefix finds its files. Files are
// read through SDL_RWops, which on Android reads the package's assets with the same code; on a
// desktop each is first opened without blocking and checked to be a regular file.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gelmo {

// The file that marks a data folder as complete enough to start from.
inline constexpr const char* kDataMarkerFile = "scene_data.json";
// The game's font, inside the data folder.
inline constexpr const char* kFontFile = "fonts/DejaVuSans-Bold.ttf";

// The folders tried, in order, for a program living in `programDir` (which ends in '/').
std::vector<std::string> DataFolderCandidates(const std::string& programDir);
// The first candidate holding the marker file, with a trailing '/'; `exists` says whether a
// file is there (injected so the choice can be tested without a file system).
std::optional<std::string> ChooseDataFolder(const std::string& programDir,
                                            const std::function<bool(const std::string&)>& exists);
// The data folder of this program, or nothing (the message then names the folders tried).
std::optional<std::string> FindDataFolder(std::string* error);

// The largest file ReadAsset reads unless told otherwise.
inline constexpr size_t kMaxAssetBytes = 64u << 20;

// Nothing when `path` is a font the text can be drawn with, else one line naming the font file
// and what is wrong with it. An empty path means no data folder was found: `whyMissing` says
// where the game looked.
std::optional<std::string> CheckFontFile(const std::string& path, const std::string& whyMissing);

// A whole file read through SDL_RWops (on a desktop only once it is known to be a regular file); false with a
// reason when it cannot be read or holds more than `maxBytes`.
bool ReadAsset(const std::string& path, std::vector<unsigned char>& out, std::string* error,
               size_t maxBytes = kMaxAssetBytes);

}  // namespace gelmo
