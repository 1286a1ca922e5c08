#include "platform/input.hpp"

namespace gelmo {

TouchTracker::Finger* TouchTracker::FindFinger(int64_t id) {
  for (auto& f : _fingers)
    if (f.used && f.id == id && !f.ended) return &f;
  return nullptr;
}

void TouchTracker::Down(int64_t finger, Vector2 pos) {
  if (_observer) _observer->OnDown(finger, pos);
  if (FindFinger(finger)) return;
  for (auto& f : _fingers) {
    if (!f.used) {
      f = Finger{};
      f.used = true;
      f.id = finger;
      f.pos = f.lastFramePos = pos;
      f.down = true;
      return;
    }
  }
}

void TouchTracker::Move(int64_t finger, Vector2 pos) {
  if (_observer) _observer->OnMove(finger, pos);
  if (Finger* f = FindFinger(finger)) f->pos = pos;
}

void TouchTracker::Up(int64_t finger, Vector2 pos) {
  if (_observer) _observer->OnUp(finger, pos);
  if (Finger* f = FindFinger(finger)) {
    f->pos = pos;
    f->down = false;
    f->ended = true;
  }
}

void TouchTracker::Cancel(int64_t finger) {
  if (_observer) _observer->OnCancel(finger);
  if (Finger* f = FindFinger(finger)) {
    f->down = false;
    f->ended = true;
    f->canceled = true;
  }
}

void TouchTracker::PressKey(Key key) {
  if (_observer) _observer->OnKey(key);
  _keysPending[size_t(key)] = true;
}

void TouchTracker::PressEither(Key ui, Key game) {
  if (_observer) _observer->OnEither(ui, game);
  if (_pairsPendingCount < kMaxPairs) _pairsPending[size_t(_pairsPendingCount++)] = {ui, game, false};
}

bool TouchTracker::KeyPressed(Key key) const {
  if (_keysThisFrame[size_t(key)]) return true;
  for (int i = 0; i < _pairsThisFrameCount; ++i) {
    const KeyPair& p = _pairsThisFrame[size_t(i)];
    if (p.ui == key || (!p.taken && p.game == key)) return true;
  }
  return false;
}

bool TouchTracker::AnyKeyPressed() const {
  for (bool pressed : _keysThisFrame)
    if (pressed) return true;
  for (int i = 0; i < _pairsThisFrameCount; ++i) {
    const KeyPair& p = _pairsThisFrame[size_t(i)];
    if (p.ui != Key::Count || (!p.taken && p.game != Key::Count)) return true;
  }
  return false;
}

bool TouchTracker::TakeKey(Key key) {
  bool pressed = _keysThisFrame[size_t(key)];
  for (int i = 0; i < _pairsThisFrameCount; ++i) {
    KeyPair& p = _pairsThisFrame[size_t(i)];
    if (p.ui == key) {
      p.taken = true;
      pressed = true;
    }
  }
  return pressed;
}

void TouchTracker::BeginFrame() {
  if (_observer) _observer->OnLatch();
  _keysThisFrame = _keysPending;
  _keysPending = {};
  _pairsThisFrame = _pairsPending;
  _pairsThisFrameCount = _pairsPendingCount;
  _pairsPendingCount = 0;
  _frameCount = 0;
  for (auto& f : _fingers) {
    if (!f.used) continue;
    Touch t;
    t.finger = f.id;
    t.position = f.pos;
    if (!f.reportedBegan) {
      // The first frame of a touch always reports Began, even if it already lifted; the
      // Ended follows in the next frame.
      t.phase = FingerPhase::Down;
      t.delta = {0, 0};
      f.reportedBegan = true;
      f.lastFramePos = f.pos;
    } else {
      t.delta = f.pos - f.lastFramePos;
      f.lastFramePos = f.pos;
      if (f.ended) {
        t.phase = f.canceled ? FingerPhase::Cancel : FingerPhase::Up;
        f.used = false;  // reported once, then gone
      } else {
        t.phase = (t.delta.x != 0 || t.delta.y != 0) ? FingerPhase::Move : FingerPhase::Hold;
      }
    }
    _frameTouches[size_t(_frameCount++)] = t;
  }
}

Touch TouchTracker::TouchAt(int index) const {
  if (index < 0 || index >= _frameCount) return Touch{};
  return _frameTouches[size_t(index)];
}

void TouchTracker::Reset() {
  ITouchObserver* observer = _observer;
  if (observer) observer->OnReset();
  *this = TouchTracker{};
  _observer = observer;
}

namespace {
IInput* g_input = nullptr;
bool g_covered = false;
}

void Input::Install(IInput* input) { g_input = input; }
IInput* Input::Get() { return g_input; }
int Input::TouchCount() { return g_input && !g_covered ? g_input->TouchCount() : 0; }
Touch Input::TouchAt(int index) { return g_input && !g_covered ? g_input->TouchAt(index) : Touch{}; }
bool Input::KeyPressed(Key key) { return g_input && !g_covered && g_input->KeyPressed(key); }
void Input::SetCovered(bool covered) { g_covered = covered; }
bool Input::covered() { return g_covered; }

}  // namespace gelmo
