// The comfort settings: their saved keys read with fallbacks (older saves play as before), and
// what each does: the camera shake shown in full, by half or not at all, invulnerability shown
// by an outline instead of blinking, and every vibration at the chosen strength.
#include "progress/comfort_settings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "audio/vibrate_controller.hpp"
#include "menu/comfort_button.hpp"
#include "platform/random.hpp"
#include "player/player_fixture.hpp"
#include "run/shake_controller.hpp"

namespace gelmo::testing {
namespace {

class ComfortTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    app->LoadNow(0);
  }
};

// What a stored value reads as; an empty key is left absent, as in a save from before.
struct ReadCase {
  const char* name;
  const char* key;
  float stored;  // written as an integer for the integer keys
  ShakeLevel shake;
  bool noBlinking;
  float strength;
};

// NaN fails every ordered comparison, so a clamp made only of "less than" and "greater than" tests
// would let it through. The not_a_number row expects the fallback of 1 instead.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

class ComfortReads : public ComfortTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ComfortReads, StoredValuesReadWithFallbacksAndOutOfRangeValuesReadSensibly) {
  const ReadCase& c = GetParam();
  const std::string key = c.key;
  // Strength is the one key stored as a float; the integer branch would cut 0.3 down to 0. The
  // empty key takes neither branch, so the store stays without it.
  if (key == "VibrationStrength") store.SetFloat(key, c.stored);
  else if (!key.empty()) store.SetInt(key, int(c.stored));
  // All three settings are read in every row, so a value stored for one key must leave the other
  // two at their fallbacks: full shake, blinking on and strength 1.
  EXPECT_EQ(ComfortSettings::Shake(), c.shake);
  EXPECT_EQ(ComfortSettings::NoBlinking(), c.noBlinking);
  EXPECT_FLOAT_EQ(ComfortSettings::VibrationStrength(), c.strength);
  // Only rows that stored ReducedShake themselves may find it here. A getter that saved its own
  // fallback would create the key in the other rows.
  EXPECT_EQ(store.HasKey("ReducedShake"), key == "ReducedShake") << "reading writes nothing";
}

// Out-of-range values are treated differently by kind. A strength goes to the nearest end, so 4
// reads as 1 and -1 as 0, while a shake level of 7 or -1 has no nearest meaning and reads as Full.
INSTANTIATE_TEST_SUITE_P(
    Keys, ComfortReads,
    ::testing::Values(ReadCase{"an_older_save", "", 0, ShakeLevel::Full, false, 1},
                      ReadCase{"half_shake", "ReducedShake", 1, ShakeLevel::Half, false, 1},
                      ReadCase{"no_shake", "ReducedShake", 2, ShakeLevel::None, false, 1},
                      ReadCase{"unknown_shake", "ReducedShake", 7, ShakeLevel::Full, false, 1},
                      ReadCase{"negative_shake", "ReducedShake", -1, ShakeLevel::Full, false, 1},
                      ReadCase{"no_blinking", "NoBlinking", 1, ShakeLevel::Full, true, 1},
                      ReadCase{"blinking_for_any_other_value", "NoBlinking", 2, ShakeLevel::Full, false, 1},
                      ReadCase{"weaker_vibration", "VibrationStrength", 0.3f, ShakeLevel::Full, false, 0.3f},
                      ReadCase{"too_strong", "VibrationStrength", 4, ShakeLevel::Full, false, 1},
                      ReadCase{"below_nothing", "VibrationStrength", -1, ShakeLevel::Full, false, 0},
                      ReadCase{"not_a_number", "VibrationStrength", kNaN, ShakeLevel::Full, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComfortTest, EveryChangeIsFlushedAtOnce) {
  ComfortSettings::SetShake(ShakeLevel::Half);
  ComfortSettings::SetNoBlinking(true);
  ComfortSettings::SetVibrationStrength(0.6f);
  // One flush for each of the three setters. The count is not reset in this test, so it also
  // depends on the set-up leaving it at zero.
  EXPECT_EQ(store.flushes, 3);
  EXPECT_TRUE(store.unflushed.empty());
  // Read from the store rather than through ComfortSettings, which pins the saved form itself:
  // Half is the integer 1 and true is the integer 1. Renumbering the enum would change what
  // existing saves mean.
  EXPECT_EQ(store.GetInt("ReducedShake", 0), 1);
  EXPECT_EQ(store.GetInt("NoBlinking", 0), 1);
  EXPECT_FLOAT_EQ(store.GetFloat("VibrationStrength", 1), 0.6f);
}

// --- vibration ------------------------------------------------------------------------------

struct BuzzCase {
  const char* name;
  int vibrate;     // the switch
  float strength;  // the comfort setting
  int vibrations;  // heard by the device
};

class Buzz : public ComfortTest, public ::testing::WithParamInterface<BuzzCase> {};

TEST_P(Buzz, EveryVibrationHasTheChosenStrengthAndTheSwitchStillTurnsThemOff) {
  store.SetInt("Vibrate", GetParam().vibrate);
  ComfortSettings::SetVibrationStrength(GetParam().strength);
  VibrateController::Vibrate();
  // Strength zero must keep the call from reaching the device at all; a vibration sent with
  // strength 0 would still be counted and fail that row.
  EXPECT_EQ(platform.device.vibrations, GetParam().vibrations);
  // When no vibration is expected, lastStrength was not set by this call and says nothing about
  // the case.
  if (GetParam().vibrations > 0) {
    EXPECT_FLOAT_EQ(platform.device.lastStrength, GetParam().strength);
  }
}

// The last two rows silence the device by separate ways: strength 0 with the switch on, and the
// switch off with strength 1. Neither setting may override the other.
INSTANTIATE_TEST_SUITE_P(Strengths, Buzz,
                         ::testing::Values(BuzzCase{"full", 1, 1, 1}, BuzzCase{"light", 1, 0.3f, 1},
                                           BuzzCase{"none_at_strength_zero", 1, 0, 0},
                                           BuzzCase{"switched_off", 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- camera shake -----------------------------------------------------------------------------

struct ShakeCase {
  const char* name;
  ShakeLevel level;
  // The expected share of the requested shake amount that reaches the camera, from 0 to 1.
  float scale;
};

class ReducedShake : public GameTest, public ::testing::WithParamInterface<ShakeCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The hook has to be in place before scene 1 is loaded, since it is what fills s, and the test
    // body uses s straight away.
    build1 = [this] { s = RunScene::Build(false, 20); };
    app->LoadNow(1);
    Frames(1);
  }
  RunScene s;
};

TEST_P(ReducedShake, TheShakeMovesTheCameraByItsShareAndDrawsTheSameRandomNumbers) {
  // The random numbers ten frames of shaking draw, whatever is shown of them.
  Random::Seed(7);
  // One draw for each frame of the loop below. The value taken next is therefore the eleventh
  // result from seed 7, and the shaken run must arrive at the same one.
  for (int i = 0; i < 10; ++i) Random::InUnitSphere();
  const int next = Random::Int(0, 1000000);

  ComfortSettings::SetShake(GetParam().level);
  s.shake->SetShakeAmount(0.5f);
  // The shake has to last through the ten frames of the loop; if it ended sooner, fewer numbers
  // would be drawn than were counted above.
  s.shake->SetShakeDuration(0.2f);
  s.main->pause = 0;  // no rise: every offset is the shake's own
  // Taken before any frame runs with the shake requested, so the differences below are measured
  // from the resting position.
  const Vector3 still = s.cameraObject->transform().position;
  // Seeded again as the last step before the loop, so nothing done while preparing the scene can
  // shift the sequence.
  Random::Seed(7);
  float farthest = 0;
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    Vector3 d = s.cameraObject->transform().position - still;
    // The largest offset is kept because a single random draw may lie close to the centre and look
    // like no shake.
    farthest = std::max(farthest, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
  }
  // A vector in the unit sphere has length 1 at most, so the offset cannot exceed amount times
  // scale: 0.5 at full, 0.25 at half. The small extra absorbs float rounding.
  EXPECT_LE(farthest, 0.5f * GetParam().scale + 1e-5f);
  if (GetParam().scale > 0) {
    // The lower bound is a fifth of the largest possible offset, for example 0.05 against 0.25 at
    // half.
    EXPECT_GT(farthest, 0.1f * GetParam().scale) << "it does shake";
  } else {
    EXPECT_EQ(farthest, 0);
  }
  // The comfort level scales only what is shown. Writing the halved value back would make this
  // read 0.25.
  EXPECT_FLOAT_EQ(s.shake->ShakeAmount(), 0.5f) << "the requested amount stands";
  // Holds for None as well: a hidden shake must still draw its numbers, or everything random after
  // it would differ between players with different settings.
  EXPECT_EQ(Random::Int(0, 1000000), next) << "the same seed plays the same run whatever the choice";
}

INSTANTIATE_TEST_SUITE_P(Levels, ReducedShake,
                         ::testing::Values(ShakeCase{"full", ShakeLevel::Full, 1},
                                           ShakeCase{"half", ShakeLevel::Half, 0.5f},
                                           ShakeCase{"none", ShakeLevel::None, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- invulnerability shown without blinking ---------------------------------------------------

class Invulnerability : public PlayerTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The player must already exist here, as the outline becomes its child. It starts hidden, so
    // if the test sees it shown, the routine did that.
    outline = CreateObject("Outline", &player->transform());
    outline->Add<SpriteView>();
    outline->SetShown(false);
    player->godOutline = outline;
  }
  SceneObject* outline = nullptr;
};

TEST_P(Invulnerability, ShowsAnOutlineInsteadOfBlinkingWhenBlinkingIsOff) {
  const bool noBlinking = GetParam();
  ComfortSettings::SetNoBlinking(noBlinking);
  player->StartRoutine(player->God());
  bool blinked = false, outlined = false;
  // 1/64 is exact in binary, so t adds up without rounding. The loop runs 122 frames, about 1.906
  // seconds, and RunFor(0.2) then carries on to about 2.1, so the invulnerability must end between
  // the two.
  for (double t = 0; t < 1.9; t += 1.0 / 64.0) {
    app->Frame(1.0 / 64.0);
    ASSERT_TRUE(player->_isGod);
    // Both signs are latched over the whole loop, because one sampled frame could fall on an
    // opaque moment of the blinking.
    blinked = blinked || player->spriteRenderer()->color.a < 1;
    outlined = outlined || outline->shown();
  }
  // Each mode must show its own sign and not the other, so showing both or neither fails.
  EXPECT_EQ(blinked, !noBlinking);
  EXPECT_EQ(outlined, noBlinking);
  RunFor(0.2);
  EXPECT_FALSE(player->_isGod);
  EXPECT_FALSE(outline->shown()) << "gone with the invulnerability";
  // Full opacity must be restored at the end, even if the last blink left the sprite partly
  // transparent.
  EXPECT_FLOAT_EQ(player->spriteRenderer()->color.a, 1);
}

INSTANTIATE_TEST_SUITE_P(Blinking, Invulnerability, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "turned_off" : "on"); });

// --- the buttons -------------------------------------------------------------------------------

struct ButtonCase {
  const char* name;
  ComfortButton::Setting setting;
  std::vector<std::string> texts;  // shown at the start and after each click, round to the start
};

class Buttons : public ComfortTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(Buttons, EachClickStepsToTheNextChoiceAndNamesIt) {
  SceneObject* o = CreateObject("Comfort");
  UiButton* button = o->Add<UiButton>();
  UiText* label = CreateObject("Label", &o->transform())->Add<UiText>();
  // The setting is chosen before the first frame runs, and after that frame the label must already
  // show the first text.
  o->Add<ComfortButton>()->setting = GetParam().setting;
  Frames(1);
  // The text is checked before each click, so the last click is the one that wraps: FULL, HALF, NO
  // SHAKE, then FULL again below.
  for (const std::string& text : GetParam().texts) {
    EXPECT_EQ(label->text(), text);
    button->Click();
  }
  EXPECT_EQ(label->text(), GetParam().texts.front()) << "round to the first choice";
}

// Each list begins with the choice read from an absent key, as nothing is saved beforehand. The
// vibration steps go down to 30% and then back to 100%, so zero is not among the button's choices.
INSTANTIATE_TEST_SUITE_P(
    Settings, Buttons,
    ::testing::Values(
        ButtonCase{"shake", ComfortButton::Setting::Shake, {"SHAKE\nFULL", "SHAKE\nHALF", "NO\nSHAKE"}},
        ButtonCase{"blinking", ComfortButton::Setting::Blinking, {"BLINKING\nON", "NO\nBLINKING"}},
        ButtonCase{"vibration",
                   ComfortButton::Setting::VibrationStrength,
                   {"BUZZ\n100%", "BUZZ\n60%", "BUZZ\n30%"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gelmo::testing
