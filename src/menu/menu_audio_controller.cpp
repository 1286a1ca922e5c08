#include "menu/menu_audio_controller.hpp"

#include "audio/audio_controller.hpp"
#include "platform/animator.hpp"
#include "platform/app.hpp"
#include "platform/assert.hpp"
#include "platform/input.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "progress/save_keys.hpp"
#include "progress/wallet.hpp"

namespace gelmo {

namespace {

void Show(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* p = o.get()) p->SetShown(shown);
}

int32_t Ownership(int id) {
  return Store::GetInt(SaveKeys::SkinKey(id), SaveKeys::kSkinFallback);
}

}  // namespace

std::array<std::string, kSkinCount> MenuAudioController::DefaultInfos() {
  return {"Black (for 2000 coins)",    "Bunny (for ads)",
          "Crown (for ads)",           "Default",
          "Feather (for defeat owl)",  "Gold (for 1000 coins)",
          "Ice (for 100 games)",       "Lava (for 200 games)",
          "Pink (for 2000 coins)",     "Rainbow (for 5000 coins)",
          "Smile (for ads)",           "Squirrel (for defeat squirrel)",
          "Sushi  (for defeat pigeon)"};
}

void MenuAudioController::OnStart() {}

void MenuAudioController::OnFrame() {
  if (Input::KeyPressed(Key::Escape) || Input::KeyPressed(Key::Back)) Back();
}

void MenuAudioController::Back() {
  if (closeOverlay && closeOverlay()) {
    ButtonClick();
    return;
  }
  if (_quitAsked) {
    CancelQuit();
    return;
  }
  const bool home = AtHome();
  if (home && layoutShowed) {
    ButtonClick();
    ShowLayout();
    return;
  }
  if (!home) {
    ButtonClick();
    Menu();
    return;
  }
#if defined(__ANDROID__)
  // A phone's Back at home leaves the app, as it does everywhere else there.
  if (App* app = App::Current()) app->RequestQuit();
#else
  AskQuit();
#endif
}

void MenuAudioController::AskQuit() {
  SceneObject* panel = quitPanel.get();
  Animator* a = panel ? panel->Find<Animator>() : nullptr;
  if (!a || _quitAsked) return;
  ButtonClick();
  _quitAsked = true;
  a->Fire(Animator::NameId("Show"));
}

void MenuAudioController::CancelQuit() {
  SceneObject* panel = quitPanel.get();
  Animator* a = panel ? panel->Find<Animator>() : nullptr;
  if (!a || !_quitAsked) return;
  ButtonClick();
  _quitAsked = false;
  a->Fire(Animator::NameId("Hide"));
}

void MenuAudioController::QuitGame() {
  // Whatever is pending is committed as the app shuts down, right after this frame.
  if (App* app = App::Current()) app->RequestQuit();
}

void MenuAudioController::ButtonClick() {
  AudioController::PlayButtonClick();
}

void MenuAudioController::OpenShop() {
  AudioController::PlayOpenShop();
}

void MenuAudioController::Switch(ScreenOp op) {
  const ScreenSwitch& row = kScreenSwitches[size_t(op)];
  for (const MenuScreenRow& screen : kMenuScreens)
    if (row.hides.Has(screen.screen)) Show(this->*screen.object, false);
  for (const MenuScreenRow& screen : kMenuScreens)
    if (row.shows.Has(screen.screen)) Show(this->*screen.object, true);
}

SceneObject* MenuAudioController::ScreenObject(MenuScreen screen) const {
  return (this->*kMenuScreens[size_t(screen)].object).get();
}

bool MenuAudioController::ScreenShown(MenuScreen screen) const {
  SceneObject* o = ScreenObject(screen);
  return o && o->shown();
}

bool MenuAudioController::AtHome() const {
  for (const MenuScreenRow& screen : kMenuScreens) {
    const bool shown = ScreenShown(screen.screen);
    if (screen.kind == ScreenKind::Home ? !shown : screen.kind == ScreenKind::Away && shown) return false;
  }
  return true;
}

void MenuAudioController::ShowInfo(int id) {
  Describe(id);
  if (Ownership(id) == 1) {
    SaveKeys::Write(SaveKeys::KeySkin, id);
    // An owned skin chosen is the selected one on disk before the screen shows it.
    Store::Flush();
    SkinBuy.Raise();
  }
  selectedId = id;
  described = true;
}

void MenuAudioController::Describe(int id) {
  GELMO_ASSERT(id >= 0 && id < kSkinCount, "a shop button names a skin outside 0 to 12");
  if (SceneObject* info = infoObject.get())
    if (auto* text = info->Find<UiText>()) text->SetText(infos[size_t(id)]);
  Show(buyObject, IsCoinSkin(id) && Ownership(id) == 0);
}

void MenuAudioController::Buy() {
  int id = selectedId;
  int32_t balance = Wallet::Money();
  int price = prices[size_t(id)];
  // Strictly more than the price (the bonuses of the pre-game screen take an equal balance).
  refused = false;
  if (balance > price) {
    // Coins, ownership and selection in one commit, on disk before the screen shows them;
    // then the same as showing an owned skin, which need not commit again.
    Wallet::Spend(price, [id] {
      Store::SetInt(SaveKeys::SkinKey(id), 1);
      SaveKeys::Write(SaveKeys::KeySkin, id);
    });
    SkinBuy.Raise();
    Describe(id);
    SkinBuy.Raise();
    selectedId = id;
    described = true;
    return;
  }
  if (IsCoinSkin(id) && Ownership(id) == 0) {
    // Nothing is bought, and the player sees and hears why.
    refused = true;
    RefuseForCoins();
  }
  ShowInfo(id);
}

void MenuAudioController::RefuseForCoins() {
  AudioController::PlayRefusal();
  CoinsShort.Raise();
}

void MenuAudioController::ShowLayout() {
  // A press while a slide is under way stops it where it is and sends the panel the other
  // way from there, so two slides never push against each other.
  _slide.Stop();
  if (layoutShowed) {
    for (const MenuScreenRow& screen : kMenuScreens)
      if (screen.kind == ScreenKind::Panel) Show(this->*screen.object, false);
    _slide = SlideBack();
  } else {
    _slide = SlideOut();
  }
  StartRoutine(_slide);
  layoutShowed = !layoutShowed;
}

float MenuAudioController::LayoutX() const {
  SceneObject* o = layoutObject.get();
  UiRect* r = o ? o->Find<UiRect>() : nullptr;
  return r ? r->position.x : kLayoutIn;
}

void MenuAudioController::SetLayoutX(float x) {
  SceneObject* o = layoutObject.get();
  if (UiRect* r = o ? o->Find<UiRect>() : nullptr) r->position.x = x;
}

// The last step may pass the rest position by up to one frame's movement; it is not clamped.
Routine MenuAudioController::SlideOut() {
  while (LayoutX() < kLayoutOut) {
    SetLayoutX(LayoutX() + kLayoutSpeed * Time::frameTime());
    co_yield WaitEndOfFrame();
  }
}

Routine MenuAudioController::SlideBack() {
  while (LayoutX() > kLayoutIn) {
    SetLayoutX(LayoutX() - kLayoutSpeed * Time::frameTime());
    co_yield WaitEndOfFrame();
  }
}

}  // namespace gelmo
