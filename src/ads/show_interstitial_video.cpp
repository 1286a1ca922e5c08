/*
 * Sets the click action once on start; the manager is looked up at each click, so no pointer to it
 * is kept.
 */
#include "ads/show_interstitial_video.hpp"

#include "ads/ads_manager.hpp"
#include "platform/ui.hpp"

namespace gelmo {

void ShowInterstitialVideo::OnStart() {
  if (UiButton* b = Find<UiButton>())
    b->OnClick([] {
      if (AdsManager* m = AdsManager::Instance.get()) m->ShowInterstitial();
    });
}

}  // namespace gelmo
