#include "ads/show_reward_video.hpp"

#include "ads/ads_manager.hpp"
#include "platform/log.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "player/player_controller.hpp"
#include "progress/save_keys.hpp"
#include "progress/wallet.hpp"
#include "score/score_ui.hpp"
#include "stage/main_controller.hpp"
#include "stage/run_seed.hpp"

namespace gelmo {

namespace {

std::vector<ShowRewardVideo::Granted>& Record() {
  // Room made once, so that granting a reward in a frame does not allocate.
  static std::vector<ShowRewardVideo::Granted> granted = [] {
    std::vector<ShowRewardVideo::Granted> v;
    v.reserve(256);
    return v;
  }();
  return granted;
}

PlayerController* RunPlayer() {
  MainController* main = MainController::instance.get();
  return main ? main->PlayerController() : nullptr;
}

int RunScore() {
  const ScoreUI* counter = ScoreUI::Current();
  return counter ? counter->score : 0;
}

}  // namespace

const std::vector<ShowRewardVideo::Granted>& ShowRewardVideo::GrantedRewards() {
  return Record();
}
void ShowRewardVideo::ClearGrantedRewards() {
  Record().clear();
}

void ShowRewardVideo::OnStart() {
  isSuccess = false;
  // The daily shaft has no continue: every run of the day ends at its first last hit.
  if (isContinue && RunSeed::IsDaily()) {
    owner().SetShown(false);
    return;
  }
  _image = Find<UiImage>();
  UiButton* button = Find<UiButton>();
  if (!button) return;
  Ref<ShowRewardVideo> self(this);
  if (isCoin2x || isGetSkin)
    button->OnClick([self] {
      if (ShowRewardVideo* s = self.get()) s->ClickAds();
    });
  if (isContinue)
    button->OnClick([self] {
      if (ShowRewardVideo* s = self.get()) s->ClickContinue();
    });
}

void ShowRewardVideo::OnDestroyed() {
  AdNetwork::Forget(this);
}

void ShowRewardVideo::ClickAds() {
  if (isGetSkin && Store::GetInt(SaveKeys::SkinKey(indexSkin), SaveKeys::kSkinFallback) == 1) return;
  AdsManager* manager = AdsManager::Instance.get();
  if (!manager) return;
  AdNetwork::SetRewardedVideoListener(this);
  manager->ShowRewardVideo(nullptr);
}

void ShowRewardVideo::ClickContinue() {
  ClickAds();
}

void ShowRewardVideo::OnFrame() {
  // The button reads as available only while a video is ready to be shown.
  if (UiImage* image = _image.get()) {
    float shade = AdNetwork::Get().IsLoaded(AdType::kRewardedVideo) ? 1.0f : 0.6f;
    image->color = {shade, shade, shade, image->color.a};
  }
  if (!isSuccess.exchange(false)) return;
  Grant();
}

void ShowRewardVideo::Grant() {
  if (isCoin2x) {
    // The run's score was paid out when the run ended; the video pays it once more, on disk
    // before the menu shows the balance.
    Wallet::PayAgain(RunScore());
    Record().push_back({Reward::Coins, 0});
    if (PlayerController* p = RunPlayer()) p->GoToMenu();
    owner().SetShown(false);
  }
  if (isContinue) {
    Record().push_back({Reward::Continue, 0});
    if (PlayerController* p = RunPlayer()) p->ShowContinue();
    owner().SetShown(false);
  }
  if (isGetSkin) {
    Store::SetInt(SaveKeys::SkinKey(indexSkin), 1);
    SaveKeys::Write(SaveKeys::KeySkin, indexSkin);
    // A skin won by watching a video is on disk before the screen shows it owned.
    Store::Flush();
    Record().push_back({Reward::Skin, indexSkin});
  }
  ShowAds.Raise();
}

void ShowRewardVideo::onRewardedVideoLoaded(bool /*precache*/) {
  Log::Line("Video loaded");
}
void ShowRewardVideo::onRewardedVideoFailedToLoad() {
  Log::Line("Video failed");
}
void ShowRewardVideo::onRewardedVideoShowFailed() {}
void ShowRewardVideo::onRewardedVideoShown() {
  Log::Line("Video shown");
}
void ShowRewardVideo::onRewardedVideoFinished(double /*amount*/, const std::string& /*name*/) {}

void ShowRewardVideo::onRewardedVideoClosed(bool finished) {
  Log::Line("Video closed");
  if (finished) isSuccess = true;
}

void ShowRewardVideo::onRewardedVideoExpired() {}
void ShowRewardVideo::onRewardedVideoClicked() {}

}  // namespace gelmo
