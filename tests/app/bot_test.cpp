// The built-in player: it must really play (outlast a gelmo that stands still, and score), it
// must go through the menu and the run-over popup on its own, and it must leave the game's own
// random sequence alone. The summary line is what scripts read, so its shape is fixed too.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "menu/menu_audio_controller.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "score/score_ui.hpp"
#include "stage/main_controller.hpp"
#include "tools/run_session.hpp"

namespace gelmo::testing {
namespace {

struct Played {
  double firstDeath = -1;  // simulated seconds until the first run ended, -1 if it did not
  RunStats stats;
};

Played Play(uint64_t seed, double seconds, double giveUpAfter) {
  SessionOptions o;
  o.seed = seed;
  o.botOptions.giveUpAfter = giveUpAfter;
  BotSession s(o);
  Played out;
  long long frames = (long long)(seconds * 60);
  for (long long f = 0; f < frames && out.firstDeath < 0; ++f) {
    s.Frames(1);
    if (s.stats.finishedRuns > 0) out.firstDeath = double(f + 1) / 60.0;
  }
  out.stats = s.stats;
  return out;
}

TEST(BotTest, OutlastsAGelmoThatStandsStillAndScores) {
  // giveUpAfter: the bot presses PLAY and then lets the gelmo stand on its wall.
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    Played still = Play(seed, 120, 0.01);
    Played bot = Play(seed, 120, 0);
    ASSERT_GT(still.firstDeath, 0) << "standing still should not survive two minutes";
    EXPECT_TRUE(bot.firstDeath < 0 || bot.firstDeath > 3 * still.firstDeath)
        << "bot died after " << bot.firstDeath << " s, standing still after " << still.firstDeath << " s";
    EXPECT_GE(bot.stats.runs, 1u);
    EXPECT_GT(bot.stats.totalScore + (bot.stats.finishedRuns ? 0 : 1), 0);
    EXPECT_LT(bot.stats.hits, still.stats.hits + 4);
  }
  // Over a longer stretch it collects power-ups: the score comes only from them.
  SessionOptions o;
  o.seed = 4;
  BotSession s(o);
  s.Seconds(90);
  SceneObject* ui = s.app().world().FindNamed("ScoreUI");
  ASSERT_NE(ui, nullptr);
  EXPECT_GE(ui->Find<ScoreUI>()->score, 50);
}

TEST(BotTest, GoesFromTheMenuIntoRunsAndBackOnItsOwn) {
  // Giving up after a few seconds makes short runs: each one must end at the popup, go back to
  // the menu and start again without help.
  SessionOptions o;
  o.seed = 21;
  o.botOptions.giveUpAfter = 3;
  BotSession s(o);
  s.Seconds(150);
  EXPECT_GE(s.stats.runs, 3u);
  EXPECT_GE(s.stats.finishedRuns + 1, s.stats.runs);
  EXPECT_GE(s.stats.finishedRuns, 2u);
  EXPECT_EQ(s.stats.moneyMismatches, 0u);
}

TEST(BotTest, StartsEachRunThroughThePreGameScreenLikeAPerson) {
  SessionOptions o;
  o.seed = 22;
  o.botOptions.giveUpAfter = 3;
  BotSession s(o);
  int preGameFrames = 0, panelFrames = 0;
  s.afterFrame = [&](App& app) {
    SceneObject* pre = app.world().FindNamed("PreGameCanvas");
    preGameFrames += pre != nullptr;
    SceneObject* panel = app.world().FindNamed("SidePanel");
    if (panel && panel->Find<UiRect>()->position.x > MenuAudioController::kLayoutIn) ++panelFrames;
  };
  s.Seconds(240);
  EXPECT_GE(s.stats.runs, 4u);
  EXPECT_EQ(s.store().GetInt("countStartGame"), int(s.stats.runs)) << "every run was started with Start";
  EXPECT_GE(preGameFrames, int(s.stats.runs) * 20) << "it looks at the pre-game screen before it starts";
  EXPECT_GT(panelFrames, 0) << "now and then it looks at the side panel";
}

TEST(BotTest, LeavesTheGamesRandomSequenceAlone) {
  SessionOptions o;
  o.seed = 8;
  BotSession s(o);
  s.Seconds(6);  // into a run, hazards on the way
  ASSERT_EQ(Scenes::currentIndex(), kRunScene);
  Random::Seed(77);
  uint32_t expected = Random::NextU32();
  Random::Seed(77);
  ScriptedInput input;
  for (int i = 0; i < 200; ++i) s.bot->Feed(s.app().world(), *input.tracker(), 540, 960);
  EXPECT_EQ(Random::NextU32(), expected);
}

TEST(BotTest, SummaryLineHasTheFieldsScriptsRead) {
  RunStats stats;
  stats.frames = 3600;
  stats.hits = 2;
  stats.bosses = 1;
  stats.runs = 3;
  stats.totalScore = 640;
  std::string line = stats.SummaryLine(42, 60, 0.02);
  EXPECT_EQ(line, "seed=42 frames=3600 score=640 hits=2 bosses=1 runs=3 speed=3000x");
  // The widest seed, and nothing after the last field.
  std::string wide = stats.SummaryLine(18446744073709551615ull, 1, 0);
  unsigned long long seed = 0, f = 0, h = 0, b = 0, r = 0, k = 0;
  long long score = 0;
  int used = 0;
  ASSERT_EQ(std::sscanf(wide.c_str(),
                        "seed=%llu frames=%llu score=%lld hits=%llu bosses=%llu runs=%llu speed=%llux%n",
                        &seed, &f, &score, &h, &b, &r, &k, &used),
            7)
      << wide;
  EXPECT_EQ(seed, 18446744073709551615ull);
  EXPECT_EQ(size_t(used), std::strlen(wide.c_str())) << wide;
}

}  // namespace
}  // namespace gelmo::testing
