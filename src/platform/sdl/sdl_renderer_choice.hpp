// Which of SDL's renderers draws the window, and how its pictures reach the screen.
//
// On an X11 desktop with no GPU device (a virtual machine, a remote desktop, Xvfb), SDL's
// OpenGL renderer runs on Mesa's software rasterizer, and even SDL's own software renderer
// hands each finished picture to that rasterizer as a texture before it is shown. Both load a
// compiler and its working memory (about 60 MiB) and copy every picture twice more than
// needed. There the game takes SDL's software renderer and puts each picture straight into the
// window through shared memory: measured here, a third of the frame time and 70 MiB less.
//
// A renderer named in SDL_RENDER_DRIVER is honoured, and SDL_FRAMEBUFFER_ACCELERATION set in
// the environment still wins over the choice made here.
#pragma once

#include <filesystem>
#include <string_view>

namespace gelmo {

enum class RendererChoice {
  Accelerated,       // SDL's first accelerated renderer (a GPU's, or whatever SDL_RENDER_DRIVER names)
  Software,          // SDL's software renderer, shown the way SDL shows it by default
  SoftwareStraight,  // SDL's software renderer, each picture put straight into the window
};

// `videoDriver` is SDL's current video driver ("x11", "wayland", ...), `askedRenderer` the
// render driver SDL was asked for (empty if none), `gpuDevice` whether the machine has one.
RendererChoice ChooseRenderer(std::string_view videoDriver, std::string_view askedRenderer, bool gpuDevice);

// Whether `devRoot` (/dev) holds a GPU's device node: a DRM render or card node, or NVIDIA's.
bool GpuDeviceIn(const std::filesystem::path& devRoot);

// Decides for the window about to be opened (SDL's video started) and sets SDL's hints for it.
RendererChoice ChooseRendererForWindow();

const char* RendererChoiceName(RendererChoice choice);

}  // namespace gelmo
