// The keyboard and the gamepad as the game reads them: each key or button means one engine key
// or a UI meaning with a run fallback, the stick presses once per push, and F11 / Alt+Enter are
// the fullscreen switch rather than keys of the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_front_end.hpp"
#include "platform/sdl/sdl_input.hpp"

namespace gelmo {
namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  return e;
}

SDL_Event PadEvent(Uint32 type, int button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = Uint8(button);
  return e;
}

// Each key and button pressed once: a button on screen may take it as its UI meaning; left to
// the run, the run sees its move, and once a button took it the run sees nothing of it.
TEST(SdlKeys, EachKeyAndPadButtonPressesItsButtonOrElseItsMoveInTheRun) {
  struct Case {
    const char* what;
    SDL_Event event;
    Key ui, run;
  };
  auto key = [](SDL_Scancode code) { return KeyEvent(SDL_KEYDOWN, code); };
  auto pad = [](int button) { return PadEvent(SDL_CONTROLLERBUTTONDOWN, button); };
  // clang-format off
  const Case cases[] = {
      {"Enter",        key(SDL_SCANCODE_RETURN),   Key::Enter,  Key::Enter},
      {"keypad Enter", key(SDL_SCANCODE_KP_ENTER), Key::Enter,  Key::Enter},
      {"Space",        key(SDL_SCANCODE_SPACE),    Key::Space,  Key::K},  // presses like Enter only where the scene lets it
      {"K",            key(SDL_SCANCODE_K),        Key::K,      Key::K},
      {"P",            key(SDL_SCANCODE_P),        Key::P,      Key::P},
      {"Q",            key(SDL_SCANCODE_Q),        Key::Q,      Key::Q},
      {"Up",           key(SDL_SCANCODE_UP),       Key::Up,     Key::W},
      {"Down",         key(SDL_SCANCODE_DOWN),     Key::Down,   Key::S},
      {"Left",         key(SDL_SCANCODE_LEFT),     Key::Left,   Key::A},
      {"Right",        key(SDL_SCANCODE_RIGHT),    Key::Right,  Key::D},
      {"Escape",       key(SDL_SCANCODE_ESCAPE),   Key::Escape, Key::Escape},
      {"phone Back",   key(SDL_SCANCODE_AC_BACK),  Key::Back,   Key::Back},
      {"pad A",        pad(SDL_CONTROLLER_BUTTON_A),          Key::Enter, Key::Q},
      {"pad X",        pad(SDL_CONTROLLER_BUTTON_X),          Key::K,     Key::K},
      {"pad Start",    pad(SDL_CONTROLLER_BUTTON_START),      Key::P,     Key::P},
      {"pad B",        pad(SDL_CONTROLLER_BUTTON_B),          Key::Back,  Key::Back},
      {"pad up",       pad(SDL_CONTROLLER_BUTTON_DPAD_UP),    Key::Up,    Key::W},
      {"pad down",     pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN),  Key::Down,  Key::S},
      {"pad left",     pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT),  Key::Left,  Key::A},
      {"pad right",    pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Key::Right, Key::D},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SdlInput left;  // nothing on screen takes it
    left.HandleEvent(c.event);
    left.BeginFrame();
    EXPECT_TRUE(left.tracker()->UiKeyPressed(c.ui));
    EXPECT_TRUE(left.KeyPressed(c.run));
    SdlInput taken;  // a button takes it
    taken.HandleEvent(c.event);
    taken.BeginFrame();
    EXPECT_TRUE(taken.tracker()->TakeKey(c.ui));
    if (c.run != c.ui) {
      EXPECT_FALSE(taken.KeyPressed(c.run)) << "one press, one meaning";
    }
  }
  for (SDL_Event other : {key(SDL_SCANCODE_F5), pad(SDL_CONTROLLER_BUTTON_GUIDE)}) {
    SdlInput in;
    in.HandleEvent(other);
    in.BeginFrame();
    EXPECT_FALSE(in.tracker()->AnyKeyPressed()) << "a key the game does not read presses nothing";
  }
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

  SDL_Event pad = PadEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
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
