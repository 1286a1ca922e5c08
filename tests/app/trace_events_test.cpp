// What the trace tells of what the player sees and hears, frame by frame, in the shipped game:
// the sounds started and the music, vibrations, labels whose text changed, shown panels, life
// marks, the boss's flags, and spawns with their refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "audio/vibrate_controller.hpp"
#include "progress/comfort_settings.hpp"
#include "run/game_controller.hpp"
#include "stage/main_controller.hpp"
#include "tools/run_session.hpp"

namespace gelmo::testing {
namespace {

using Json = nlohmann::ordered_json;

class TraceEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(InputScript::Parse("0.5 click PlayButton\n0.8 click StartButton\n", "test", script));
    SessionOptions o;
    o.bot = false;
    o.script = &script;
    o.trace = true;
    session = std::make_unique<BotSession>(o);
  }
  // The trace lines from the `from`-th on (1-based), parsed.
  std::vector<Json> Lines(size_t from = 1) const {
    std::vector<Json> out;
    std::istringstream in(session->trace);
    size_t n = 0;
    for (std::string line; std::getline(in, line);)
      if (++n >= from) out.push_back(Json::parse(line));
    return out;
  }
  size_t LineCount() const { return size_t(std::count(session->trace.begin(), session->trace.end(), '\n')); }
  // The fields of the next frame's line.
  Json NextFrame() {
    const size_t before = LineCount();
    session->Frames(1);
    return Lines(before + 1).at(0);
  }
  GameController* Game() const { return MainController::instance->GameController(); }

  InputScript script;
  std::unique_ptr<BotSession> session;
};

TEST_F(TraceEventsTest, TheMenuAndTheStartOfARun) {
  session->Seconds(1.5);
  std::vector<Json> lines = Lines();
  EXPECT_EQ(lines.front()["labels"]["PlayButtonText"], "PLAY") << "every label is new on the first frame";
  EXPECT_EQ(lines.front()["music"], "mainMenuTheme");
  int clicks = 0, scoreLabels = 0;
  for (const Json& j : lines) {
    for (const auto& s : j["sounds"]) clicks += s == "buttonClick";
    scoreLabels += j["labels"].contains("ScoreUI");
  }
  EXPECT_EQ(clicks, 2) << "play, then start";
  EXPECT_EQ(scoreLabels, 1) << "the score label is written every frame but changed once";
  const Json& last = lines.back();
  EXPECT_EQ(last["music"], "gameLoop");
  EXPECT_EQ(last["panels"], Json::array());
  EXPECT_EQ(last["lives"], Json::array({"Life0"}));
  EXPECT_EQ(last["arrows"], Json::array());
  EXPECT_TRUE(last["bossFlags"].is_null());
}

TEST_F(TraceEventsTest, SpawnsRefusalsAndTheBossFlags) {
  session->Seconds(1.5);
  Game()->CreateSquirrel();
  Json j = NextFrame();
  ASSERT_EQ(j["spawns"].size(), 1u);
  EXPECT_EQ(j["spawns"][0]["type"], GameController::kSquirrelType);
  EXPECT_EQ(j["bossFlags"], Json::parse(R"({"isDefence":false,"isActivated":null})"));
  EXPECT_EQ(j["music"], "bossFight");
  // The squirrel starts on the left wall: a hazard asked for there is refused.
  Game()->CreateEnemy(1, -1);
  Game()->CreateEnemy(1, 1);
  j = NextFrame();
  EXPECT_EQ(j["refused"], Json::parse(R"([{"type":1,"side":-1}])"));
  EXPECT_EQ(j["spawns"], Json::parse(R"([{"type":1,"side":1}])"));
  EXPECT_EQ(NextFrame()["spawns"], Json::array()) << "events belong to the frame they happened in";
}

TEST_F(TraceEventsTest, VibrationsWithTheirStrengthAndTheRunOverPopup) {
  session->Seconds(1.5);
  ComfortSettings::SetVibrationStrength(0.6f);
  VibrateController::Vibrate();
  EXPECT_EQ(NextFrame()["vibrations"], Json::parse("[0.6]"));

  PlayerController* p = MainController::instance->PlayerController();
  p->lastTimeHit = -100;
  p->SetAdditionPower(1);
  p->Death();
  Json j = NextFrame();
  EXPECT_EQ(j["panels"], Json::array({"Popup"}));
  EXPECT_EQ(j["labels"]["Score"], "SCORE 0");
  EXPECT_EQ(j["labels"]["PopupPlayAgainButtonText"], "PLAY AGAIN") << "a panel's labels show with it";
  bool death = false;
  for (const auto& s : j["sounds"]) death = death || s == "gelmoDeath";
  EXPECT_TRUE(death);
}

}  // namespace
}  // namespace gelmo::testing
