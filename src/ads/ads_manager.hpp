// The game's one gateway to the advertising network. The first manager becomes `Instance`,
// survives every scene load and starts the network once per launch; a manager that arrives
// with a later copy of the menu removes itself. The banner is always hidden and interstitials
// are never shown: opt-in rewarded videos are the only ads.
//
// The listener operations may run on the network's thread. The stored callback is the one
// value they share with the main thread, so it sits behind a lock; it is taken out before it
// runs, so a callback that asks for the next video stores its own without deadlock.
#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "platform/ad_network.hpp"
#include "platform/object.hpp"

namespace gelmo {

class AdsManager : public Component, public IRewardedVideoListener {
 public:
  GELMO_COMPONENT(AdsManager)
  AdsManager() = default;
  AdsManager(const AdsManager& o) : Component(o) {}

  // The live manager, or none (a manager destroyed with its scene counts as none).
  static inline Ref<AdsManager> Instance;

  // INTERSTITIAL + BANNER + REWARDED_VIDEO.
  static constexpr int kInitTypes = AdType::kInterstitial + AdType::kBanner + AdType::kRewardedVideo;

  void OnStart() override;
  void OnDestroyed() override;

  void InitAds();
  void ShowBanner();
  void ChangeStatusBanner(bool isShow);
  static void ChangeStatusBannerStatic(bool isShow);
  bool IsLoadRewardVideo() const;
  // With a video loaded: stores `callBack` (replacing any stored one) and shows the video.
  // Without one: nothing is shown and nothing is stored.
  void ShowRewardVideo(std::function<void()> callBack);
  void ShowInterstitial(bool isStartLevel = false);

  // Whether a callback is stored (tests).
  static bool HasCallbackRewardVideo();

  // --- the network's listener -------------------------------------------------------------
  void onRewardedVideoLoaded(bool precache) override;
  void onRewardedVideoFailedToLoad() override;
  void onRewardedVideoShowFailed() override;
  void onRewardedVideoShown() override;
  void onRewardedVideoFinished(double amount, const std::string& name) override;
  void onRewardedVideoClosed(bool finished) override;
  void onRewardedVideoExpired() override;
  void onRewardedVideoClicked() override;

 private:
  static inline std::mutex _callbackMutex;
  static inline std::function<void()> callbackRewardVideo;
};

}  // namespace gelmo
