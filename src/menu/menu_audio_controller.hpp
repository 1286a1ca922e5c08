// The menu scene's controller: which screen is shown (main, shop, skins, pre-game), the side
// panel that slides out and back, the score board, the menu's click sounds and the skin shop
// (a skin's text, the coin purchase of skins 0, 5, 8 and 9, selecting an owned skin). It owns
// the skin table; other screens learn that the selected skin changed through SkinBuy.
//
// The screens and what each screen operation shows and hides are the two tables at the end of
// this file; `Switch` applies a row, and Escape, the trace and the bot read the same rows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>

#include "data/counts.hpp"
#include "platform/object.hpp"
#include "platform/routine.hpp"
#include "progress/component_event.hpp"

namespace gelmo {

// The menu's screens and the panels opened from its side panel, in the trace's order.
enum class MenuScreen : uint8_t { Main, Shop, Skin, PreGame, ScoreBoard };
inline constexpr int kMenuScreenCount = 5;

// The operations that switch screens, one row each in kScreenSwitches.
enum class ScreenOp : uint8_t { Shop, Skin, Menu, PreGame, ClickScoreButton, HideScoreBoard };
inline constexpr int kScreenOpCount = 6;

// A set of menu screens.
class ScreenSet {
 public:
  constexpr ScreenSet() = default;
  constexpr ScreenSet(std::initializer_list<MenuScreen> screens) {
    for (MenuScreen s : screens) _bits |= Bit(s);
  }
  constexpr bool Has(MenuScreen s) const { return (_bits & Bit(s)) != 0; }
  constexpr bool Meets(ScreenSet o) const { return (_bits & o._bits) != 0; }

 private:
  static constexpr uint32_t Bit(MenuScreen s) { return uint32_t(1) << unsigned(s); }
  uint32_t _bits = 0;
};

class MenuAudioController : public Component {
 public:
  GELMO_COMPONENT(MenuAudioController)

  Ref<SceneObject> mainCanvas;
  Ref<SceneObject> shopCanvas;
  Ref<SceneObject> skinCanvas;
  Ref<SceneObject> infoObject;
  Ref<SceneObject> buyObject;
  Ref<SceneObject> preGameCanvas;
  Ref<SceneObject> scoreBoard;
  Ref<SceneObject> layoutObject;
  // The "Quit Gelmo?" dialog (a panel with "Show" and "Hide" triggers); none: Escape at home
  // does nothing.
  Ref<SceneObject> quitPanel;
  bool layoutShowed = false;
  // A panel over the menu (the BOARD panel): Back closes it before anything else; it answers
  // whether there was one to close.
  std::function<bool()> closeOverlay;
  // Raised when a skin becomes the selected one in the shop.
  static inline ComponentEvent SkinBuy;
  // Raised when a purchase is refused for want of coins (here or on the pre-game screen): the
  // coin counter shakes.
  static inline ComponentEvent CoinsShort;
  // Whether the last Buy was refused for want of coins (it then played the refusal sound).
  bool refused = false;
  std::array<std::string, kSkinCount> infos = DefaultInfos();
  std::array<int, kSkinCount> prices = {2000, 0, 0, 0, 0, 1000, 0, 0, 2000, 5000, 0, 0, 0};
  int selectedId = 0;
  // Whether a skin's info has been shown since the scene loaded (the shop then marks it).
  bool described = false;

  // The side panel's rest positions (x of its canvas rect) and its speed in units per second
  // of scaled time.
  static constexpr float kLayoutIn = -725;
  static constexpr float kLayoutOut = -245;
  static constexpr float kLayoutSpeed = 2000;

  static std::array<std::string, kSkinCount> DefaultInfos();
  // Only these skins are sold for coins; the others come from videos, runs or bosses.
  static bool IsCoinSkin(int id) { return id == 0 || id == 5 || id == 8 || id == 9; }

  void OnStart() override;
  void OnFrame() override;

  void ButtonClick();
  void OpenShop();
  // The screen operations: each applies its row of kScreenSwitches.
  void Shop() { Switch(ScreenOp::Shop); }
  void Skin() { Switch(ScreenOp::Skin); }
  void Menu() { Switch(ScreenOp::Menu); }
  void PreGame() { Switch(ScreenOp::PreGame); }
  void ClickScoreButton() { Switch(ScreenOp::ClickScoreButton); }
  void HideScoreBoard() { Switch(ScreenOp::HideScoreBoard); }
  // Hides the screens of the operation's row, then shows its screens; the others keep their state.
  void Switch(ScreenOp op);
  // The object of a screen (none: not set in the scene), and whether it is shown with its parents.
  SceneObject* ScreenObject(MenuScreen screen) const;
  bool ScreenShown(MenuScreen screen) const;
  void ShowInfo(int id);
  void Buy();
  // Plays the refusal sound and raises CoinsShort.
  static void RefuseForCoins();
  // Slides the side panel out, or back; going back, it takes the side panel's panels with it.
  void ShowLayout();
  // The quit dialog: asked, answered NO (closed) or YES (the app quits after this frame).
  void AskQuit();
  void CancelQuit();
  void QuitGame();
  bool QuitAsked() const { return _quitAsked; }
  // Escape (and Back, the gamepad's B) steps back one level: the quit dialog closes, else at home
  // the side panel slides back, else another screen leads home, else the dialog asks (on a phone
  // Back leaves the app there).
  void Back();
  // The main screen is up and no screen that leads home is (a side panel's panel may be).
  bool AtHome() const;

  float LayoutX() const;
  // True while a slide of the side panel is under way.
  bool Sliding() const { return !_slide.done(); }

 private:
  // The skin's text and whether its buy button shows, without selecting it.
  void Describe(int id);
  void SetLayoutX(float x);
  Routine SlideOut();
  Routine SlideBack();
  Routine _slide;
  bool _quitAsked = false;
};

// What a screen is to Escape and Back: the home screen; a screen that leads home; or a panel
// opened from the side panel, which leaves home home under it and goes when the panel slides back.
enum class ScreenKind : uint8_t { Home, Away, Panel };

struct MenuScreenRow {
  MenuScreen screen;
  const char* name;  // in the trace
  Ref<SceneObject> MenuAudioController::*object;
  ScreenKind kind;
  const char* backButton;  // the button a person presses to leave it for the main screen, or none
};

// One row per screen, in MenuScreen's order.
// clang-format off
inline constexpr MenuScreenRow kMenuScreens[] = {
    {MenuScreen::Main,       "main",       &MenuAudioController::mainCanvas,    ScreenKind::Home,  nullptr},
    {MenuScreen::Shop,       "shop",       &MenuAudioController::shopCanvas,    ScreenKind::Away,  "ShopBackButton"},
    {MenuScreen::Skin,       "skin",       &MenuAudioController::skinCanvas,    ScreenKind::Away,  "SkinBackButton"},
    {MenuScreen::PreGame,    "preGame",    &MenuAudioController::preGameCanvas, ScreenKind::Away,  "PreGameBackButton"},
    {MenuScreen::ScoreBoard, "scoreBoard", &MenuAudioController::scoreBoard,    ScreenKind::Panel, nullptr},
};
// clang-format on

struct ScreenSwitch {
  ScreenOp op;
  ScreenSet hides;
  ScreenSet shows;
};

// Which screens each operation hides and shows; a screen in neither keeps its state (so Shop
// then Skin leaves both up). One row per operation, in ScreenOp's order.
// clang-format off
inline constexpr ScreenSwitch kScreenSwitches[] = {
    // operation                 hides                                                          shows
    {ScreenOp::Shop,             {MenuScreen::Main, MenuScreen::PreGame},                       {MenuScreen::Shop}},
    {ScreenOp::Skin,             {MenuScreen::Main, MenuScreen::PreGame},                       {MenuScreen::Skin}},
    {ScreenOp::Menu,             {MenuScreen::Shop, MenuScreen::Skin, MenuScreen::PreGame},     {MenuScreen::Main}},
    {ScreenOp::PreGame,          {MenuScreen::Main, MenuScreen::Shop, MenuScreen::Skin},        {MenuScreen::PreGame}},
    {ScreenOp::ClickScoreButton, {},                                                            {MenuScreen::ScoreBoard}},
    {ScreenOp::HideScoreBoard,   {MenuScreen::ScoreBoard},                                      {}},
};
// clang-format on

constexpr bool ScreenTablesInOrder() {
  int homes = 0;
  for (int i = 0; i < kMenuScreenCount; ++i) {
    if (int(kMenuScreens[i].screen) != i || !kMenuScreens[i].object) return false;
    homes += kMenuScreens[i].kind == ScreenKind::Home;
  }
  for (int i = 0; i < kScreenOpCount; ++i)
    if (int(kScreenSwitches[i].op) != i || kScreenSwitches[i].hides.Meets(kScreenSwitches[i].shows))
      return false;
  return homes == 1;
}
static_assert(std::size(kMenuScreens) == kMenuScreenCount && std::size(kScreenSwitches) == kScreenOpCount);
static_assert(ScreenTablesInOrder(),
              "one row per screen and per operation in their enums' order, one home screen, "
              "and no operation both hides and shows a screen");

}  // namespace gelmo
