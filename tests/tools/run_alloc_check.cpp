// Heap allocations per frame in a real run, the built-in player at the controls. Spawning and
// destroying objects (hazards, power-ups, bosses, their pieces) and loading a scene may
// allocate; nothing else may. Each frame is classed by what changed in the world during it:
// an object created (the newest serial moved), an object gone (the live count fell) or a scene
// loaded — or the frame right after one, when the new components start. A frame that allocated
// with none of those is a fault, and the program fails.
//
// Every run is recorded as a replay meanwhile (replay/replay_recorder.hpp), as the game does.
//
// Frames in which a press of a UI button lands (the bot pressed it the frame before) are
// counted apart too, so that a click that allocates stays visible in the report.
//
// The first run plays the tutorial during the warm-up; the flags are then cleared, as the
// reset control does, so the next run plays it again in measured frames, pools warm.
//
// Then a menu visit: every screen in turn, the side panel out and back, the score board, a
// skin shown in the shop, the carousel and the bonuses. An operation a button would run is
// called between frames; the two frames after it may allocate (a screen shown for the first
// time starts its components), every later frame on that screen must not.
//
//   run_alloc_check [SECONDS]   (default 300 simulated seconds after a 20-second warm-up)
#define GELMO_DEFINE_COUNTING_NEW
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "menu/menu_audio_controller.hpp"
#include "menu/pregame.hpp"
#include "menu/skins_changer.hpp"
#include "platform/app.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"
#include "replay/replay_recorder.hpp"
#include "tools/alloc_check.hpp"
#include "tools/frame_alloc_meter.hpp"
#include "tools/run_session.hpp"
#include "tutorial/tutorial_data.hpp"

using namespace gelmo;
using namespace gelmo::tools;

namespace {
// Frames on each menu screen with no allocation after the first two; returns the number of
// steady frames that allocated.
long MenuVisit(long& steadyFrames) {
  testing::SessionOptions o;
  o.seed = 5;
  o.bot = false;
  testing::BotSession session(o);
  session.store().SetInt("skin_5", 1);
  session.Frames(10);
  World& world = session.app().world();
  MenuAudioController* menu = world.FindNamed("MenuController")->Find<MenuAudioController>();
  auto find = [&](const char* name) { return world.FindNamed(name); };
  const std::function<void()> ops[] = {
      [] {},
      [&] { menu->ShowLayout(); },
      [&] { menu->ClickScoreButton(); },
      [&] { menu->ShowLayout(); },
      [&] { menu->Shop(); },
      [&] { menu->ShowInfo(5); },
      [&] { menu->ShowInfo(9); },
      [&] {
        menu->Menu();
        menu->Skin();
      },
      [&] { find("SkinCanvas")->Find<SkinsChanger>()->Right(); },
      [&] { menu->PreGame(); },
      [&] { find("BonusInfo")->Find<Pregame>()->ShowExtraInfo(); },
      [&] { menu->Menu(); },
  };
  long unexplained = 0;
  for (const auto& op : ops) {
    op();
    for (int f = 0; f < 90; ++f) {
      uint64_t a0 = HeapAllocations();
      session.app().Frame(1.0 / 60.0);
      uint64_t made = HeapAllocations() - a0;
      if (f < 2) continue;
      ++steadyFrames;
      if (made > 0 && ++unexplained <= 5)
        std::fprintf(stderr, "run_alloc_check: a steady menu frame allocated %llu times\n",
                     (unsigned long long)made);
    }
  }
  return unexplained;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 300;
  if (!ReadSecondsArgument(argc, argv, "run_alloc_check", seconds)) return 2;
#ifdef GELMO_SANITIZED
  std::printf("run_alloc_check: sanitizer build; counting through the replaced operator new all the same\n");
#endif
  // The debug log keeps its lines in a vector that grows by doubling up to its cap: grown here
  // once, as a long session would have grown it, so that a boss strike's short "Shoot boss"
  // line costs nothing. Lines too long for the string's own buffer would still show.
  Log::SetEcho(false);
  for (int i = 0; i < 5000; ++i) Log::Line("warm-up");
  Log::Clear();

  long menuFrames = 0;
  long menuAllocating = MenuVisit(menuFrames);

  testing::SessionOptions o;
  o.seed = 3;
  testing::BotSession session(o);
  // Every run is recorded as a replay while it plays, as in the game: that costs no allocation.
  ReplayRecorder recorder(0);
  recorder.Attach(session.app(), session.app().services().input->tracker());
  session.afterFrame = [&recorder](App&) { recorder.FrameEnd(); };
  session.Seconds(20);  // into the first run, the pools and buffers warmed up
  TutorialData::SetIsCompleteTutorial(false);
  TutorialData::SetIsCompleteBossTutorial(false);
  long tutorialFrames = 0;

  const long frames = long(seconds * 60);
  FrameAllocMeter meter("run_alloc_check", session.app().world(), *session.bot);
  for (long i = 0; i < frames; ++i) {
    meter.Frame([&]() -> World& {
      session.app().Frame(1.0 / 60.0);
      return session.app().world();
    });
    tutorialFrames += TutorialController::IsActive();
  }
  const FrameAllocCounts& c = meter.counts();
  const RunStats& s = session.stats;
  std::printf(
      "run_alloc_check: %ld frames (%.0f s), %llu runs, %ld frames made or removed objects, %ld frames "
      "allocated (%llu allocations), %ld of them with no object made or gone (%llu allocations); %ld button "
      "clicks allocated "
      "(%llu allocations)\n",
      frames, seconds, (unsigned long long)s.runs, c.changedFrames, c.allocatingFrames,
      (unsigned long long)c.allocations, c.unexplained, (unsigned long long)c.unexplainedAllocations,
      c.clickFrames, (unsigned long long)c.clickAllocations);
  if (c.changedFrames == 0) {
    std::fprintf(stderr, "run_alloc_check: FAILED: nothing was spawned, so the run did not play\n");
    return 1;
  }
  std::printf("run_alloc_check: %ld frames with a tutorial step under way\n", tutorialFrames);
  if (tutorialFrames == 0 && s.runs > 1) {
    std::fprintf(stderr, "run_alloc_check: FAILED: the later run did not play the tutorial\n");
    return 1;
  }
  std::printf("run_alloc_check: menu visit: %ld steady frames on its screens, %ld of them allocated\n",
              menuFrames, menuAllocating);
  if (c.unexplained > 0 || menuAllocating > 0) {
    std::fprintf(stderr, "run_alloc_check: FAILED\n");
    return 1;
  }
  std::printf("run_alloc_check: OK\n");
  return 0;
}
