// The replays' screen in front of a window's renderer: it keeps the run's last seconds as drawn
// and plays them again over the run-over popup (the game hearing nothing meanwhile), then the
// popup is drawn as it was; in the daily shaft it draws the kept attempt's ghost beside the gelmo.
#include "replay/replay_screen.hpp"

#include <gtest/gtest.h>

#include "app/trace_replay.hpp"
#include "platform/store/memory_store.hpp"
#include "player/player_controller.hpp"
#include "stage/main_controller.hpp"
#include "stage/no_death_mode.hpp"
#include "stage/run_seed.hpp"
#include "tools/run_session.hpp"

namespace gelmo::testing {
namespace {

struct Captured : IRenderer {
  bool WantsFrame() const override { return true; }
  void Render(const RenderFrame& f) override {
    cameraY = f.cameraY;
    sprites = f.sprites;
    replayCaption = false;
    for (const UiDraw& u : f.ui)
      if (u.kind == UiDrawKind::Text && u.text && *u.text == "REPLAY" && u.textKey == 0x5245504c4159ull)
        replayCaption = true;
  }
  float cameraY = 0;
  std::vector<SpriteDraw> sprites;
  bool replayCaption = false;
};

class ReplayScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    const SceneData& data = ShippedSceneData();
    store.SetInt("completeTutorial", 1);
    store.SetInt("completeBossTutorial", 1);
    Services s = platform.services(&store);
    s.renderer = &screen;
    app = std::make_unique<App>(s);
    RegisterGameScenes(data);
    BuildAudio(data);  // what the menu would have left
  }
  void TearDown() override {
    app.reset();
    NoDeathMode::SetEnabled(false);
    RunSeed::Reset();
    Input::SetCovered(false);
  }
  PlayerController* Player() { return MainController::instance->PlayerController(); }
  // Hits until the run is over (each after the hit timeout).
  void Die() {
    NoDeathMode::SetEnabled(false);
    for (int i = 0; i < 6 && Player()->AdditionPower() > 0; ++i) {
      RunFrames(*app, 40);
      Player()->Death();
    }
    RunFrames(*app, 2);
  }

  MemoryStore store;
  HeadlessPlatform platform;
  Captured captured;
  ReplayScreen screen{&captured};
  std::unique_ptr<App> app;
};

TEST_F(ReplayScreenTest, TheLastSecondsPlayAgainOverThePopupThenThePopupIsBack) {
  NoDeathMode::SetEnabled(true);  // ten seconds on the wall, whatever comes
  app->LoadNow(kRunScene);
  RunFrames(*app, 600);
  EXPECT_FALSE(screen.CanWatchDeath());
  Die();
  ASSERT_EQ(Player()->AdditionPower(), 0);
  const float liveCamera = captured.cameraY;
  ASSERT_TRUE(screen.CanWatchDeath());
  screen.WatchDeath();
  EXPECT_TRUE(Input::covered()) << "the popup must not hear the taps meanwhile";
  RunFrames(*app, 1);
  EXPECT_TRUE(captured.replayCaption);
  EXPECT_LT(captured.cameraY, liveCamera) << "the replay starts seconds before the hit";
  EXPECT_TRUE(ReplayTraceState::Get().playing);
  // Six seconds at three quarters of the speed, then the hit held a second: nine seconds.
  RunFrames(*app, 60 * 8 + 30);
  EXPECT_TRUE(screen.watching());
  RunFrames(*app, 60 * 1);
  EXPECT_FALSE(screen.watching());
  EXPECT_FALSE(Input::covered());
  EXPECT_FALSE(captured.replayCaption);
  EXPECT_FALSE(ReplayTraceState::Get().playing);
  EXPECT_FLOAT_EQ(captured.cameraY, liveCamera) << "the frozen run under the popup again";
  EXPECT_TRUE(screen.CanWatchDeath()) << "it can be watched again";
}

TEST_F(ReplayScreenTest, TheDailyShaftShowsTheKeptAttemptsGhostBesideTheGelmo) {
  // A kept attempt that crossed to the right wall, every half unit of the rising camera.
  std::vector<GhostSample> ghost;
  for (int i = 0; i < 400; ++i) ghost.push_back({5.0f + 0.5f * float(i), 2.06f, -3.5f, -1, 0, 0, 1, 0});
  screen.SetGhost(ghost, "2027-01-04");
  RunSeed::SetNextDaily("2027-01-04");
  app->LoadNow(kRunScene);
  RunFrames(*app, 120);
  const uint64_t gelmo = Player()->owner().serial();
  int copies = 0;
  const SpriteDraw* live = nullptr;
  const SpriteDraw* shadow = nullptr;
  for (const SpriteDraw& d : captured.sprites)
    if (d.serial == gelmo) {
      ++copies;
      (d.color.a < 0.5f ? shadow : live) = &d;
    }
  ASSERT_EQ(copies, 2);
  ASSERT_TRUE(live && shadow);
  EXPECT_FLOAT_EQ(shadow->x, 2.06f);
  EXPECT_NEAR(shadow->color.a, live->color.a * 0.4f, 1e-6);
  EXPECT_TRUE(ReplayTraceState::Get().ghost);
  EXPECT_FLOAT_EQ(ReplayTraceState::Get().ghostX, 2.06f);
  // The run's own track, for the next attempt's ghost.
  EXPECT_GT(screen.track().size(), 60u);
  EXPECT_EQ(DecodeGhost(EncodeGhost(screen.track())).size(), screen.track().size());
  EXPECT_TRUE(DecodeGhost({1, 2, 3}).empty());
}

TEST_F(ReplayScreenTest, AnOrdinaryRunOrAnotherDaysShaftShowsNoGhost) {
  screen.SetGhost({{5.0f, 2.06f, -3.5f, -1, 0, 0, 1, 0}}, "2027-01-04");
  app->LoadNow(kRunScene);
  RunFrames(*app, 60);
  const uint64_t gelmo = Player()->owner().serial();
  EXPECT_EQ(std::count_if(captured.sprites.begin(), captured.sprites.end(),
                          [&](const SpriteDraw& d) { return d.serial == gelmo; }),
            1);
  EXPECT_FALSE(ReplayTraceState::Get().ghost);
  // The game left open past midnight: yesterday's ghost stays off today's shaft.
  RunSeed::SetNextDaily("2027-01-05");
  app->LoadNow(kRunScene);
  RunFrames(*app, 60);
  const uint64_t next = Player()->owner().serial();
  EXPECT_EQ(std::count_if(captured.sprites.begin(), captured.sprites.end(),
                          [&](const SpriteDraw& d) { return d.serial == next; }),
            1);
}

}  // namespace
}  // namespace gelmo::testing
