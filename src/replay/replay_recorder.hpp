// Keeps every run as a replay while the game plays. It listens where the run's input enters
// (the input tracker's raw events, the app's events, the ad network) and watches the end of
// every frame for a run scene that starts or is left. At a run's end the finished replay goes
// to whoever asked (--record's files, the best runs kept, the death replay).
//
// The input of a run goes into a buffer reserved up front and kept from run to run: a steady
// frame records without allocating. The ad network's listener may be called on the network's
// thread: its events wait in a small fixed queue until the main thread writes them.
#pragma once

#include <array>
#include <functional>
#include <mutex>
#include <string>

#include "platform/ad_network.hpp"
#include "platform/app.hpp"
#include "platform/input.hpp"
#include "replay/replay.hpp"
#include "replay/replay_run.hpp"

namespace gelmo {

class ReplayRecorder final : public ITouchObserver, public IAdNetwork, public IRewardedVideoListener {
 public:
  explicit ReplayRecorder(uint64_t sceneDataHash);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Starts listening: to `tracker` (may be null), to the app's events, and in front of the ad
  // network installed now (it installs itself in its place).
  void Attach(App& app, TouchTracker* tracker);
  // Stops listening and puts the ad network back. A run still on ends as stopped.
  void Detach();
  // From App::onFrameEnd.
  void FrameEnd();

  // Called with each finished run (on the main thread, at the frame's end).
  std::function<void(const Replay&)> onRunFinished;

  bool recording() const { return _recording; }
  // Frames of the run being recorded so far.
  uint32_t frame() const { return _latches; }
  const Replay& current() const { return _run; }

  // --- ITouchObserver ---
  void OnDown(int64_t finger, Vector2 pos) override;
  void OnMove(int64_t finger, Vector2 pos) override;
  void OnUp(int64_t finger, Vector2 pos) override;
  void OnCancel(int64_t finger) override;
  void OnKey(Key key) override;
  void OnEither(Key ui, Key game) override;
  void OnRelease(Key ui) override;
  void OnReset() override;
  void OnLatch() override;

  // --- IAdNetwork, in front of the network that was installed ---
  void Initialise(std::string_view appKey, int adTypes) override;
  void Show(int adTypes) override;
  void Hide(int adTypes) override;
  bool IsLoaded(int adTypes) const override;
  void SetRewardedVideoListener(IRewardedVideoListener* listener) override;
  IAdNetwork* wrapped() override { return _inner; }

  // --- IRewardedVideoListener: heard from that network, kept, passed on ---
  void onRewardedVideoLoaded(bool precache) override;
  void onRewardedVideoFailedToLoad() override;
  void onRewardedVideoShowFailed() override;
  void onRewardedVideoShown() override;
  void onRewardedVideoFinished(double amount, const std::string& name) override;
  void onRewardedVideoClosed(bool finished) override;
  void onRewardedVideoExpired() override;
  void onRewardedVideoClicked() override;

 private:
  void StartRun();
  void EndRun(ReplayEnding ending);
  void Add(ReplayRecord r);
  void Finger(ReplayRecordKind kind, int64_t finger, Vector2 pos);
  uint8_t AdFlags() const;
  void QueueAdEvent(uint8_t kind, uint8_t flag, double amount = 0, std::string_view name = {});
  void FlushAdEvents(uint32_t frame);

  uint64_t _dataHash;
  App* _app = nullptr;
  TouchTracker* _tracker = nullptr;
  IAdNetwork* _inner = nullptr;
  std::function<void(AppEvent)> _chainedOnEvent;

  bool _recording = false;
  Replay _run;
  ReplayRecordWriter _writer{&_run.input};
  uint32_t _latches = 0;  // frames of the run latched so far
  int _loads = -1;
  double _lastDelta = -1;
  int _screenW = 0, _screenH = 0;
  // The last finger move written, while it is the stream's last record.
  bool _moveOpen = false;
  int64_t _moveFinger = 0;
  uint32_t _moveFrame = 0;
  ReplayRecordWriter::Position _moveStart;
  size_t _moveEnd = 0;
  uint8_t _lastAdFlags = 0;
  int32_t _startMoney = 0;
  CachedNamed<ScoreUI> _scoreUi{ScoreUI::kObjectName};

  mutable std::recursive_mutex _listenerMutex;
  IRewardedVideoListener* _listener = nullptr;
  struct QueuedAdEvent {
    uint8_t kind = 0, flag = 0;
    double amount = 0;
    std::array<char, 64> name{};
    uint8_t nameLength = 0;
  };
  std::mutex _queueMutex;
  std::array<QueuedAdEvent, 16> _queue{};
  int _queued = 0;
};

}  // namespace gelmo
