#include "platform/input.hpp"

namespace gelmo {

TouchTracker::Finger* TouchTracker::FindFinger(int64_t id) {
  for (auto& f : _fingers)
    if (f.used && f.id == id && !f.ended) return &f;
  return nullptr;
}

void TouchTracker::Down(int64_t finger, Vector2 pos) {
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
  if (Finger* f = FindFinger(finger)) f->pos = pos;
}

void TouchTracker::Up(int64_t finger, Vector2 pos) {
  if (Finger* f = FindFinger(finger)) {
    f->pos = pos;
    f->down = false;
    f->ended = true;
  }
}

void TouchTracker::Cancel(int64_t finger) {
  if (Finger* f = FindFinger(finger)) {
    f->down = false;
    f->ended = true;
    f->canceled = true;
  }
}

void TouchTracker::PressKey(Key key) { _keysPending[size_t(key)] = true; }

void TouchTracker::BeginFrame() {
  _keysThisFrame = _keysPending;
  _keysPending = {};
  _frameCount = 0;
  for (auto& f : _fingers) {
    if (!f.used) continue;
    Touch t;
    t.fingerId = f.id;
    t.position = f.pos;
    if (!f.reportedBegan) {
      // The first frame of a touch always reports Began, even if it already lifted; the
      // Ended follows in the next frame.
      t.phase = TouchPhase::Began;
      t.deltaPosition = {0, 0};
      f.reportedBegan = true;
      f.lastFramePos = f.pos;
    } else {
      t.deltaPosition = f.pos - f.lastFramePos;
      f.lastFramePos = f.pos;
      if (f.ended) {
        t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        f.used = false;  // reported once, then gone
      } else {
        t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
      }
    }
    _frameTouches[size_t(_frameCount++)] = t;
  }
}

Touch TouchTracker::GetTouch(int index) const {
  if (index < 0 || index >= _frameCount) return Touch{};
  return _frameTouches[size_t(index)];
}

void TouchTracker::Reset() { *this = TouchTracker{}; }

namespace {
IInput* g_input = nullptr;
}

void Input::Install(IInput* input) { g_input = input; }
IInput* Input::Get() { return g_input; }
int Input::touchCount() { return g_input ? g_input->TouchCount() : 0; }
Touch Input::GetTouch(int index) { return g_input ? g_input->GetTouch(index) : Touch{}; }
bool Input::GetKeyDown(Key key) { return g_input && g_input->GetKeyDown(key); }

}  // namespace gelmo
