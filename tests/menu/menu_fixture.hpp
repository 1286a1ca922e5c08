// A menu scene reduced to its controllers: the MenuAudioController with its screens and the
// score board, the shop's info text and buy button and the side panel; the thirteen skin
// buttons' highlights and locks; the carousel with its gelmo; the pre-game bonus shop, the
// mode selector and the start button. Coins and ownership are set per case in the store.
#pragma once

#include <initializer_list>
#include <string>

#include "menu/available_skin.hpp"
#include "menu/menu_audio_controller.hpp"
#include "menu/mode_selector.hpp"
#include "menu/pregame.hpp"
#include "menu/select_skin.hpp"
#include "menu/skins_changer.hpp"
#include "menu/start_button.hpp"
#include "platform/ui.hpp"
#include "player/animation_controller.hpp"
#include "run/run_fixture.hpp"

namespace gelmo::testing {

struct MenuScene {
  MenuAudioController* menu = nullptr;
  UiText* info = nullptr;
  SceneObject* buy = nullptr;
  SceneObject* layout = nullptr;
  SelectSkin* highlights[kSkinCount] = {};
  AvailableSkin* locks[kSkinCount] = {};
  SkinsChanger* carousel = nullptr;
  AnimationController* gelmo = nullptr;
  Pregame* pregame = nullptr;
  UiText* bonusText = nullptr;
  ModeSelector* mode = nullptr;
  UiText* modeText = nullptr;
  StartButton* start = nullptr;

  static MenuScene Build() {
    MenuScene s;
    s.menu = CreateObject("MenuController")->Add<MenuAudioController>();
    // Every screen and panel of the menu's table, the screens that lead home hidden.
    for (const MenuScreenRow& screen : kMenuScreens) {
      SceneObject* o = CreateObject(screen.name);
      o->SetShown(screen.kind != ScreenKind::Away);
      s.menu->*screen.object = o;
    }
    SceneObject* info = CreateObject("SkinInfo");
    s.info = info->Add<UiText>();
    s.menu->infoObject = info;
    s.buy = CreateObject("BuyButton");
    s.menu->buyObject = s.buy;
    s.layout = CreateObject("SidePanel");
    s.layout->Add<UiRect>()->position.x = MenuAudioController::kLayoutIn;
    s.menu->layoutObject = s.layout;
    for (int id = 0; id < kSkinCount; ++id) {
      SceneObject* h = CreateObject("SkinSelect" + std::to_string(id));
      h->Add<UiImage>();
      s.highlights[id] = h->Add<SelectSkin>();
      s.highlights[id]->skinIndex = id;
      s.locks[id] = CreateObject("SkinLock" + std::to_string(id))->Add<AvailableSkin>();
      s.locks[id]->skinIndex = id;
    }
    SceneObject* g = CreateObject("MenuGelmo");
    s.gelmo = g->Add<AnimationController>();
    s.gelmo->preSelect = true;
    s.carousel = CreateObject("Carousel")->Add<SkinsChanger>();
    s.carousel->Gelmo = g;
    SceneObject* bonus = CreateObject("BonusInfo");
    s.bonusText = bonus->Add<UiText>();
    s.pregame = bonus->Add<Pregame>();
    s.pregame->InfoText = s.bonusText;
    SceneObject* mode = CreateObject("ModeText");
    s.modeText = mode->Add<UiText>("unset");
    s.mode = mode->Add<ModeSelector>();
    s.start = CreateObject("StartButton")->Add<StartButton>();
    return s;
  }

  bool Highlighted(int id) const { return highlights[id]->currentImage->enabled(); }
  bool Locked(int id) const { return locks[id]->owner().shownSelf(); }
  bool Shown(const Ref<SceneObject>& o) const { return o->shownSelf(); }
};

class MenuTest : public GameTest {
 protected:
  // A fresh install's first-launch keys, then `owned` skins and `coins`, then the menu loads.
  MenuScene Load(int coins, std::initializer_list<int> owned = {}) {
    store.SetInt("skin_3", 1);
    store.SetInt("skin", 3);
    store.SetInt("best", 0);
    store.SetInt("money", coins);
    for (int id : owned) store.SetInt("skin_" + std::to_string(id), 1);
    MenuScene scene;
    build0 = [&] { scene = MenuScene::Build(); };
    app->LoadNow(0);
    Frames(1);  // every OnStart
    store.unflushed.clear();
    store.flushes = 0;
    return scene;
  }
};

}  // namespace gelmo::testing
