// The window's remembered size, place and fullscreen: written and read back whole, a damaged file
// refused with its reason (and nothing else lost), and a remembered window always put back on the
// screen it opens on.
#include "platform/sdl/window_settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.hpp"

namespace gelmo {
namespace {

TEST(WindowSettings, AFileWrittenReadsBackTheSame) {
  const auto dir = std::filesystem::temp_directory_path() / "gelmo_window_settings_test";
  // An ASSERT that fails returns before the cleanup at the end, so an earlier run can leave its
  // file here. The check for a missing file needs an empty directory.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = WindowSettingsPath((dir / "save.db").string());
  EXPECT_EQ(path, (dir / "window.txt").string()) << "beside the save";
  std::string error;
  EXPECT_FALSE(ReadWindowSettings(path, &error)) << "no file yet: the first start";
  // The empty reason is what tells a missing file from a damaged one: both give no settings, but a
  // damaged one says why.
  EXPECT_EQ(error, "");
  // Between them the two cases give both flags each value, and one has a negative y. The unplaced
  // one is written over the placed one, so a position left from the first write would show.
  for (WindowSettings s :
       {WindowSettings{120, -40, true, 720, 1280, false}, WindowSettings{0, 0, false, 540, 960, true}}) {
    ASSERT_TRUE(WriteWindowSettings(path, s, &error)) << error;
    auto back = ReadWindowSettings(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, s);
  }
  std::filesystem::remove_all(dir);
}

TEST(WindowSettings, ADamagedFileIsRefusedWithItsReason) {
  // A zero width is a valid number but counts as no size, while 99999999999 does not fit 32 bits
  // and fails as a number, with its line. A fullscreen value of 2 is reported like an unknown
  // name.
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"garbage\n", "line 1: expected name=value"},
      {"width=540\nheight=abc\n", "line 2: expected a whole number for height"},
      {"width=540\nheight=960\ncolour=3\n", "line 3: unknown setting colour"},
      {"width=540\nheight=960\nfullscreen=2\n", "line 3: unknown setting fullscreen"},
      {"x=3\ny=4\n", "no window size"},
      {"width=0\nheight=960\n", "no window size"},
      {"width=99999999999\nheight=960\n", "line 1: expected a whole number for width"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseWindowSettings(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave " << error;
  }
  std::string error;
  // The note and the carriage returns must be skipped without an error.
  auto unplaced = ParseWindowSettings("# a note\r\nwidth=600\r\nheight=900\r\n", &error);
  ASSERT_TRUE(unplaced) << error;
  EXPECT_FALSE(unplaced->placed) << "without x and y the system centres the window";
}

TEST(WindowSettings, ARememberedWindowIsClampedToTheScreen) {
  const PixelRect screen{0, 30, 1600, 1170};  // a usable area below a top bar
  struct Case {
    const char* what;
    WindowSettings in, out;
  } cases[] = {
      {"fits: unchanged", {100, 100, true, 540, 960, false}, {100, 100, true, 540, 960, false}},
      {"off to the right and above", {5000, -300, true, 540, 960, false}, {1060, 30, true, 540, 960, false}},
      {"larger than the screen", {10, 40, true, 3000, 4000, true}, {0, 30, true, 1600, 1170, true}},
      {"smaller than a window may be", {10, 40, true, 20, 20, false}, {10, 40, true, 180, 320, false}},
      {"unplaced: only the size", {0, 0, false, 540, 2000, false}, {0, 0, false, 540, 1170, false}},
  };
  // The size is limited first, then the place, since the room left depends on the size: 540 wide
  // on 1600 allows x up to 1060, so 5000 becomes 1060, while 3000 wide is cut to 1600 and leaves
  // only x = 0.
  for (const Case& c : cases) EXPECT_EQ(ClampToScreen(c.in, screen), c.out) << c.what;
  const PixelRect second{1600, 0, 1920, 1080};  // a second monitor to the right
  // The screen's own origin counts: x 1500 moves right to 1600, and y 200 moves up to 1080 - 960 =
  // 120.
  EXPECT_EQ(ClampToScreen({1500, 200, true, 540, 960, false}, second),
            (WindowSettings{1600, 120, true, 540, 960, false}));
}

}  // namespace
}  // namespace gelmo
