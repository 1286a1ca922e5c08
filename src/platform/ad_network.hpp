// The advertising network as the game sees it: the five operations it calls and the listener
// of rewarded-video events. A real network sits behind this on a phone; the desktop and the
// tests put their own stand-ins here (platform/stand_in_ad_network.hpp, a scripted one in tests).
//
// Threads: a network may deliver listener events from a thread of its own, at any moment, never
// from inside a call the game made to it. The contract every network keeps, so that a listener
// can be a scene component that a scene load destroys:
//   - events go to the listener registered when they are delivered, one event at a time;
//   - once SetRewardedVideoListener returns, the listener it replaced hears nothing more, and no
//     event to it is still running (the call waits for one under way);
//   - an event may call back into the network (register a listener, ask what is loaded).
#pragma once

#include <string>
#include <string_view>

namespace gelmo {

// Ad types as networks number them; a request for several adds them up.
namespace AdType {
inline constexpr int kInterstitial = 3;
inline constexpr int kBanner = 4;
inline constexpr int kRewardedVideo = 128;
}  // namespace AdType

// The listener's eight events, in the order networks declare them.
class IRewardedVideoListener {
 public:
  virtual ~IRewardedVideoListener() = default;
  virtual void onRewardedVideoLoaded(bool precache) = 0;
  virtual void onRewardedVideoFailedToLoad() = 0;
  virtual void onRewardedVideoShowFailed() = 0;
  virtual void onRewardedVideoShown() = 0;
  virtual void onRewardedVideoFinished(double amount, const std::string& name) = 0;
  virtual void onRewardedVideoClosed(bool finished) = 0;
  virtual void onRewardedVideoExpired() = 0;
  virtual void onRewardedVideoClicked() = 0;
};

class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  // Starts the network for the given ad types. The key is the application's own, handed over
  // and never kept anywhere it could be read back (no log line, no trace, no save).
  virtual void Initialise(std::string_view appKey, int adTypes) = 0;
  // Shows an ad of that type if one is ready; a rewarded video reports what happens through
  // the listener.
  virtual void Show(int adTypes) = 0;
  virtual void Hide(int adTypes) = 0;
  virtual bool IsLoaded(int adTypes) const = 0;
  // Replaces the registered listener (null: none).
  virtual void SetRewardedVideoListener(IRewardedVideoListener* listener) = 0;
  // A tool that sits in front of a network (the replay recorder) names the one behind it.
  virtual IAdNetwork* wrapped() { return nullptr; }
};

// The game's access point. Until a network is installed (and after it is uninstalled) the game
// talks to one that never has an ad.
class AdNetwork {
 public:
  static void Install(IAdNetwork* network);
  static IAdNetwork& Get();
  static IAdNetwork* Installed();
  // Registers `listener` and remembers it, so that Forget can tell whether it still is.
  static void SetRewardedVideoListener(IRewardedVideoListener* listener);
  // A listener about to be destroyed: unregistered if it is still the registered one.
  static void Forget(IRewardedVideoListener* listener);
};

// The installed network as a T, looking behind any tool in front of it; null when it is none.
template <class T>
T* InstalledNetworkOf() {
  for (IAdNetwork* n = AdNetwork::Installed(); n; n = n->wrapped())
    if (T* t = dynamic_cast<T*>(n)) return t;
  return nullptr;
}

}  // namespace gelmo
