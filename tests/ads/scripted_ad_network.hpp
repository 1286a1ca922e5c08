// A network the test drives by hand: it records what the game asks of it, has a video loaded
// when the test says so, and delivers listener events when the test fires them, from whichever
// thread fires them, keeping the contract of platform/ad_network.hpp.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ad_network.hpp"

namespace gelmo::testing {

class ScriptedAdNetwork : public IAdNetwork {
 public:
  ScriptedAdNetwork() { AdNetwork::Install(this); }
  ~ScriptedAdNetwork() override { AdNetwork::Install(nullptr); }

  void Initialise(std::string_view appKey, int adTypes) override {
    ++inits;
    key = std::string(appKey);
    initTypes = adTypes;
  }
  void Show(int adTypes) override { shows.push_back(adTypes); }
  void Hide(int adTypes) override { hides.push_back(adTypes); }
  bool IsLoaded(int adTypes) const override { return (adTypes & AdType::kRewardedVideo) && loaded.load(); }
  void SetRewardedVideoListener(IRewardedVideoListener* l) override {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _listener = l;
  }
  IRewardedVideoListener* listener() {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _listener;
  }

  // Delivers an event to the registered listener, if any.
  template <class F>
  void Fire(F&& event) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (_listener) event(*_listener);
  }
  void Loaded() {
    Fire([](IRewardedVideoListener& l) { l.onRewardedVideoLoaded(false); });
  }
  void Shown() {
    Fire([](IRewardedVideoListener& l) { l.onRewardedVideoShown(); });
  }
  void Finished(double amount = 1, const std::string& name = "reward") {
    Fire([&](IRewardedVideoListener& l) { l.onRewardedVideoFinished(amount, name); });
  }
  void Closed(bool finished) {
    Fire([finished](IRewardedVideoListener& l) { l.onRewardedVideoClosed(finished); });
  }
  // A whole video as a network reports it: shown, then finished and closed(true), or closed early.
  void Video(bool toTheEnd) {
    Shown();
    if (toTheEnd) Finished();
    Closed(toTheEnd);
  }

  std::atomic<bool> loaded{false};
  int inits = 0;
  std::string key;
  int initTypes = -1;
  std::vector<int> shows;
  std::vector<int> hides;

 private:
  std::recursive_mutex _mutex;
  IRewardedVideoListener* _listener = nullptr;
};

}  // namespace gelmo::testing
