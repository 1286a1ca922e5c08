// The rewarded-video pieces of the two scenes, each built by one function so that the screens
// that hold them call one line.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

// The ad manager with the menu's banner wish (the first one lives for the whole app).
void BuildAdsManager();
// The run's interstitial request at the level's start (the manager shows none).
void BuildRunAds();
// The continue and coins offers of the run-over popup, in a row low under its card; `content` is
// the popup's content, so they come and go with it.
void AddPopupOffers(Transform* content);
// The skin offers for the three skins won by videos (1, 2, 10), one object "SkinOffer<id>" each
// in the free place under that skin's button in the shop (call after the shop is built); the
// shop's highlights and lock markers are made to listen to ShowRewardVideo::ShowAds.
void BuildSkinOffers();

}  // namespace gelmo
