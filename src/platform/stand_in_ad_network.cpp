#include "platform/stand_in_ad_network.hpp"

#include <algorithm>

#include "platform/log.hpp"

namespace gelmo {

namespace {

bool IsAppKey(std::string_view key) {
  if (key.size() != 48) return false;
  return std::all_of(key.begin(), key.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

StandInAdNetwork::StandInAdNetwork(const StandInAdSettings& settings) : _settings(settings) {
  _queue.reserve(64);
}

StandInAdNetwork::~StandInAdNetwork() {
  if (_showing) Input::SetCovered(false);
}

void StandInAdNetwork::Initialise(std::string_view appKey, int adTypes) {
  if (_started) return;
  // The key itself never appears in a line: only whether it has the expected shape.
  if (!IsAppKey(appKey)) {
    Log::Line("ads: the application key is not 48 lowercase hexadecimal characters; no ads will load");
    return;
  }
  _started = true;
  if ((adTypes & AdType::kRewardedVideo) != 0) StartLoad(_settings.loadSeconds);
}

// Counts from the time of the last Advance: a delay of 1.5 requested at 10.0 completes in the
// first Advance at or after 11.5.
void StandInAdNetwork::StartLoad(double delay) {
  if (_settings.fill == AdFill::Empty) return;  // nothing is ever on its way
  _loadPending = true;
  _loadAt = _now + delay;
}

void StandInAdNetwork::Show(int adTypes) {
  if ((adTypes & AdType::kRewardedVideo) == 0) return;  // the stand-in has rewarded videos only
  if (!_loaded || _showing) {
    Queue(EventKind::ShowFailed);
    return;
  }
  // Showing uses up the loaded video; the next load is scheduled only when the card closes.
  _loaded = false;
  _showing = true;
  _videoEnded = false;
  _videoStart = _now;
  _closePressed = false;
  Queue(EventKind::Shown);
  Input::SetCovered(true);
  if (onInterrupted) onInterrupted(true);
}

void StandInAdNetwork::Hide(int /*adTypes*/) {
  // No banner and no interstitial to hide; a rewarded video is closed by the player only.
}

bool StandInAdNetwork::IsLoaded(int adTypes) const {
  return (adTypes & AdType::kRewardedVideo) != 0 && _loaded;
}

void StandInAdNetwork::SetRewardedVideoListener(IRewardedVideoListener* listener) {
  // Events run on this thread too, so none is under way unless it is the caller itself; the
  // next event goes to the new listener.
  _listener = listener;
}

void StandInAdNetwork::Advance(double now) {
  _now = now;
  if (_loadPending && now >= _loadAt) {
    _loadPending = false;
    if (_settings.fill == AdFill::Fill) {
      _loaded = true;
      Queue(EventKind::Loaded, false);
    } else {
      Queue(EventKind::FailedToLoad);
      StartLoad(_settings.retrySeconds);
    }
  }
  if (_showing && !_videoEnded && now - _videoStart >= _settings.videoSeconds) {
    _videoEnded = true;
    Queue(EventKind::Finished);
  }
  // Only what is queued now: an event that makes the listener call Show queues more, and those
  // wait for the next frame, as they would had the call come from the game's frame.
  const size_t due = _queue.size();
  for (size_t i = 0; i < due; ++i) {
    Event e = _queue[i];  // a copy: delivering it may queue more and move the queue
    Deliver(e);
  }
  _queue.erase(_queue.begin(), _queue.begin() + std::ptrdiff_t(due));
}

void StandInAdNetwork::CloseCard() {
  if (!_showing) return;
  // Saved before the reset below, because the Closed event carries it.
  bool finished = _videoEnded;
  _showing = false;
  _videoEnded = false;
  _closePressed = false;
  Queue(EventKind::Closed, finished);
  StartLoad(_settings.loadSeconds);
  Input::SetCovered(false);
  if (onInterrupted) onInterrupted(false);
}

void StandInAdNetwork::WatchToEnd() {
  if (!_showing) return;
  // If the countdown has already ended, Finished was queued by Advance and must not reward twice.
  if (!_videoEnded) {
    _videoEnded = true;
    Queue(EventKind::Finished);
  }
  CloseCard();
}

double StandInAdNetwork::secondsLeft() const {
  if (!_showing || _videoEnded) return 0;
  return std::max(0.0, _settings.videoSeconds - (_now - _videoStart));
}

double StandInAdNetwork::progress() const {
  if (!_showing) return 0;
  // A zero-length video counts as complete, which also avoids dividing by zero.
  if (_videoEnded || _settings.videoSeconds <= 0) return 1;
  return std::clamp((_now - _videoStart) / _settings.videoSeconds, 0.0, 1.0);
}

ScreenRect StandInAdNetwork::CloseControl(int sw, int sh) {
  float scale = UiRect::ScaleFor(sw, sh);
  float side = 150 * scale, margin = 40 * scale;
  // At scale 1 on a 1000 by 600 screen the corner is (810, 410), which puts the square at the top
  // right.
  return {float(sw) - margin - side, float(sh) - margin - side, side, side};
}

void StandInAdNetwork::TakeInput(const TouchTracker& tracker, int sw, int sh) {
  if (!_showing) return;
  ScreenRect close = CloseControl(sw, sh);
  for (int i = 0; i < tracker.TouchCount(); ++i) {
    Touch t = tracker.TouchAt(i);
    bool on = close.Contains(t.position);
    // The press must start and end on the control; a finger lifted elsewhere cancels it.
    if (t.phase == FingerPhase::Down) _closePressed = _closePressed || on;
    if (t.phase == FingerPhase::Up) {
      bool closeNow = _closePressed && on;
      _closePressed = false;
      if (closeNow) {
        CloseCard();
        return;
      }
    }
  }
  // The system's back key closes an ad early, as on a phone.
  if (tracker.KeyPressed(Key::Escape) || tracker.KeyPressed(Key::Back)) CloseCard();
}

void StandInAdNetwork::Queue(EventKind kind, bool flag) {
  _queue.push_back({kind, flag});
}

void StandInAdNetwork::Deliver(const Event& e) {
  IRewardedVideoListener* l = _listener;
  if (!l) return;
  switch (e.kind) {
    case EventKind::Loaded: l->onRewardedVideoLoaded(e.flag); break;
    case EventKind::FailedToLoad: l->onRewardedVideoFailedToLoad(); break;
    case EventKind::ShowFailed: l->onRewardedVideoShowFailed(); break;
    case EventKind::Shown: l->onRewardedVideoShown(); break;
    case EventKind::Finished: l->onRewardedVideoFinished(_settings.rewardAmount, _settings.rewardName); break;
    case EventKind::Closed: l->onRewardedVideoClosed(e.flag); break;
  }
}

}  // namespace gelmo
