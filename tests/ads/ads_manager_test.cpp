// The ad manager: one for the whole app, the network started once, the banner always hidden,
// and the stored callback replaced, run once and cleared.
#include "ads/ads_manager.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/ads_app_key.hpp"
#include "ads/interstitial_timer_controller.hpp"
#include "ads/scripted_ad_network.hpp"
#include "ads/show_interstitial_video.hpp"
#include "ads/trigger_ads_banner.hpp"
#include "platform/engine_fixture.hpp"

namespace gelmo::testing {
namespace {

class AdsManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Scene 0 holds nothing but one manager, and loading it again builds another one, which is how
    // the tests get a second copy.
    build0 = [] { CreateObject("AdsManager")->Add<AdsManager>(); };
    app->LoadNow(0);
    Frames(1);
    manager = AdsManager::Instance.get();
    ASSERT_NE(manager, nullptr);
  }
  // Counts the objects carrying a manager instead of looking at Instance, so a surviving copy
  // would give 2 even while Instance still points to the first.
  size_t Managers() {
    size_t n = 0;
    World::Current().ForEachObject([&](SceneObject& o) { n += o.Find<AdsManager>() != nullptr; });
    return n;
  }
  // Built with the fixture, before SetUp runs, so it is already installed when the scene loads and
  // records what the manager asks for at its start.
  ScriptedAdNetwork network;
  AdsManager* manager = nullptr;
};

TEST_F(AdsManagerTest, TheFirstManagerStartsTheNetworkOnceAndALaterCopyRemovesItself) {
  EXPECT_EQ(network.inits, 1);
  EXPECT_EQ(network.initTypes, 135);
  EXPECT_EQ(network.key, std::string(AdAppKey()));
  // Comparing the whole list also proves there was just one hide, and of no other type.
  EXPECT_EQ(network.hides, std::vector<int>{AdType::kBanner}) << "the banner is hidden right after";

  app->LoadNow(0);  // the menu again, with its own manager
  Frames(2);
  EXPECT_EQ(Managers(), 1u);
  EXPECT_EQ(AdsManager::Instance.get(), manager);
  EXPECT_EQ(network.inits, 1);
}

TEST_F(AdsManagerTest, EveryBannerRequestHidesTheBannerAndInterstitialsShowNothing) {
  // Starting the manager has already recorded one hide; without this the list below would hold
  // three entries instead of two.
  network.hides.clear();
  manager->ChangeStatusBanner(true);
  AdsManager::ChangeStatusBannerStatic(true);
  manager->ShowInterstitial(true);
  manager->ShowInterstitial();
  // One entry for each banner call, though both passed true. The two interstitial calls add
  // nothing to either list.
  EXPECT_EQ(network.hides, (std::vector<int>{AdType::kBanner, AdType::kBanner}));
  EXPECT_TRUE(network.shows.empty());
}

TEST_F(AdsManagerTest, TheRequestComponentsAskOnlyForWhatTheManagerRefuses) {
  network.hides.clear();
  network.loaded = true;
  SceneObject* o = CreateObject("Requests");
  o->Add<TriggerAdsBanner>()->IsEnableBanner = true;
  o->Add<InterstitialTimerController>();
  o->Add<UiButton>();
  o->Add<ShowInterstitialVideo>();
  Frames(1);
  o->Find<UiButton>()->Click();
  EXPECT_EQ(network.hides, std::vector<int>{AdType::kBanner}) << "a wish for the banner still hides it";
  EXPECT_TRUE(network.shows.empty()) << "no interstitial is ever shown";
}

TEST_F(AdsManagerTest, ACallbackIsStoredOnlyWithAVideoLoadedReplacedByTheNextAndRunOnce) {
  // Fire drops an event when no listener is registered, so without this line the counters would
  // stay at 0 whatever the manager did.
  network.SetRewardedVideoListener(manager);
  int first = 0, second = 0;

  manager->ShowRewardVideo([&] { ++first; });  // nothing loaded: nothing shown, nothing stored
  EXPECT_TRUE(network.shows.empty());
  EXPECT_FALSE(AdsManager::HasCallbackRewardVideo());
  // Had the refused request kept its callback, this event would run it and first would become 1.
  network.Finished();
  EXPECT_EQ(first, 0);

  network.loaded = true;
  manager->ShowRewardVideo([&] { ++first; });
  // Both requests reach the network, so shows gets two entries, but the manager has room for one
  // callback and keeps this one.
  manager->ShowRewardVideo([&] { ++second; });
  EXPECT_EQ(network.shows, (std::vector<int>{AdType::kRewardedVideo, AdType::kRewardedVideo}));
  network.Closed(false);  // a close leaves the callback for the reward
  EXPECT_TRUE(AdsManager::HasCallbackRewardVideo());
  network.Finished();
  // The second reward finds no callback left, so second stays at 1 instead of reaching 2.
  network.Finished();
  EXPECT_EQ(first, 0) << "replaced before it could run";
  EXPECT_EQ(second, 1) << "run once, then cleared";
  EXPECT_FALSE(AdsManager::HasCallbackRewardVideo());
}

TEST_F(AdsManagerTest, AFailingCallbackIsSwallowedAndClearedAllTheSame) {
  network.SetRewardedVideoListener(manager);
  network.loaded = true;
  manager->ShowRewardVideo([] { throw std::runtime_error("reward failed"); });
  // The scripted network calls the listener directly on this thread, so an exception the manager
  // let through would surface right here.
  EXPECT_NO_THROW(network.Finished());
  EXPECT_FALSE(AdsManager::HasCallbackRewardVideo());
}

TEST_F(AdsManagerTest, ListenerEventsLogTheirLines) {
  network.SetRewardedVideoListener(manager);
  // One row per event. Reward amounts are doubles and must print without trailing zeros: 2.5 as
  // 2.5, and 3 as 3.
  struct Case {
    const char* event;
    void (*fire)(ScriptedAdNetwork&);
    const char* line;  // null: logs nothing
  };
  // clang-format off
  const Case cases[] = {
      {"loaded", [](ScriptedAdNetwork& n) { n.Loaded(); }, "Video loaded"},
      {"failed",
       [](ScriptedAdNetwork& n) {
         // Events without a helper of their own in ScriptedAdNetwork go through Fire directly.
         n.Fire([](IRewardedVideoListener& l) { l.onRewardedVideoFailedToLoad(); });
       },
       "Video failed"},
      {"shown", [](ScriptedAdNetwork& n) { n.Shown(); }, "Video shown"},
      {"finished", [](ScriptedAdNetwork& n) { n.Finished(2.5, "coins"); }, "[AdsManager] Reward: 2.5 coins"},
      {"whole amount", [](ScriptedAdNetwork& n) { n.Finished(3, "lives"); }, "[AdsManager] Reward: 3 lives"},
      {"closed", [](ScriptedAdNetwork& n) { n.Closed(true); }, "Video closed"},
      {"show failed",
       [](ScriptedAdNetwork& n) { n.Fire([](IRewardedVideoListener& l) { l.onRewardedVideoShowFailed(); }); },
       nullptr},
      {"expired",
       [](ScriptedAdNetwork& n) { n.Fire([](IRewardedVideoListener& l) { l.onRewardedVideoExpired(); }); },
       nullptr},
      {"clicked",
       [](ScriptedAdNetwork& n) { n.Fire([](IRewardedVideoListener& l) { l.onRewardedVideoClicked(); }); },
       nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each row starts from an empty log because the whole log is compared: an additional line
    // fails the row just as a missing one does.
    Log::Clear();
    c.fire(network);
    if (c.line) EXPECT_EQ(Log::Lines(), std::vector<std::string>{c.line}) << c.event;
    else EXPECT_TRUE(Log::Lines().empty()) << c.event;
  }
}

TEST_F(AdsManagerTest, ADestroyedListenerIsUnregistered) {
  AdNetwork::SetRewardedVideoListener(manager);
  ASSERT_EQ(network.listener(), manager);
  // Destroys the manager along with everything else in the world, so the manager pointer dangles
  // from here on and must not be followed.
  app->world().ClearAll();
  EXPECT_EQ(network.listener(), nullptr) << "no event can reach a destroyed manager";
}

}  // namespace
}  // namespace gelmo::testing
