/*
 * Stores a window's place, size and fullscreen flag as name=value lines, reads them back and fits
 * the result to a screen. Reading runs from the path through a size-bounded file read into the
 * parser, which gives either complete settings or nothing and a reason. The parser knows nothing
 * of the screen, so what it returns has to go through ClampToScreen before a window is placed by
 * it.
 */
#include "platform/sdl/window_settings.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sstream>

#include "platform/files.hpp"

namespace gelmo {

namespace {
constexpr size_t kMaxBytes = 4096;
constexpr int kLeastWidth = 180, kLeastHeight = 320;
constexpr int kLargest = 100000;  // pixels: anything beyond is not a window of this world
}  // namespace

// A save path without a folder has an empty parent, so the result is plain "window.txt", relative
// to the working directory.
std::string WindowSettingsPath(const std::string& savePath) {
  std::filesystem::path folder = std::filesystem::path(savePath).parent_path();
  return (folder / "window.txt").string();
}

std::optional<WindowSettings> ParseWindowSettings(const std::string& text, std::string* error) {
  WindowSettings s;
  bool hasX = false, hasY = false, hasW = false, hasH = false;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) -> std::optional<WindowSettings> {
    if (error) *error = "line " + std::to_string(number) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    // getline leaves the '\r' of a CRLF line ending in place, and the number check below would
    // reject it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("expected name=value");
    const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
    int v = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // The whole value must be consumed: "540" passes, while "540px", " 540" and an empty value
    // fail.
    if (ec != std::errc() || end != value.data() + value.size() || v < -kLargest || v > kLargest)
      return fail("expected a whole number for " + name);
    if (name == "x") s.x = v, hasX = true;
    else if (name == "y") s.y = v, hasY = true;
    else if (name == "width") s.width = v, hasW = true;
    else if (name == "height") s.height = v, hasH = true;
    else if (name == "fullscreen" && (v == 0 || v == 1)) s.fullscreen = v == 1;
    else return fail("unknown setting " + name);
  }
  if (!hasW || !hasH || s.width <= 0 || s.height <= 0) return fail("no window size");
  // One coordinate alone does not place the window.
  s.placed = hasX && hasY;
  return s;
}

std::optional<WindowSettings> ReadWindowSettings(const std::string& path, std::string* error) {
  // `error` stays untouched here, which tells a first start from a damaged file.
  if (Files::KindBehind(path) == Files::Kind::Missing) return std::nullopt;
  std::string text, why;
  if (!Files::ReadRegular(path, kMaxBytes, &text, &why)) {
    if (error) *error = why;
    return std::nullopt;
  }
  return ParseWindowSettings(text, error);
}

std::string FormatWindowSettings(const WindowSettings& s) {
  std::string out;
  if (s.placed) out += "x=" + std::to_string(s.x) + "\ny=" + std::to_string(s.y) + "\n";
  out += "width=" + std::to_string(s.width) + "\nheight=" + std::to_string(s.height) + "\n";
  out += std::string("fullscreen=") + (s.fullscreen ? "1" : "0") + "\n";
  return out;
}

bool WriteWindowSettings(const std::string& path, const WindowSettings& s, std::string* error) {
  return Files::WriteWhole(path, FormatWindowSettings(s), error);
}

WindowSettings ClampToScreen(WindowSettings s, const PixelRect& screen) {
  if (screen.w <= 0 || screen.h <= 0) return s;
  // The inner min keeps clamp's lower bound from passing its upper one: a screen 150 wide gives
  // the range 150 to 150.
  s.width = std::clamp(s.width, std::min(kLeastWidth, screen.w), screen.w);
  s.height = std::clamp(s.height, std::min(kLeastHeight, screen.h), screen.h);
  if (s.placed) {
    // Needs the size clamped first, so that the range is not negative. On a screen at 0 and 1920
    // wide, a window 540 wide has x in 0..1380, and a saved 2500 becomes 1380.
    s.x = std::clamp(s.x, screen.x, screen.x + screen.w - s.width);
    s.y = std::clamp(s.y, screen.y, screen.y + screen.h - s.height);
  }
  return s;
}

}  // namespace gelmo
