// A well-aimed shot at a hovering boss lands whatever the frame phase and the display's rate.
//
// The fist's peak overlaps the boss's body for about one frame. Physics steps come at 50 Hz,
// frames at the display's rate, so at most rates some frames have no step at all: a shot
// whose peak falls on such a frame used to strike nothing. Each case plays the shipped run,
// brings the boss in, waits `phase` frames and shoots, for every phase of the frame-to-step
// rhythm (rate / gcd(rate, 50) frames long), and expects one strike from every shot; the
// squirrel on its wall, the same with dashes.
#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>

#include "bosses/boss.hpp"
#include "bosses/boss_squirrel.hpp"
#include "run/game_controller.hpp"
#include "scenes/scenes_fixture.hpp"
#include "stage/main_controller.hpp"
#include "stage/no_death_mode.hpp"

namespace gelmo::testing {
namespace {

struct StrikeCase {
  const char* boss;
  int hz;
};
void PrintTo(const StrikeCase& c, std::ostream* os) {
  *os << c.boss << " at " << c.hz << " Hz";
}

class StrikePhase : public SceneTest, public ::testing::WithParamInterface<StrikeCase> {
 protected:
  void Tick() { app->Frame(1.0 / GetParam().hz); }

  // One fresh run: the boss comes in and settles, `phase` frames pass, the shot is requested
  // and flies out and back. True when exactly one strike landed.
  bool ShotLands(int phase) {
    Start(store.get());
    StartRun();
    NoDeathMode::SetEnabled(true);  // the owl's hazards must not end the run
    GameController* game = MainController::instance->GameController();
    if (std::string(GetParam().boss) == "Owl") game->CreateOwl();
    else game->CreatePigeon();
    SceneObject* o = FindTagged("Boss");
    EXPECT_NE(o, nullptr);
    if (!o) return false;
    Ref<Boss> boss(o->Find<Boss>());
    for (int i = 0; i < 4 * GetParam().hz && boss->OffsetY() != 4; ++i) Tick();
    EXPECT_EQ(boss->OffsetY(), 4) << "settled over the middle";
    for (int i = 0; i < phase; ++i) Tick();

    PlayerController* player = MainController::instance->PlayerController();
    const int before = boss->HP();
    player->Shoot();
    EXPECT_TRUE(player->cooldown > 0) << "the shot was accepted";
    bool flew = false;
    for (int i = 0; i < 4 * GetParam().hz && !(flew && !player->_inShoot); ++i) {
      Tick();
      flew = flew || player->_inShoot;
    }
    return boss.alive() && boss->HP() == before - player->attackPower;
  }
};

TEST_P(StrikePhase, EveryShotStrikesWhateverTheFramePhase) {
  const int cycle = GetParam().hz / std::gcd(GetParam().hz, 50);
  std::string struck;
  bool all = true;
  for (int phase = 0; phase < cycle; ++phase) {
    bool landed = ShotLands(phase);
    all = all && landed;
    struck += landed ? '1' : '0';
  }
  EXPECT_TRUE(all) << GetParam().boss << " at " << GetParam().hz << " Hz, by phase: " << struck;
}

// The squirrel clings to a wall and is struck by a dash across the shaft, which crosses its body
// over many frames: every dash strikes it exactly once, whatever the phase.
class DashPhase : public SceneTest, public ::testing::WithParamInterface<int> {
 protected:
  void Tick() { app->Frame(1.0 / GetParam()); }
  bool DashLands(int phase) {
    Start(store.get());
    StartRun();
    NoDeathMode::SetEnabled(true);
    PlayerController* player = MainController::instance->PlayerController();
    MainController::instance->GameController()->CreateSquirrel();
    Ref<BossSquirrel> squirrel(FindTagged("Boss")->Find<BossSquirrel>());
    for (int i = 0; i < 3 * GetParam(); ++i) Tick();  // it takes its place across from the gelmo
    squirrel->StopAllRoutines();                      // and holds it
    EXPECT_TRUE(squirrel->right && squirrel->up) << "across from the gelmo, at its other height";
    platform->input.PressKey(Key::W);  // into the squirrel's half
    for (int i = 0; i < GetParam() && (player->_block || !player->_isUp); ++i) Tick();
    for (int i = 0; i < phase; ++i) Tick();
    const int before = squirrel->HP();
    platform->input.PressKey(Key::D);
    Tick();
    EXPECT_TRUE(player->_inShootSquirrel) << "the swipe toward it became a dash";
    for (int i = 0; i < 4 * GetParam() && player->_inShootSquirrel; ++i) Tick();
    return squirrel.alive() && squirrel->HP() == before - player->attackPower;
  }
};

TEST_P(DashPhase, EveryDashStrikesTheSquirrelOnceWhateverTheFramePhase) {
  const int cycle = GetParam() / std::gcd(GetParam(), 50);
  std::string struck;
  for (int phase = 0; phase < cycle; ++phase) struck += DashLands(phase) ? '1' : '0';
  EXPECT_EQ(struck, std::string(size_t(cycle), '1')) << "by phase, at " << GetParam() << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Rates, DashPhase, ::testing::Values(30, 60, 120, 144),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

INSTANTIATE_TEST_SUITE_P(Bosses, StrikePhase,
                         ::testing::Values(StrikeCase{"Owl", 30}, StrikeCase{"Owl", 60},
                                           StrikeCase{"Owl", 120}, StrikeCase{"Owl", 144},
                                           StrikeCase{"Pigeon", 30}, StrikeCase{"Pigeon", 60},
                                           StrikeCase{"Pigeon", 120}, StrikeCase{"Pigeon", 144}),
                         [](const auto& info) {
                           return std::string(info.param.boss) + "_" + std::to_string(info.param.hz) + "Hz";
                         });

}  // namespace
}  // namespace gelmo::testing
