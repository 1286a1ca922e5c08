// Where the window was and how large, and whether it filled the screen, kept between runs in a
// small text file beside the save (never among the game's saved keys):
//
//   x=120
//   y=80
//   width=540
//   height=960
//   fullscreen=0
//
// A missing file is the first start; a damaged one is said once on the log and replaced at the
// next exit. A size or a place read back is clamped to the screen the window opens on, so a
// window last seen on a monitor since unplugged still opens in view.
#pragma once

#include <optional>
#include <string>

#include "platform/sdl/sdl_mapping.hpp"

namespace gelmo {

struct WindowSettings {
  int x = 0, y = 0;               // the window's top-left corner on the desktop
  bool placed = false;            // x and y are known (else the system centres the window)
  int width = 540, height = 960;  // the windowed size, also while fullscreen
  bool fullscreen = false;
  bool operator==(const WindowSettings&) const = default;
};

// The settings file for a save at `savePath`: "window.txt" in the save's folder.
std::string WindowSettingsPath(const std::string& savePath);
// Nothing for a missing file; for a damaged one nothing either, with the reason in `error`.
std::optional<WindowSettings> ReadWindowSettings(const std::string& path, std::string* error);
std::optional<WindowSettings> ParseWindowSettings(const std::string& text, std::string* error);
std::string FormatWindowSettings(const WindowSettings& s);
bool WriteWindowSettings(const std::string& path, const WindowSettings& s, std::string* error);
// The size no larger than `screen` (and no smaller than the window's least, 180 x 320), and the
// place such that the whole window lies on it.
WindowSettings ClampToScreen(WindowSettings s, const PixelRect& screen);

}  // namespace gelmo
