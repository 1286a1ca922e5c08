// The menu scene's controller: which screen is shown (main, shop, skins, pre-game), the side
// panel that slides out and back, the score board, the menu's click sounds and the skin shop
// (a skin's text, the coin purchase of skins 0, 5, 8 and 9, selecting an owned skin). It owns
// the skin table; other screens learn that the selected skin changed through SkinBuy.
#pragma once

#include <array>
#include <string>

#include "data/counts.hpp"
#include "platform/object.hpp"
#include "platform/routine.hpp"
#include "progress/component_event.hpp"

namespace gelmo {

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
  void Shop();
  void Skin();
  void Menu();
  void PreGame();
  void ShowInfo(int id);
  void Buy();
  // Plays the refusal sound and raises CoinsShort.
  static void RefuseForCoins();
  void ShowLayout();
  void ClickScoreButton();
  void HideScoreBoard();
  // The quit dialog: asked, answered NO (closed) or YES (the app quits after this frame).
  void AskQuit();
  void CancelQuit();
  void QuitGame();
  bool QuitAsked() const { return _quitAsked; }
  // Escape (and Back, the gamepad's B) steps back one level: the quit dialog closes, else at home
  // the side panel slides back, else another screen leads home, else the dialog asks (on a phone
  // Back leaves the app there).
  void Back();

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

}  // namespace gelmo
