#include "platform/sdl/sdl_assets.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace gelmo {
namespace {

// Each layout the game is run from: where the program is, and the one data folder there.
struct Layout {
  const char* name;
  std::string programDir;
  std::string dataFolder;  // as the program reaches it, from its own folder
};

TEST(SdlAssets, TheDataFolderIsFoundFromWhereTheProgramIs) {
  // clang-format off
  const Layout layouts[] = {
      {"a build tree", "/home/me/gelmo/build/release/", "/home/me/gelmo/build/release/data/"},
      {"an install under a prefix", "/home/me/.local/bin/", "/home/me/.local/bin/../share/gelmo/"},
      {"the Debian package", "/usr/games/", "/usr/games/../share/games/gelmo/"},
  };
  // clang-format on
  for (const Layout& l : layouts) {
    std::set<std::string> files{l.dataFolder + kDataMarkerFile};
    auto exists = [&](const std::string& path) { return files.count(path) > 0; };
    EXPECT_EQ(ChooseDataFolder(l.programDir, exists), l.dataFolder) << l.name;
  }
  // The build tree's folder wins over an installed one; with none, nothing is chosen.
  const std::string dir = "/opt/gelmo/bin/";
  std::set<std::string> both{dir + "data/" + kDataMarkerFile, dir + "../share/gelmo/" + kDataMarkerFile};
  EXPECT_EQ(ChooseDataFolder(dir, [&](const std::string& p) { return both.count(p) > 0; }), dir + "data/");
  EXPECT_EQ(ChooseDataFolder(dir, [](const std::string&) { return false; }), std::nullopt);
}

}  // namespace
}  // namespace gelmo
