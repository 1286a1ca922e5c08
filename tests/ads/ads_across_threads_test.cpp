// Listener events fired from another thread while the frames run, as a real network fires
// them: the offers only set their flag there and grant on the main thread, the manager's
// callback and the log take their locks, and registering a listener waits for an event under
// way. Run under ThreadSanitizer too (the tsan preset).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ads/ads_manager.hpp"
#include "ads/offers_fixture.hpp"
#include "progress/save_keys.hpp"

namespace gelmo::testing {
namespace {

using AdsAcrossThreadsTest = OffersTest;

TEST_F(AdsAcrossThreadsTest, EventsFromAnotherThreadWhileFramesRunGrantOnTheMainThread) {
  network.loaded = true;
  OpenShop();
  std::atomic<bool> stop{false};
  std::atomic<int> videos{0};
  std::thread sdk([&] {
    while (!stop.load()) {
      network.Loaded();
      network.Video(videos.fetch_add(1) % 2 == 0);  // every other one closed early
      std::this_thread::yield();
    }
  });
  // Frames run while the other thread delivers a few videos to the listener just registered.
  auto framesWhileVideos = [&] {
    int until = videos.load() + 3;
    while (videos.load() < until) Frames(1);
    Frames(1);
  };
  std::atomic<int> callbacks{0};
  for (int round = 0; round < 10; ++round) {
    for (int skin : {1, 2, 10}) {
      Press("SkinOffer" + std::to_string(skin));
      framesWhileVideos();
    }
    // The manager as listener, with a callback of its own, in between.
    AdNetwork::SetRewardedVideoListener(AdsManager::Instance.get());
    AdsManager::Instance->ShowRewardVideo([&] { callbacks.fetch_add(1); });
    framesWhileVideos();
  }
  stop = true;
  sdk.join();
  Frames(2);
  // Nothing of this test may stay stored for the next one.
  AdNetwork::SetRewardedVideoListener(AdsManager::Instance.get());
  network.Finished();
  ASSERT_FALSE(AdsManager::HasCallbackRewardVideo());

  for (int skin : {1, 2, 10}) EXPECT_EQ(Store::GetInt(SaveKeys::SkinKey(skin)), 1) << skin;
  for (int skin : {1, 2, 10}) {
    const UiText* caption = Named("SkinOffer" + std::to_string(skin) + "Text")->Find<UiText>();
    EXPECT_EQ(caption->text(), "OWNED");
  }
  EXPECT_GT(callbacks.load(), 0);
  EXPECT_TRUE(Log::Contains("Video closed"));
}

}  // namespace
}  // namespace gelmo::testing
