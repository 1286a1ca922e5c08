/*
 * Starts the network from the first manager's OnStart and passes banner and video requests on to
 * it. A rewarded video's callback waits in a static slot, filled by ShowRewardVideo and emptied by
 * onRewardedVideoFinished, which runs it on the calling thread. The slot belongs to the class, so
 * a callback can outlast the manager that stored it.
 */
#include "ads/ads_manager.hpp"

#include <charconv>
#include <cmath>

#include "ads/ads_app_key.hpp"
#include "platform/log.hpp"

namespace gelmo {

namespace {

// The amount as the shortest text that reads back as the same double ("1", "2.5").
std::string AmountText(double amount) {
  // to_chars would write infinities and NaN as words; they are logged as 0 instead.
  if (!std::isfinite(amount)) return "0";
  char buffer[40];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, amount);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

void AdsManager::OnStart() {
  // A duplicate returns before InitAds, so the network is not initialised again.
  if (Instance) {
    Destroy(&owner());
    return;
  }
  Instance = this;
  KeepAcrossScenes(&owner());
  InitAds();
}

void AdsManager::OnDestroyed() {
  AdNetwork::Forget(this);
}

void AdsManager::InitAds() {
  AdNetwork::Get().Initialise(AdAppKey(), kInitTypes);
  ShowBanner();
}

void AdsManager::ShowBanner() {
  AdNetwork::Get().Hide(AdType::kBanner);
}

void AdsManager::ChangeStatusBanner(bool /*isShow*/) {
  AdNetwork::Get().Hide(AdType::kBanner);
}

void AdsManager::ChangeStatusBannerStatic(bool isShow) {
  if (AdsManager* m = Instance.get()) m->ChangeStatusBanner(isShow);
}

bool AdsManager::IsLoadRewardVideo() const {
  return AdNetwork::Get().IsLoaded(AdType::kRewardedVideo);
}

void AdsManager::ShowRewardVideo(std::function<void()> callBack) {
  // Checked before the slot is touched, so a refused request leaves an earlier callback in place.
  if (!IsLoadRewardVideo()) return;
  {
    // The lock ends before Show, so a listener event raised from inside Show can take this
    // non-recursive mutex.
    std::lock_guard<std::mutex> lock(_callbackMutex);
    callbackRewardVideo = std::move(callBack);
  }
  AdNetwork::Get().Show(AdType::kRewardedVideo);
}

void AdsManager::ShowInterstitial(bool /*isStartLevel*/) {}

bool AdsManager::HasCallbackRewardVideo() {
  std::lock_guard<std::mutex> lock(_callbackMutex);
  return bool(callbackRewardVideo);
}

void AdsManager::onRewardedVideoLoaded(bool /*precache*/) {
  Log::Line("Video loaded");
}
void AdsManager::onRewardedVideoFailedToLoad() {
  Log::Line("Video failed");
}
void AdsManager::onRewardedVideoShowFailed() {}
void AdsManager::onRewardedVideoShown() {
  Log::Line("Video shown");
}

void AdsManager::onRewardedVideoFinished(double amount, const std::string& name) {
  Log::Line("[AdsManager] Reward: " + AmountText(amount) + " " + name);
  std::function<void()> callback;
  {
    std::lock_guard<std::mutex> lock(_callbackMutex);
    // Swapping with an empty function clears the slot under the lock, so a second finish event
    // finds nothing to run.
    callback.swap(callbackRewardVideo);
  }
  if (!callback) return;
  try {
    callback();
  } catch (...) {
    // A failing callback must not take the network's thread down with it; it is cleared all
    // the same.
  }
}

void AdsManager::onRewardedVideoClosed(bool /*finished*/) {
  Log::Line("Video closed");
}
void AdsManager::onRewardedVideoExpired() {}
void AdsManager::onRewardedVideoClicked() {}

}  // namespace gelmo
