// Heap allocations per drawn frame: the built-in player plays through the SDL front end, its
// software renderer drawing every frame offscreen (the path a window takes, up to the present).
// As in run_alloc_check, frames that made or removed objects or loaded a scene (and the frame
// after, when new components start) may allocate, and so may a frame in which a button press
// lands; any other frame that allocated is a fault. A frame that asked the renderer for a
// picture no scene load foresaw (made on its background thread) is counted apart: the check
// reports how many there were, and what the frame allocated besides stays a fault. The replays'
// screen stands in front of the renderer, as in a window, keeping every frame drawn.
//
//   drawn_alloc_check [SECONDS]   (default 120 simulated seconds after a 20-second warm-up)
#define GELMO_DEFINE_COUNTING_NEW
#include "tools/alloc_check.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/bot.hpp"
#include "platform/app.hpp"
#include "platform/log.hpp"
#include "platform/sdl/sdl_front_end.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/world.hpp"
#include "player/player_controller.hpp"
#include "replay/replay_screen.hpp"
#include "scenes/scenes.hpp"
#include "tools/object_census.hpp"
#include "tools/run_session.hpp"
#include "tutorial/tutorial_controller.hpp"

using namespace gelmo;
using namespace gelmo::tools;

int main(int argc, char** argv) {
  double seconds = 120;
  if (!ReadSecondsArgument(argc, argv, "drawn_alloc_check", seconds)) return 2;
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Grown once, as in run_alloc_check: the log's vector would otherwise grow mid-run.
  Log::SetEcho(false);
  for (int i = 0; i < 5000; ++i) Log::Line("warm-up");
  Log::Clear();

  const SceneData& data = testing::ShippedSceneData();
  MemoryStore store;
  SdlFrontEnd frontEnd;
  SdlFrontEndConfig config;
  config.offscreen = true;
  config.sound = false;
  std::string error;
  if (!frontEnd.Open(config, &error)) {
    std::fprintf(stderr, "drawn_alloc_check: %s\n", error.c_str());
    return 1;
  }
  TutorialController::isActive = false;
  PlayerController::SetIsEnableNoDeath(false);
  Random::Seed(3);
  long frames = long(seconds * 60), unexplained = 0, spawnFrames = 0, allocatingFrames = 0, pictureFrames = 0;
  uint64_t total = 0, unexplainedAllocations = 0;
  {
    // The replays' screen in front of the renderer, as in a window: it keeps every drawn frame.
    Services services = frontEnd.services(&store);
    ReplayScreen replays(services.renderer);
    services.renderer = &replays;
    App app(services);
    frontEnd.Attach(&app);
    BotOptions bo;
    bo.seed = 3;
    Bot bot(bo);
    app.onFrameStart = [&] {
      if (TouchTracker* t = frontEnd.input().tracker()) bot.Feed(app.world(), *t, Display::width(), Display::height());
    };
    RegisterGameScenes(data);
    app.LoadNow(kMenuScene);
    auto frame = [&] {
      frontEnd.PumpEvents();
      app.Frame(1.0 / 60.0);
      frontEnd.Present();
    };
    for (int i = 0; i < 60 * 20; ++i) frame();  // into the first run, pictures and labels made
    frontEnd.renderer()->sprites().WaitForBackground();
    ChangeWatch watch(app.world());
    uint64_t pressesBefore = bot.presses();
    for (long i = 0; i < frames; ++i) {
      watch.BeforeFrame();
      bool clickFrame = bot.presses() != pressesBefore;
      pressesBefore = bot.presses();
      g_recordedCount = 0;
      g_recordSizes = true;
      SdlSpriteCache& pictures = frontEnd.renderer()->sprites();
      size_t asked = pictures.preparedCount();
      bool making = pictures.BackgroundBusy();
      uint64_t a0 = HeapAllocations();
      frame();
      uint64_t made = HeapAllocations() - a0;
      // The background thread's allocations count wherever they fall, so the frames it works in
      // are counted with the frame that asked.
      bool newPicture = making || pictures.preparedCount() != asked || pictures.BackgroundBusy();
      g_recordSizes = false;
      watch.AfterFrame(app.world());
      const bool changed = watch.changed();
      spawnFrames += changed;
      total += made;
      const bool startFrame = watch.startFrame();
      if (made == 0) continue;
      ++allocatingFrames;
      if (changed || startFrame || clickFrame) continue;
      if (newPicture) {
        ++pictureFrames;
        continue;
      }
      ++unexplained;
      unexplainedAllocations += made;
      if (unexplained <= 5) {
        std::fprintf(stderr, "drawn_alloc_check: frame %ld allocated %llu times with no object made or gone; sizes:",
                     i, (unsigned long long)made);
        size_t n = std::min<size_t>(g_recordedCount.load(), std::size(g_recordedSizes));
        for (size_t k = 0; k < n; ++k) std::fprintf(stderr, " %zu", g_recordedSizes[k]);
        std::fprintf(stderr, "\n");
      }
    }
    app.Shutdown();
    frontEnd.Attach(nullptr);
  }
  std::printf(
      "drawn_alloc_check: %ld drawn frames (%.0f s), %ld made or removed objects, %ld allocated (%llu allocations), "
      "%ld of them with no object made or gone (%llu allocations); %ld asked for a picture not made ahead\n",
      frames, seconds, spawnFrames, allocatingFrames, (unsigned long long)total, unexplained,
      (unsigned long long)unexplainedAllocations, pictureFrames);
  if (spawnFrames == 0) {
    std::fprintf(stderr, "drawn_alloc_check: FAILED: nothing was spawned, so the run did not play\n");
    return 1;
  }
  if (unexplained > 0) {
    std::fprintf(stderr, "drawn_alloc_check: FAILED\n");
    return 1;
  }
  std::printf("drawn_alloc_check: OK\n");
  return 0;
}
