// The keyboard and the gamepad as the game reads them: each key or button means one engine key
// or a UI meaning with a run fallback, the stick presses once per push, and F11 / Alt+Enter are
// the fullscreen switch rather than keys of the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_front_end.hpp"
#include "platform/sdl/sdl_input.hpp"

namespace gelmo {
namespace {

using Meaning = SdlInput::PressMeaning;

TEST(SdlKeys, EveryKeyAndPadButtonHasItsMeaning) {
  struct Case {
    int code;
    Meaning meaning;
  };
  // clang-format off
  const Case keys[] = {
      {SDL_SCANCODE_RETURN, {Key::Enter}},
      {SDL_SCANCODE_KP_ENTER, {Key::Enter}},
      {SDL_SCANCODE_SPACE, {Key::Space, Key::K}},  // presses like Enter only where the scene lets it
      {SDL_SCANCODE_K, {Key::K}},
      {SDL_SCANCODE_P, {Key::P}},
      {SDL_SCANCODE_Q, {Key::Q}},
      {SDL_SCANCODE_UP, {Key::Up, Key::W}},
      {SDL_SCANCODE_DOWN, {Key::Down, Key::S}},
      {SDL_SCANCODE_LEFT, {Key::Left, Key::A}},
      {SDL_SCANCODE_RIGHT, {Key::Right, Key::D}},
      {SDL_SCANCODE_ESCAPE, {Key::Escape}},
      {SDL_SCANCODE_AC_BACK, {Key::Back}},
  };
  // clang-format on
  for (const Case& c : keys)
    EXPECT_EQ(SdlInput::MapScancode(c.code), c.meaning) << SDL_GetScancodeName(SDL_Scancode(c.code));
  EXPECT_FALSE(SdlInput::MapScancode(SDL_SCANCODE_F5));

  // clang-format off
  const Case pad[] = {
      {SDL_CONTROLLER_BUTTON_A, {Key::Enter, Key::Q}},
      {SDL_CONTROLLER_BUTTON_X, {Key::K}},
      {SDL_CONTROLLER_BUTTON_START, {Key::P}},
      {SDL_CONTROLLER_BUTTON_B, {Key::Back}},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {Key::Up, Key::W}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {Key::Down, Key::S}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Key::Left, Key::A}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {Key::Right, Key::D}},
  };
  // clang-format on
  for (const Case& c : pad) EXPECT_EQ(SdlInput::MapPadButton(c.code), c.meaning) << c.code;
  EXPECT_FALSE(SdlInput::MapPadButton(SDL_CONTROLLER_BUTTON_GUIDE));
}

SDL_Event Axis(int axis, int value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = Uint8(axis);
  e.caxis.value = Sint16(value);
  return e;
}

TEST(SdlKeys, TheStickPressesOncePerPushAndTheGameSeesTheRunMeaning) {
  SdlInput in;
  // Pushed right in three steps past the threshold: one press; back to the middle and right
  // again: a second one.
  const int pushes[] = {2000, 20000, 30000, 500, 25000};
  int presses = 0;
  for (int v : pushes) {
    in.HandleEvent(Axis(SDL_CONTROLLER_AXIS_LEFTX, v));
    in.BeginFrame();
    presses += in.KeyPressed(Key::D) ? 1 : 0;
    EXPECT_EQ(in.KeyPressed(Key::D), in.KeyPressed(Key::Right));
  }
  EXPECT_EQ(presses, 2);
  in.HandleEvent(Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000));  // SDL's y grows downward
  in.BeginFrame();
  EXPECT_TRUE(in.KeyPressed(Key::W));
  EXPECT_FALSE(in.KeyPressed(Key::S));
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  return e;
}

// A key held as a panel comes up (or the gamepad's A) presses nothing on it until let go.
TEST(SdlKeys, AKeyHeldBackByAPanelCountsAgainOnceReleased) {
  SdlInput in;
  in.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
  in.tracker()->HoldKeysUntilReleased();
  in.BeginFrame();
  EXPECT_FALSE(in.tracker()->UiKeyPressed(Key::Enter));
  in.HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN));
  in.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
  in.BeginFrame();
  EXPECT_TRUE(in.tracker()->UiKeyPressed(Key::Enter));

  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  in.tracker()->HoldKeysUntilReleased();
  in.HandleEvent(pad);
  in.BeginFrame();
  EXPECT_FALSE(in.tracker()->UiKeyPressed(Key::Enter));
  EXPECT_TRUE(in.KeyPressed(Key::Q)) << "the run still hears its hop";
  pad.type = SDL_CONTROLLERBUTTONUP;
  in.HandleEvent(pad);
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  in.HandleEvent(pad);
  in.BeginFrame();
  EXPECT_TRUE(in.tracker()->UiKeyPressed(Key::Enter));
}

TEST(SdlKeys, F11AndAltEnterSwitchFullscreen) {
  EXPECT_TRUE(SdlFrontEnd::IsFullscreenToggle(SDL_SCANCODE_F11, KMOD_NONE));
  EXPECT_TRUE(SdlFrontEnd::IsFullscreenToggle(SDL_SCANCODE_RETURN, KMOD_LALT));
  EXPECT_TRUE(SdlFrontEnd::IsFullscreenToggle(SDL_SCANCODE_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(SdlFrontEnd::IsFullscreenToggle(SDL_SCANCODE_RETURN, KMOD_NONE));
  EXPECT_FALSE(SdlFrontEnd::IsFullscreenToggle(SDL_SCANCODE_F, KMOD_LALT));
}

}  // namespace
}  // namespace gelmo
