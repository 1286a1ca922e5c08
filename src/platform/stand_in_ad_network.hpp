// The ad network of the desktop and of scripted runs: it behaves as a real one does, without a
// server. A video "loads" a moment after the network starts and again after each video; showing
// it puts up a full-screen card (drawn by AdCardRenderer) with a countdown and a close control.
// Watching to the end reports finished and then closed(true) when the card is closed; closing it
// early reports closed(false).
//
// Why it is shaped so: everything happens on the main thread and the stand-in starts no thread.
// The calls the game makes (and the card's close control, the back key, the input script's ad
// lines) change its state and put their events in a queue; Advance, which the app calls once per
// frame after the frame has ended, with its own real time, moves loads and the countdown on and
// then delivers what was queued until then, in the order it was queued. So every event reaches
// the game at the same point of the same frame in every run of the same seed and input, whatever
// else the machine is doing (a headless run follows its virtual clock and its trace is
// reproducible), no event ever reaches the game from inside a frame or from inside a call it
// made, and a build without threads (the web) runs it as it is. The game still treats it as a
// real network, which may deliver from a thread of its own: the offers only set a flag.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_network.hpp"
#include "platform/input.hpp"
#include "platform/ui.hpp"

namespace gelmo {

// How the stand-in fills requests: fill (a video is always on its way), empty (none ever
// loads), fail (every load reports failed-to-load).
enum class AdFill : uint8_t { Fill, Empty, Fail };

struct StandInAdSettings {
  AdFill fill = AdFill::Fill;
  double loadSeconds = 1.5;    // real seconds from the start, or from a video's end, to loaded
  double videoSeconds = 5.0;   // the countdown
  double retrySeconds = 10.0;  // after a failed load, the next attempt
  double rewardAmount = 1;
  std::string rewardName = "reward";
};

class StandInAdNetwork : public IAdNetwork {
 public:
  explicit StandInAdNetwork(const StandInAdSettings& settings = {});
  ~StandInAdNetwork() override;
  StandInAdNetwork(const StandInAdNetwork&) = delete;
  StandInAdNetwork& operator=(const StandInAdNetwork&) = delete;

  // --- the network ------------------------------------------------------------------------
  void Initialise(std::string_view appKey, int adTypes) override;
  void Show(int adTypes) override;
  void Hide(int adTypes) override;
  bool IsLoaded(int adTypes) const override;
  void SetRewardedVideoListener(IRewardedVideoListener* listener) override;

  // --- driving it -------------------------------------------------------------------------
  // Every call here and above is made on the main thread.
  // Once per frame, after the frame (never from inside one), with the app's real time: moves
  // loads and the countdown on, then delivers every event queued until then, oldest first.
  // Events that a listener's own calls queue wait for the next Advance.
  void Advance(double now);
  // The card's close control: before the countdown ends the video is closed early, after it the
  // reward has been earned and the card closes.
  void CloseCard();
  // The video plays to its end at once and the card closes (the input script's "ad finish").
  void WatchToEnd();
  // Called with true when the card comes up over the game and with false when it goes, on the
  // main thread; the app treats it as a loss and a return of focus.
  std::function<void(bool)> onInterrupted;

  // --- the card -----------------------------------------------------------------------------
  bool showing() const { return _showing; }
  bool videoEnded() const { return _videoEnded; }
  // Seconds left on the countdown (0 once it has ended).
  double secondsLeft() const;
  double progress() const;  // 0 to 1 along the video
  double videoTime() const { return _showing ? _now - _videoStart : 0; }
  // The close control, in screen pixels (origin bottom-left).
  static ScreenRect CloseControl(int screenWidth, int screenHeight);
  // While the card is up it covers the game, which hears no touch and no key (Input::SetCovered).
  // This reads the touches and keys the app latched in the frame before: a tap on the close
  // control closes the card, and so does the back key. Call at the start of each frame.
  void TakeInput(const TouchTracker& tracker, int screenWidth, int screenHeight);

  AdFill fill() const { return _settings.fill; }

 private:
  enum class EventKind : uint8_t { Loaded, FailedToLoad, ShowFailed, Shown, Finished, Closed };
  struct Event {
    EventKind kind = EventKind::Loaded;
    bool flag = false;
  };
  void Queue(EventKind kind, bool flag = false);
  void StartLoad(double delay);
  void Deliver(const Event& e);

  StandInAdSettings _settings;
  double _now = 0;
  bool _started = false;
  bool _loadPending = false;
  double _loadAt = 0;
  bool _showing = false;
  bool _videoEnded = false;
  double _videoStart = 0;
  bool _closePressed = false;
  bool _loaded = false;

  // Events wait here for the next Advance. They are few and delivered every frame: the room made
  // at the start is never outgrown in play, so a frame does not allocate.
  std::vector<Event> _queue;
  IRewardedVideoListener* _listener = nullptr;
};

}  // namespace gelmo
