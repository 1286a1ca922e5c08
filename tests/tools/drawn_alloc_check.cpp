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
#include "tools/alloc_check.hpp"
#include "tools/frame_alloc_meter.hpp"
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
  const long frames = long(seconds * 60);
  FrameAllocCounts counts;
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
      if (TouchTracker* t = frontEnd.input().tracker())
        bot.Feed(app.world(), *t, Display::width(), Display::height());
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
    FrameAllocMeter meter("drawn_alloc_check", app.world(), bot);
    for (long i = 0; i < frames; ++i) {
      // The background thread's allocations count wherever they fall, so the frames it works in
      // are counted with the frame that asked.
      SdlSpriteCache& pictures = frontEnd.renderer()->sprites();
      bool newPicture = false;
      meter.Frame(
          [&]() -> World& {
            const size_t asked = pictures.preparedCount();
            const bool making = pictures.BackgroundBusy() || frontEnd.renderer()->text().waitingAhead() > 0;
            frame();
            // Labels a scene load asked for ahead are rendered in the frames after it.
            newPicture = making || pictures.preparedCount() != asked || pictures.BackgroundBusy() ||
                         frontEnd.renderer()->text().waitingAhead() > 0;
            return app.world();
          },
          [&] { return newPicture; });
    }
    counts = meter.counts();
    app.Shutdown();
    frontEnd.Attach(nullptr);
  }
  std::printf(
      "drawn_alloc_check: %ld drawn frames (%.0f s), %ld made or removed objects, %ld allocated (%llu "
      "allocations), "
      "%ld of them with no object made or gone (%llu allocations); %ld asked for a picture not made ahead\n",
      frames, seconds, counts.changedFrames, counts.allocatingFrames, (unsigned long long)counts.allocations,
      counts.unexplained, (unsigned long long)counts.unexplainedAllocations, counts.apartFrames);
  if (counts.changedFrames == 0) {
    std::fprintf(stderr, "drawn_alloc_check: FAILED: nothing was spawned, so the run did not play\n");
    return 1;
  }
  if (counts.unexplained > 0) {
    std::fprintf(stderr, "drawn_alloc_check: FAILED\n");
    return 1;
  }
  std::printf("drawn_alloc_check: OK\n");
  return 0;
}
