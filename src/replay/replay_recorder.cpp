/*
 * Turns a run into a stream of input records, stamped with frame numbers that come from the count
 * of input latches. StartRun stores the state the run begins from, the observer methods and the
 * app handler write through Add, and OnLatch closes one frame's input and moves the count on.
 * FrameEnd starts and ends runs by watching the scene load counter, and updates the score and
 * digest. Ad callbacks wait in a queue with its own mutex until OnLatch or FrameEnd writes them.
 * Attach puts the recorder in the game's way and Detach undoes it.
 */
#include "replay/replay_recorder.hpp"

#include <algorithm>
#include <cstring>

#include "platform/time.hpp"
#include "progress/save_keys.hpp"
#include "scenes/scenes.hpp"
#include "stage/no_death_mode.hpp"
#include "stage/run_seed.hpp"

namespace gelmo {
namespace {
// A long run's input fits without the buffer growing: about an hour of busy play.
constexpr size_t kInputReserve = 256 * 1024;
}  // namespace

ReplayRecorder::ReplayRecorder(uint64_t sceneDataHash) : _dataHash(sceneDataHash) {
  _run.input.reserve(kInputReserve);
}

// The app's handler and the tracker hold this object's address, so both must let go of it first.
// Detach does nothing if it already ran.
ReplayRecorder::~ReplayRecorder() {
  Detach();
}

// Needs a Detach before it is called again: a second Attach would save the recorder's own handler
// as the chained one, and that handler would then call itself without end.
void ReplayRecorder::Attach(App& app, TouchTracker* tracker) {
  _app = &app;
  _tracker = tracker;
  if (_tracker) _tracker->SetObserver(this);
  _chainedOnEvent = app.onEvent;
  app.onEvent = [this](AppEvent e) {
    // Quit stays out of the stream, so a playback does not post it to its app, but it still
    // reaches the chained handler.
    if (_recording && e != AppEvent::Quit) {
      ReplayRecord r;
      r.kind = ReplayRecordKind::AppEvent;
      r.frame = _latches;
      r.a = uint8_t(e);
      Add(r);
    }
    if (_chainedOnEvent) _chainedOnEvent(e);
  };
  // Read before Install, because _inner has to be the network behind the recorder and not the
  // recorder itself.
  _inner = &AdNetwork::Get();
  _inner->SetRewardedVideoListener(this);
  AdNetwork::Install(this);
  _loads = Scenes::loadCount();
  // A run scene already built (the first scene of the program) starts its run now.
  if (Scenes::currentIndex() == kRunScene) StartRun();
}

void ReplayRecorder::Detach() {
  if (!_app) return;
  if (_recording) EndRun(ReplayEnding::Stopped);
  if (_tracker) _tracker->SetObserver(nullptr);
  _app->onEvent = _chainedOnEvent;
  // A network installed in front of the recorder later on stays where it is.
  if (AdNetwork::Installed() == this) AdNetwork::Install(_inner);
  IRewardedVideoListener* listener;
  {
    // The pointer is taken and cleared under the lock, so a callback on another thread either
    // finishes first or finds no listener. The lock is released before the network is called.
    std::lock_guard<std::recursive_mutex> lock(_listenerMutex);
    listener = _listener;
    _listener = nullptr;
  }
  _inner->SetRewardedVideoListener(listener);
  _app = nullptr;
  _tracker = nullptr;
}

// Drops the record outside a run, which is why callers such as OnKey and OnReset do not check
// _recording themselves.
void ReplayRecorder::Add(ReplayRecord r) {
  if (!_recording) return;
  _writer.Append(r);
}

void ReplayRecorder::StartRun() {
  _recording = true;
  _run.gameVersion = ReplayGameVersion();
  _run.sceneDataHash = _dataHash;
  _run.seed = RunSeed::Current();
  // A daily run wins over the saved mode. Otherwise a saved 1 means Random and any other value
  // Default.
  _run.mode = RunSeed::IsDaily()
                  ? ReplayMode::Daily
                  : (SaveKeys::Read(SaveKeys::KeyMode) == 1 ? ReplayMode::Random : ReplayMode::Default);
  _run.dailyDate = RunSeed::IsDaily() ? RunSeed::DailyDate() : std::string();
  ReplayStart& s = _run.start;
  s.screenWidth = _screenW = DisplayService().Width();
  s.screenHeight = _screenH = DisplayService().Height();
  const Time::State& t = Time::Mutable();
  s.realTime = t.realTime;
  s.gameTime = t.gameTime;
  s.timeScale = t.timeScale;
  s.frameNumber = t.frame;
  s.stepAccumulator = _app->stepAccumulator();
  s.noDeath = NoDeathMode::IsEnabled();
  s.inputCovered = Input::covered();
  s.adLoaded = _inner->IsLoaded(AdType::kRewardedVideo);
  s.save = SnapshotSave(Store::Get());
  s.fingers = _tracker ? SnapshotFingers(*_tracker) : std::vector<ReplayFinger>{};
  _startMoney = SavedInt(s.save, SaveKeys::KeyMoney.key, SaveKeys::KeyMoney.fallback);
  // Emptying keeps the reserved room for the next run. The writer restarts along with it, since it
  // writes into this same buffer.
  _run.input.clear();
  _writer.Restart();
  _moveOpen = false;
  _latches = 0;
  // No frame lasts -1 seconds, so the first latched frame writes its FrameTime.
  _lastDelta = -1;
  // Same bits as AdFlags. A video ready with nothing covering the game gives 1; if the game is
  // then covered the flags become 3, and the next latch writes an AdState.
  _lastAdFlags = uint8_t((s.adLoaded ? 1 : 0) | (s.inputCovered ? 2 : 0));
  _run.frames = 0;
  _run.score = 0;
  _run.coins = 0;
  _run.digest = kDigestStart;
  std::lock_guard<std::mutex> lock(_queueMutex);
  _queued = 0;  // what the network said before the run is in its start state
}

// Recording stops first, so nothing the callback sets off is added to the finished stream. The
// callback gets a reference to _run, which the next StartRun overwrites: a listener that wants to
// keep the run must copy it. Coins are a difference of balances and go below zero if the run spent
// more than it earned.
void ReplayRecorder::EndRun(ReplayEnding ending) {
  _recording = false;
  _run.frames = _latches;
  _run.coins = Store::GetInt(SaveKeys::KeyMoney.key, SaveKeys::KeyMoney.fallback) - _startMoney;
  _run.ending = ending;
  if (onRunFinished) onRunFinished(_run);
}

void ReplayRecorder::FrameEnd() {
  if (!_app) return;
  const int loads = Scenes::loadCount();
  if (_recording) {
    const double delta = Time::Mutable().realDelta;
    // Only a change of frame time is written, so a stretch of equal frames costs one record. The
    // frame that just ended has already been latched, hence _latches - 1; the check for zero keeps
    // that from wrapping round.
    if (delta != _lastDelta && _latches > 0) {
      ReplayRecord r;
      r.kind = ReplayRecordKind::FrameTime;
      r.frame = _latches - 1;
      r.value = delta;
      Add(r);
      _lastDelta = delta;
    }
    FlushAdEvents(_latches);
    // The frame that leaves the run adds nothing to score or digest. ReplayPlayback::Step follows
    // the same rule, and the two must stay alike for the digests to match.
    if (loads != _loads) {
      EndRun(ReplayEnding::LeftRun);
    } else {
      if (ScoreUI* ui = _scoreUi.Get(_app->world())) _run.score = ui->score;
      _run.digest = DigestFrame(_run.digest, _run.score);
    }
  }
  // Outside the recording check, so a run entered from another scene is caught too. When the run
  // scene is loaded again, the old run ends and the new one starts within this one call.
  if (loads != _loads) {
    _loads = loads;
    if (Scenes::currentIndex() == kRunScene) StartRun();
  }
}

// --- input ---------------------------------------------------------------------------------------

void ReplayRecorder::Finger(ReplayRecordKind kind, int64_t finger, Vector2 pos) {
  if (!_recording) return;
  // A finger's moves within one frame: the tracker keeps only the last, so the replay does too.
  const bool again = kind == ReplayRecordKind::Move && _moveOpen && _moveFinger == finger &&
                     _moveFrame == _latches && _run.input.size() == _moveEnd;
  // Rewinding cuts off everything from _moveStart on, so it is allowed only while the move is
  // still the last record. Three moves of finger 3 in frame 10 leave one record with the last
  // position; a move of finger 4 or an app event in between keeps both moves of finger 3.
  if (again) _writer.Rewind(_moveStart);
  if (kind == ReplayRecordKind::Move) {
    if (!again) _moveStart = _writer.position();
    _moveOpen = true;
    _moveFinger = finger;
    _moveFrame = _latches;
  } else {
    _moveOpen = false;
  }
  ReplayRecord r;
  r.kind = kind;
  r.frame = _latches;
  r.finger = finger;
  r.pos = pos;
  Add(r);
  _moveEnd = _run.input.size();
}

void ReplayRecorder::OnDown(int64_t finger, Vector2 pos) {
  Finger(ReplayRecordKind::Down, finger, pos);
}
void ReplayRecorder::OnMove(int64_t finger, Vector2 pos) {
  Finger(ReplayRecordKind::Move, finger, pos);
}
void ReplayRecorder::OnUp(int64_t finger, Vector2 pos) {
  Finger(ReplayRecordKind::Up, finger, pos);
}
void ReplayRecorder::OnCancel(int64_t finger) {
  Finger(ReplayRecordKind::Cancel, finger, {});
}

void ReplayRecorder::OnKey(Key key) {
  ReplayRecord r;
  r.kind = ReplayRecordKind::Key;
  r.frame = _latches;
  r.a = uint8_t(key);
  Add(r);
}

// Both meanings are kept, ui in a and game in b, in the order PressEither takes them at playback.
void ReplayRecorder::OnEither(Key ui, Key game) {
  ReplayRecord r;
  r.kind = ReplayRecordKind::Either;
  r.frame = _latches;
  r.a = uint8_t(ui);
  r.b = uint8_t(game);
  Add(r);
}

void ReplayRecorder::OnRelease(Key ui) {
  ReplayRecord r;
  r.kind = ReplayRecordKind::KeyRelease;
  r.frame = _latches;
  r.a = uint8_t(ui);
  Add(r);
}

void ReplayRecorder::OnReset() {
  ReplayRecord r;
  r.kind = ReplayRecordKind::ResetInput;
  r.frame = _latches;
  Add(r);
}

void ReplayRecorder::OnLatch() {
  if (!_recording) return;
  FlushAdEvents(_latches);
  const int w = DisplayService().Width(), h = DisplayService().Height();
  if (w != _screenW || h != _screenH) {
    ReplayRecord r;
    r.kind = ReplayRecordKind::ScreenSize;
    r.frame = _latches;
    r.width = w;
    r.height = h;
    Add(r);
    _screenW = w;
    _screenH = h;
  }
  const uint8_t flags = AdFlags();
  if (flags != _lastAdFlags) {
    ReplayRecord r;
    r.kind = ReplayRecordKind::AdState;
    r.frame = _latches;
    r.a = flags;
    Add(r);
    _lastAdFlags = flags;
  }
  // Counted last: the records above belong to the frame now starting, and input that arrives from
  // here on belongs to the next.
  ++_latches;
}

// --- the ad network --------------------------------------------------------------------------------

uint8_t ReplayRecorder::AdFlags() const {
  return uint8_t((_inner->IsLoaded(AdType::kRewardedVideo) ? 1 : 0) | (Input::covered() ? 2 : 0));
}

void ReplayRecorder::Initialise(std::string_view appKey, int adTypes) {
  _inner->Initialise(appKey, adTypes);
}
void ReplayRecorder::Hide(int adTypes) {
  _inner->Hide(adTypes);
}
bool ReplayRecorder::IsLoaded(int adTypes) const {
  return _inner->IsLoaded(adTypes);
}

void ReplayRecorder::Show(int adTypes) {
  // The network is asked first, so that AdFlags reads the state the request left behind. Playback
  // puts that state in place when the game makes the same request.
  _inner->Show(adTypes);
  if (!(adTypes & AdType::kRewardedVideo) || !_recording) return;
  ReplayRecord r;
  r.kind = ReplayRecordKind::AdShow;
  // Asked for inside a frame: the frame latched last.
  r.frame = _latches > 0 ? _latches - 1 : 0;
  r.a = AdFlags();
  // Keeps the next latch from writing the same state again as an AdState.
  _lastAdFlags = r.a;
  Add(r);
}

void ReplayRecorder::SetRewardedVideoListener(IRewardedVideoListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(_listenerMutex);
  _listener = listener;
}

// May run on the network's thread, so it leaves the stream alone and fills a slot under the
// queue's lock. Events are queued outside a run as well; StartRun throws those away.
void ReplayRecorder::QueueAdEvent(uint8_t kind, uint8_t flag, double amount, std::string_view name) {
  std::lock_guard<std::mutex> lock(_queueMutex);
  if (_queued >= int(_queue.size())) return;  // a flood the game would not act on either
  QueuedAdEvent& e = _queue[size_t(_queued++)];
  e.kind = kind;
  e.flag = flag;
  e.amount = amount;
  // A name longer than the slot is cut: 100 bytes become 64. An empty view may hold a null
  // pointer, which memcpy must not be given even for zero bytes.
  e.nameLength = uint8_t(std::min(name.size(), e.name.size()));
  if (e.nameLength > 0) std::memcpy(e.name.data(), name.data(), e.nameLength);
}

void ReplayRecorder::FlushAdEvents(uint32_t frame) {
  std::lock_guard<std::mutex> lock(_queueMutex);
  for (int i = 0; i < _queued; ++i) {
    const QueuedAdEvent& e = _queue[size_t(i)];
    ReplayRecord r;
    r.kind = ReplayRecordKind::AdEvent;
    r.frame = frame;
    r.a = e.kind;
    r.b = e.flag;
    r.value = e.amount;
    // The name is a view into the queue's slot, so the record is written before the lock is
    // released.
    r.name = std::string_view(e.name.data(), e.nameLength);
    Add(r);
  }
  _queued = 0;
}

// Each event is kept for the replay, then heard by the game's listener as it would have been.
#define GELMO_PASS_ON(call)                                     \
  do {                                                          \
    std::lock_guard<std::recursive_mutex> lock(_listenerMutex); \
    if (_listener) _listener->call;                             \
  } while (0)

// The numbers 0 to 7 passed by these callbacks are the cases of ReplayAdNetwork::Deliver and must
// change together with them.
void ReplayRecorder::onRewardedVideoLoaded(bool precache) {
  QueueAdEvent(0, precache ? 1 : 0);
  // The listener is called with _listenerMutex held. The mutex is recursive, so a listener may set
  // another listener from inside its own callback.
  GELMO_PASS_ON(onRewardedVideoLoaded(precache));
}
void ReplayRecorder::onRewardedVideoFailedToLoad() {
  QueueAdEvent(1, 0);
  GELMO_PASS_ON(onRewardedVideoFailedToLoad());
}
void ReplayRecorder::onRewardedVideoShowFailed() {
  QueueAdEvent(2, 0);
  GELMO_PASS_ON(onRewardedVideoShowFailed());
}
void ReplayRecorder::onRewardedVideoShown() {
  QueueAdEvent(3, 0);
  GELMO_PASS_ON(onRewardedVideoShown());
}
void ReplayRecorder::onRewardedVideoFinished(double amount, const std::string& name) {
  QueueAdEvent(4, 0, amount, name);
  GELMO_PASS_ON(onRewardedVideoFinished(amount, name));
}
void ReplayRecorder::onRewardedVideoClosed(bool finished) {
  QueueAdEvent(5, finished ? 1 : 0);
  GELMO_PASS_ON(onRewardedVideoClosed(finished));
}
void ReplayRecorder::onRewardedVideoExpired() {
  QueueAdEvent(6, 0);
  GELMO_PASS_ON(onRewardedVideoExpired());
}
void ReplayRecorder::onRewardedVideoClicked() {
  QueueAdEvent(7, 0);
  GELMO_PASS_ON(onRewardedVideoClicked());
}
#undef GELMO_PASS_ON

}  // namespace gelmo
