// Heap allocations per frame around the rewarded videos: the built-in player gives up a few
// seconds into each run, so its runs keep ending on the popup with its two offers, it watches
// one video per run to continue (the card up, the events delivered, the reward granted) and
// returns to the menu with its three skin offers. As in run_alloc_check, a frame may allocate
// only when an object was made or removed, a scene loaded, or a button press landed (or in the
// frame after, when new components start); any other allocating frame is a fault.
#define GELMO_DEFINE_COUNTING_NEW
#include <cstdio>

#include "ads/show_reward_video.hpp"
#include "platform/app.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"
#include "tools/alloc_check.hpp"
#include "tools/frame_alloc_meter.hpp"
#include "tools/run_session.hpp"

using namespace gelmo;
using namespace gelmo::tools;

int main() {
  // The log's vector grown once, as a long session would have grown it (see run_alloc_check).
  Log::SetEcho(false);
  for (int i = 0; i < 5000; ++i) Log::Line("warm-up");
  Log::Clear();

  testing::SessionOptions o;
  o.seed = 5;
  o.botOptions.seed = 5;
  o.botOptions.giveUpAfter = 6;
  testing::BotSession session(o);
  session.Seconds(30);  // a first run over, continued and over again: every path warmed up once

  const long frames = 150 * 60;
  long cardFrames = 0, offerFrames = 0;
  FrameAllocMeter meter("ads_alloc_check", session.app().world(), *session.bot);
  size_t rewardsBefore = ShowRewardVideo::GrantedRewards().size();
  for (long i = 0; i < frames; ++i) {
    meter.Frame([&]() -> World& {
      session.app().Frame(1.0 / 60.0);
      return session.app().world();
    });
    World& world = session.app().world();
    cardFrames += session.ads().showing();
    offerFrames +=
        world.FindNamed("ContinueOfferButton") != nullptr || world.FindNamed("SkinOffer1") != nullptr;
  }
  const long unexplained = meter.counts().unexplained;
  size_t rewards = ShowRewardVideo::GrantedRewards().size() - rewardsBefore;
  std::printf(
      "ads_alloc_check: %ld frames, %ld with an offer on screen, %ld with a video card up, %zu rewards; %ld "
      "frames allocated with nothing made, gone or pressed\n",
      frames, offerFrames, cardFrames, rewards, unexplained);
  if (cardFrames == 0 || rewards == 0) {
    std::fprintf(stderr, "ads_alloc_check: FAILED: no video was watched, so the check saw nothing\n");
    return 1;
  }
  if (unexplained > 0) {
    std::fprintf(stderr, "ads_alloc_check: FAILED\n");
    return 1;
  }
  std::printf("ads_alloc_check: OK\n");
  return 0;
}
