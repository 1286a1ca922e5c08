/*
 * Makes one request on start, with isStartLevel true, if a manager lives.
 */
#include "ads/interstitial_timer_controller.hpp"

#include "ads/ads_manager.hpp"

namespace gelmo {

void InterstitialTimerController::OnStart() {
  if (AdsManager* m = AdsManager::Instance.get()) m->ShowInterstitial(true);
}

}  // namespace gelmo
