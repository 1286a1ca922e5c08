// The ad network of the desktop and of scripted runs: it behaves as a real one does, without a
// server. A video "loads" a moment after the network starts and again after each video; showing
// it puts up a full-screen card (drawn by AdCardRenderer) with a countdown and a close control.
// Watching to the end reports finished and then closed(true) when the card is closed; closing it
// early reports closed(false).
//
// Why it is shaped so: every state change happens on the main thread, in the calls the game
// makes and in Advance, which the app calls once per frame after the frame has ended, with its
// own real time. The listener events are put in a queue and delivered by the network's own
// thread, as a real network delivers them, and Advance waits until that thread has delivered
// what was due. So a run is the same on every machine (a headless run follows its virtual clock
// and its trace is reproducible), and still no event ever reaches the game from inside a frame
// or from the main thread.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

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
  // Once per frame, after the frame (never from inside one), with the app's real time: moves
  // loads and the countdown on and returns once the network's thread has delivered every event
  // that was due.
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
  void Run();

  StandInAdSettings _settings;
  // Main thread state.
  double _now = 0;
  bool _started = false;
  bool _loadPending = false;
  double _loadAt = 0;
  bool _showing = false;
  bool _videoEnded = false;
  double _videoStart = 0;
  bool _closePressed = false;
  // Read from any thread.
  std::atomic<bool> _loaded{false};

  // The queue, shared with the network's thread.
  std::mutex _queueMutex;
  std::condition_variable _wake;
  std::condition_variable _drained;
  // A ring: events are few and drained every frame, and a fixed ring never allocates.
  std::array<Event, 64> _queue{};
  uint64_t _queuedCount = 0;
  uint64_t _deliveredCount = 0;
  bool _stop = false;

  // Held while an event runs, so that replacing the listener waits for one under way; recursive,
  // because an event may register a listener itself.
  std::recursive_mutex _listenerMutex;
  IRewardedVideoListener* _listener = nullptr;

  std::thread _thread;
};

}  // namespace gelmo
