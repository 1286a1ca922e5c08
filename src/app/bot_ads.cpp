#include "app/bot_ads.hpp"

#include "platform/ad_network.hpp"
#include "platform/app.hpp"
#include "platform/stand_in_ad_network.hpp"
#include "platform/world.hpp"

namespace gelmo {

namespace {
StandInAdNetwork* StandIn() {
  return InstalledNetworkOf<StandInAdNetwork>();
}
}  // namespace

bool BotAds::CardUp() const {
  StandInAdNetwork* n = StandIn();
  return n && n->showing();
}

bool BotAds::WantsTap(int sw, int sh, Vector2& tapAt) const {
  StandInAdNetwork* n = StandIn();
  if (!n || !n->showing() || !n->videoEnded()) return false;
  ScreenRect r = StandInAdNetwork::CloseControl(sw, sh);
  tapAt = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  return true;
}

bool BotAds::WantsContinue(World& world) const {
  // The load count stands for the run, so a second continue is refused until another scene load.
  if (_continuedInLoad == Scenes::loadCount()) return false;
  SceneObject* offer = world.FindNamed(kContinueOffer);
  return offer && offer->shown() && AdNetwork::Get().IsLoaded(AdType::kRewardedVideo);
}

void BotAds::Continued() {
  _continuedInLoad = Scenes::loadCount();
}

}  // namespace gelmo
