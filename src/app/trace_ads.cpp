/*
 * Builds the trace's "ads" entry from the ad network and the list of granted rewards, keeping
 * nothing between calls. The rewards are only read, so each line repeats the full list.
 */
#include "app/trace_ads.hpp"

#include <cstdio>

#include "ads/show_reward_video.hpp"
#include "platform/ad_network.hpp"
#include "platform/stand_in_ad_network.hpp"

namespace gelmo {

void AppendAdsTrace(std::string& out) {
  IAdNetwork& network = AdNetwork::Get();
  // Null when another kind of network is installed, which makes "showing" false below.
  auto* standIn = InstalledNetworkOf<StandInAdNetwork>();
  out += "\"ads\":{\"loaded\":";
  out += network.IsLoaded(AdType::kRewardedVideo) ? "true" : "false";
  out += ",\"showing\":";
  out += standIn && standIn->showing() ? "true" : "false";
  out += ",\"rewards\":[";
  bool first = true;
  for (const ShowRewardVideo::Granted& g : ShowRewardVideo::GrantedRewards()) {
    if (!first) out += ',';
    first = false;
    switch (g.kind) {
      case ShowRewardVideo::Reward::Coins: out += "\"coins\""; break;
      case ShowRewardVideo::Reward::Continue: out += "\"continue\""; break;
      case ShowRewardVideo::Reward::Skin: {
        out += "\"skin ";
        // Twelve bytes hold the longest 32-bit int, "-2147483648", with its terminating zero.
        char digits[12];
        int n = std::snprintf(digits, sizeof digits, "%d", g.skin);
        out.append(digits, size_t(n > 0 ? n : 0));
        out += '"';
        break;
      }
    }
  }
  out += "]},";
}

}  // namespace gelmo
