// What the recorder, the checker and the player share: the saved values a run starts from,
// the ad network a replay plays against, and the playing of a replay's run in an app.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/cached_find.hpp"
#include "platform/ad_network.hpp"
#include "platform/app.hpp"
#include "platform/input.hpp"
#include "platform/store/memory_store.hpp"
#include "replay/replay.hpp"
#include "score/score_ui.hpp"

namespace gelmo {

// The run digest moved on by one frame: the gelmo's place and power, and the score.
uint64_t DigestFrame(uint64_t digest, int32_t score);
inline constexpr uint64_t kDigestStart = 1469598103934665603ull;

// The values of every key the game keeps that the store holds, in a fixed order.
std::vector<ReplaySavedValue> SnapshotSave(const IStore& store);
void RestoreSave(IStore& store, const std::vector<ReplaySavedValue>& values);
// The integer a snapshot holds for `key`, or `fallback`.
int32_t SavedInt(const std::vector<ReplaySavedValue>& values, std::string_view key, int32_t fallback);

// Fingers as the tracker keeps them, and back.
std::vector<ReplayFinger> SnapshotFingers(const TouchTracker& tracker);
void RestoreFingers(TouchTracker& tracker, const std::vector<ReplayFinger>& fingers);

// The rewarded video as the recorded run met it: ready or not frame by frame, the state a
// request to show it left, and the listener's events where they came.
class ReplayAdNetwork final : public IAdNetwork {
 public:
  void Initialise(std::string_view, int) override {}
  void Show(int adTypes) override;
  void Hide(int) override {}
  bool IsLoaded(int adTypes) const override { return (adTypes & AdType::kRewardedVideo) && _loaded; }
  void SetRewardedVideoListener(IRewardedVideoListener* listener) override { _listener = listener; }

  // Ready / covering, as at a frame's start (bit 0 ready, bit 1 the card covers the game).
  void SetState(uint8_t flags);
  // The state after the next request to show, in this frame.
  void QueueShow(uint8_t flags);
  // Before each frame: a request the recorded run made and this one did not still counts.
  void StartFrame();
  void Deliver(const ReplayRecord& event);

 private:
  IRewardedVideoListener* _listener = nullptr;
  bool _loaded = false;
  std::array<uint8_t, 8> _shows{};
  int _showCount = 0, _showTaken = 0;
};

// An input whose tracker a replay feeds.
class ReplayInput final : public IInput {
 public:
  TouchTracker* tracker() override { return &_tracker; }
  void BeginFrame() override { _tracker.BeginFrame(); }
  int TouchCount() const override { return _tracker.TouchCount(); }
  Touch TouchAt(int index) const override { return _tracker.TouchAt(index); }
  bool KeyPressed(Key key) const override { return _tracker.KeyPressed(key); }
  TouchTracker& raw() { return _tracker; }

 private:
  TouchTracker _tracker;
};

// What a replay's run plays on, apart from the game being played: an in-memory store holding
// the start's saved values, an input the replay feeds and the replay's ad network, installed
// while it lives (the network installed before is put back, and the run's class-wide state
// reset, when it goes).
class ReplaySandbox {
 public:
  explicit ReplaySandbox(const Replay& replay);
  ~ReplaySandbox();
  ReplaySandbox(const ReplaySandbox&) = delete;
  ReplaySandbox& operator=(const ReplaySandbox&) = delete;
  // `services` with the sandbox's store and input in them.
  Services Apply(Services services);

  MemoryStore store;
  ReplayInput input;
  ReplayAdNetwork ads;

 private:
  IAdNetwork* _previous;
};

// Plays a replay's run in `app` (built on `input` and a store already holding the start's
// saved values, with `ads` installed as the network): the constructor puts the class-wide
// state as the run found it and builds the run scene; each Step feeds one frame's records and
// runs that frame.
class ReplayPlayback {
 public:
  ReplayPlayback(const Replay& replay, const SceneData& data, App& app, ReplayInput& input,
                 ReplayAdNetwork& ads);
  ~ReplayPlayback();
  ReplayPlayback(const ReplayPlayback&) = delete;
  ReplayPlayback& operator=(const ReplayPlayback&) = delete;

  // False once every frame ran or the run scene was left.
  bool Step();
  // Hears the screen's size change where the recorded run's window was resized (the checker's
  // display follows it; a window playing the replay stays as it is).
  std::function<void(int width, int height)> onScreenSize;
  bool done() const { return _frame >= _replay.frames || _left; }
  uint32_t frame() const { return _frame; }
  bool leftRun() const { return _left; }
  int32_t score() const { return _score; }
  uint64_t digest() const { return _digest; }
  // What the run has added to the coin balance so far.
  int32_t coins() const;
  // The frame at which the replay's run ended early (left sooner than the file says), or
  // the file's count.
  const Replay& replay() const { return _replay; }

 private:
  const Replay& _replay;
  App& _app;
  ReplayInput& _input;
  ReplayAdNetwork& _ads;
  ReplayRecords _records;
  uint32_t _frame = 0;
  double _delta = 0;
  int _loads = 0;
  bool _left = false;
  int32_t _score = 0;
  uint64_t _digest = kDigestStart;
  int32_t _startMoney = 0;
  bool _noDeathBefore = false;
  CachedNamed<ScoreUI> _scoreUi{ScoreUI::kObjectName};
};

// Puts the game's class-wide run state back to what a fresh process has (after a checked run).
void ResetRunStatics();

}  // namespace gelmo
