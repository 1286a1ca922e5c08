/*
 * Gathers the video driver, the requested renderer and the presence of a device node, then turns
 * them into a choice in a function that itself touches neither SDL nor the disk.
 */
#include "platform/sdl/sdl_renderer_choice.hpp"

#include <SDL.h>

#include <string>
#include <system_error>

namespace gelmo {

RendererChoice ChooseRenderer(std::string_view videoDriver, std::string_view askedRenderer, bool gpuDevice) {
  const bool askedSoftware = askedRenderer == "software";
  // Any other name, "opengl" say, settles it before driver or device count.
  if (!askedRenderer.empty() && !askedSoftware) return RendererChoice::Accelerated;
  // Only X11 can show a software picture without a texture (shared memory images); on
  // other drivers SDL needs its texture path, so nothing is changed there.
  if (videoDriver != "x11" || gpuDevice)
    return askedSoftware ? RendererChoice::Software : RendererChoice::Accelerated;
  return RendererChoice::SoftwareStraight;
}

bool GpuDeviceIn(const std::filesystem::path& devRoot) {
  std::error_code ec;
  if (std::filesystem::exists(devRoot / "nvidia0", ec)) return true;
  // A missing or unreadable directory sets ec and skips the loop, giving false.
  std::filesystem::directory_iterator it(devRoot / "dri", ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Prefix matches: "renderD128" and "card0" both count.
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return false;
}

RendererChoice ChooseRendererForWindow() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  // Either pointer may be null, which a string_view cannot take; with no driver, the straight
  // choice is never made.
  RendererChoice choice = ChooseRenderer(driver ? driver : "", asked ? asked : "", GpuDeviceIn("/dev"));
  if (choice == RendererChoice::SoftwareStraight) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return choice;
}

const char* RendererChoiceName(RendererChoice choice) {
  switch (choice) {
    case RendererChoice::Accelerated: return "accelerated";
    case RendererChoice::Software: return "software";
    case RendererChoice::SoftwareStraight: return "software, shown straight (no GPU device found)";
  }
  return "?";
}

}  // namespace gelmo
