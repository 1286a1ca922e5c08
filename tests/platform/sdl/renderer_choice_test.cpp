// Without a GPU on X11 the window is drawn by the software renderer and shown straight; a
// renderer the user names, another video driver or a GPU leave SDL's own choice alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sdl/sdl_renderer_choice.hpp"

namespace gelmo {
namespace {

// Asking for "software" counts the same as asking for nothing only on x11 without a GPU. With a
// GPU, or on wayland, the same word gives plain Software instead.
TEST(RendererChoice, TakesTheStraightSoftwarePathOnlyOnX11WithoutAGpu) {
  struct Case {
    const char* driver;
    const char* asked;
    bool gpu;
    RendererChoice expected;
  };
  // clang-format off
  const Case cases[] = {
      {"x11", "", false, RendererChoice::SoftwareStraight},
      {"x11", "software", false, RendererChoice::SoftwareStraight},
      {"x11", "", true, RendererChoice::Accelerated},
      {"x11", "software", true, RendererChoice::Software},
      {"x11", "opengl", false, RendererChoice::Accelerated},
      {"wayland", "", false, RendererChoice::Accelerated},
      {"wayland", "software", false, RendererChoice::Software},
      {"android", "", true, RendererChoice::Accelerated},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(ChooseRenderer(c.driver, c.asked, c.gpu), c.expected)
        << c.driver << " asked '" << c.asked << "' gpu " << c.gpu;
}

TEST(RendererChoice, FindsAGpuByItsDeviceNode) {
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "renderer_choice_dev";
  // The folder name is fixed, so leftovers of an aborted run are cleared first; an old node would
  // fail the first check.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  // Makes the parent folders, then a regular one-byte file, so the expectations below hold only if
  // GpuDeviceIn does not insist on real device nodes.
  auto touch = [&](const char* name) {
    std::filesystem::create_directories((root / name).parent_path());
    std::ofstream(root / name).put('\0');
  };
  EXPECT_FALSE(GpuDeviceIn(root)) << "no dri folder at all";
  touch("dri/by-path-note");
  EXPECT_FALSE(GpuDeviceIn(root)) << "a dri folder with no device node";
  touch("dri/renderD128");
  EXPECT_TRUE(GpuDeviceIn(root));
  // The dri folder goes before the next node is made, so card0 has to be found without renderD128,
  // and nvidia0, which sits directly in the root, without any dri folder.
  std::filesystem::remove_all(root / "dri");
  touch("dri/card0");
  EXPECT_TRUE(GpuDeviceIn(root));
  std::filesystem::remove_all(root / "dri");
  touch("nvidia0");
  EXPECT_TRUE(GpuDeviceIn(root));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace gelmo
