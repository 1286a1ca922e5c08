/*
 * Derives the caption from the saved skin flag at start and again on each event, keeping no
 * ownership state of its own.
 */
#include "ads/skin_offer_label.hpp"

#include "ads/show_reward_video.hpp"
#include "menu/menu_audio_controller.hpp"
#include "progress/save_keys.hpp"

namespace gelmo {

void SkinOfferLabel::OnStart() {
  ShowRewardVideo::ShowAds.Add(this, [this] { ChangeState(); });
  MenuAudioController::SkinBuy.Add(this, [this] { ChangeState(); });
  ChangeState();
}

void SkinOfferLabel::OnDestroyed() {
  // Both events are static and outlive this label, while their handlers capture a raw `this`.
  ShowRewardVideo::ShowAds.Remove(this);
  MenuAudioController::SkinBuy.Remove(this);
}

void SkinOfferLabel::ChangeState() {
  // Only 1 means owned; an offer's Grant stores it before raising ShowAds, so this read sees it.
  bool owned = Store::GetInt(SaveKeys::SkinKey(skinIndex), SaveKeys::kSkinFallback) == 1;
  if (UiText* t = text.get()) t->SetText(owned ? "OWNED" : "WATCH");
}

}  // namespace gelmo
