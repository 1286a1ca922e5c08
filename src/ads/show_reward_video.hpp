// A rewarded-video offer: a button that asks for an opt-in video and grants its reward once the
// video was watched to its end. One component serves three kinds of offer, set per button (and
// a button with several kinds set does the work of each):
//   - coins: the run's score is credited to the coins a second time, then the run is left for
//     the menu;
//   - continue: a lost run goes on with one more life;
//   - skin: skin `indexSkin` becomes owned and selected.
// After every reward the static event `ShowAds` is raised (the skin markers listen to it).
//
// Threads: the network may report the video's close on a thread of its own. The close event
// therefore only sets the atomic flag `isSuccess`; the reward is granted in the offer's next
// frame, on the main thread, where the scene and the saved data may be touched.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/ad_network.hpp"
#include "platform/object.hpp"
#include "platform/ui.hpp"
#include "progress/component_event.hpp"

namespace gelmo {

class ShowRewardVideo : public Component, public IRewardedVideoListener {
 public:
  GELMO_COMPONENT(ShowRewardVideo)
  ShowRewardVideo() = default;
  ShowRewardVideo(const ShowRewardVideo& o)
      : Component(o),
        isCoin2x(o.isCoin2x),
        isContinue(o.isContinue),
        isGetSkin(o.isGetSkin),
        indexSkin(o.indexSkin) {}

  // --- set in the scene ---------------------------------------------------------------
  bool isCoin2x = false;
  bool isContinue = false;
  bool isGetSkin = false;
  int indexSkin = 0;

  static inline ComponentEvent ShowAds;
  // A video this offer asked for was watched to its end and its reward is due.
  std::atomic<bool> isSuccess{false};

  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

  void ClickAds();
  void ClickContinue();

  // --- the network's listener -------------------------------------------------------------
  void onRewardedVideoLoaded(bool precache) override;
  void onRewardedVideoFailedToLoad() override;
  void onRewardedVideoShowFailed() override;
  void onRewardedVideoShown() override;
  void onRewardedVideoFinished(double amount, const std::string& name) override;
  void onRewardedVideoClosed(bool finished) override;
  void onRewardedVideoExpired() override;
  void onRewardedVideoClicked() override;

  // The rewards the offers granted since the app started, oldest first (the trace reads them).
  enum class Reward : uint8_t { Coins, Continue, Skin };
  struct Granted {
    Reward kind;
    int skin;  // for a skin reward
  };
  static const std::vector<Granted>& GrantedRewards();
  static void ClearGrantedRewards();

 private:
  void Grant();
  Ref<UiImage> _image;  // the button's picture, greyed while no video is ready
};

}  // namespace gelmo
