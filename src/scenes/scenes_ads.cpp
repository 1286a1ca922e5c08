#include "scenes/scenes_ads.hpp"

#include <string>

#include "ads/ads_manager.hpp"
#include "ads/interstitial_timer_controller.hpp"
#include "ads/show_reward_video.hpp"
#include "ads/skin_offer_label.hpp"
#include "ads/trigger_ads_banner.hpp"
#include "art/art.hpp"
#include "audio/audio_controller.hpp"
#include "menu/available_skin.hpp"
#include "menu/menu_marks.hpp"
#include "menu/select_skin.hpp"
#include "platform/world.hpp"
#include "scenes/menu_screens.hpp"
#include "scenes/scenes_common.hpp"

namespace gelmo {

using namespace scenes;

namespace {

constexpr Color kInk{0.16f, 0.13f, 0.22f, 1};
constexpr Color kCream{1, 0.97f, 0.9f, 1};

// The skins marked "for ads" in the skin table.
constexpr int kVideoSkins[] = {1, 2, 10};

SceneObject* Caption(const std::string& name, Transform* parent, Vector2 pos, Vector2 size,
                     const std::string& text, float fontSize, Color color) {
  SceneObject* o = UiElement(name, parent, Anchored({0.5f, 0.5f}, pos, size));
  AddText(o, text, fontSize, color);
  return o;
}

// A button that is an offer: the click actions are the offer's own, added when it starts.
ShowRewardVideo* OfferButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size,
                             const std::string& text) {
  SceneObject* o = UiElement(name, parent, Anchored({0.5f, 0.5f}, pos, size));
  AddImage(o, SpriteNamed(kUiButton));
  AddButton(o, [] { AudioController::PlayButtonClick(); });
  Caption(name + "Text", &o->transform(), {0, 4}, {size.x - 30, size.y - 20}, text, 54, kInk);
  return o->Add<ShowRewardVideo>();
}

}  // namespace

void BuildAdsManager() {
  SceneObject* o = CreateObject("AdsManager");
  o->Add<AdsManager>();
  o->Add<TriggerAdsBanner>()->IsEnableBanner = false;
}

void BuildRunAds() {
  CreateObject("InterstitialTimer")->Add<InterstitialTimerController>();
}

void AddPopupOffers(Transform* content) {
  // Under the card and under the play-again button that sits right below it.
  Caption("OfferCaption", content, {0, -712}, {900, 70}, "WATCH A VIDEO TO", 46, kCream)
      ->Add<VideoReadyCaption>()
      ->readyText = "WATCH A VIDEO TO";
  OfferButton("ContinueOfferButton", content, {-215, -820}, {400, 140}, "CONTINUE")->isContinue = true;
  OfferButton("CoinsOfferButton", content, {215, -820}, {400, 140}, "2X COINS")->isCoin2x = true;
}

void BuildSkinOffers() {
  for (int skin : kVideoSkins) {
    std::string name = "SkinOffer" + std::to_string(skin);
    SceneObject* o = AddShopOffer(skin, name);
    AddImage(o, SpriteNamed(kUiButton))->keepAspect = false;
    AddButton(o, [] { AudioController::PlayButtonClick(); });
    auto* offer = o->Add<ShowRewardVideo>();
    offer->isGetSkin = true;
    offer->indexSkin = skin;
    SceneObject* caption = Caption(name + "Text", &o->transform(), {0, 4}, {180, 100}, "WATCH", 36, kInk);
    auto* label = o->Add<SkinOfferLabel>();
    label->skinIndex = skin;
    label->text = caption->Find<UiText>();
  }
  // Why the offers are greyed, under the shop's title, while no video is ready.
  SceneObject* title = nullptr;  // the shop is hidden until opened: the lookup takes hidden objects
  World::Current().ForEachObject([&](SceneObject& o) {
    if (!title && !o.destroyed() && o.name() == "ShopTitle") title = &o;
  });
  if (title) {
    SceneObject* note =
        UiElement("ShopVideoNote", title->transform().parent(), Anchored({0.5f, 1}, {0, -318}, {900, 50}));
    AddText(note, "", 36, kCream);
    note->Add<VideoReadyCaption>();
  }
  // The shop's selection highlights and lock markers refresh when a video grants a skin too.
  World::Current().ForEachObject([](SceneObject& o) {
    if (auto* s = o.Find<SelectSkin>()) s->Listen(ShowRewardVideo::ShowAds);
    if (auto* a = o.Find<AvailableSkin>()) a->Listen(ShowRewardVideo::ShowAds);
  });
}

}  // namespace gelmo
