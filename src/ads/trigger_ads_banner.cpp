/*
 * Forwards IsEnableBanner once on start; without a manager nothing happens.
 */
#include "ads/trigger_ads_banner.hpp"

#include "ads/ads_manager.hpp"

namespace gelmo {

void TriggerAdsBanner::OnStart() {
  AdsManager::ChangeStatusBannerStatic(IsEnableBanner);
}

}  // namespace gelmo
