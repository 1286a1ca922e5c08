/*
 * Runs a state machine over sprite clips. AddState and the transition calls build it, and Fire
 * stores trigger ids in a small fixed array. Advance consumes those triggers, moves the state's
 * clock, follows an exit transition once a non-looping clip has ended, and has ApplySprite write
 * the resulting frame. An animator is in its world's list between EngineAttach and EngineDetach.
 */
#include "platform/animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render.hpp"
#include "platform/world.hpp"

namespace gelmo {

namespace {
// ClipName and StateName return references, so their answer without a state must be a string that
// outlives the call.
const std::string kEmpty;
}

// The copy stays in the same state but starts it from time 0, with no triggers set.
Animator::Animator(const Animator& o)
    : Component(o),
      speed(o.speed),
      onRealTime(o.onRealTime),
      _states(o._states),
      _transitions(o._transitions),
      _current(o._current) {}

int Animator::NameId(std::string_view name) {
  // FNV-1a, folded to a non-zero int (0 marks exit-time transitions).
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= uint8_t(c);
    h *= 16777619u;
  }
  int v = int(h & 0x7fffffff);
  return v == 0 ? 1 : v;
}

int Animator::AddState(std::string name, SpriteClip clip, float stateSpeed) {
  _states.push_back({std::move(name), std::move(clip), stateSpeed});
  if (_current < 0) _current = 0;
  return int(_states.size()) - 1;
}

void Animator::AddTransition(int fromState, std::string_view trigger, int toState) {
  _transitions.push_back({fromState, NameId(trigger), toState});
}

void Animator::AddExitTransition(int fromState, int toState) {
  _transitions.push_back({fromState, 0, toState});
}

int Animator::FindState(std::string_view name) const {
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return int(i);
  return -1;
}

void Animator::Fire(int id) {
  if (IsTriggerSet(id)) return;
  // With eight different triggers already waiting, a further one is dropped.
  if (_triggerCount < kMaxTriggers) _triggers[_triggerCount++] = id;
}

void Animator::ClearTrigger(int id) {
  for (int i = 0; i < _triggerCount; ++i) {
    if (_triggers[i] == id) {
      // The last entry fills the hole: clearing 5 from {5, 7, 9} leaves {9, 7}. The order carries
      // no meaning, since Advance goes by the order of _transitions.
      _triggers[i] = _triggers[--_triggerCount];
      return;
    }
  }
}

bool Animator::IsTriggerSet(int id) const {
  for (int i = 0; i < _triggerCount; ++i)
    if (_triggers[i] == id) return true;
  return false;
}

float Animator::StateProgress() const {
  if (_current < 0) return 0;
  float len = _states[size_t(_current)].clip.length();
  return len > 0 ? _time / len : 0;
}

const std::string& Animator::ClipName() const {
  return _current < 0 ? kEmpty : _states[size_t(_current)].clip.name;
}

const std::string& Animator::StateName() const {
  return _current < 0 ? kEmpty : _states[size_t(_current)].name;
}

void Animator::Play(int state) {
  // An index out of range is ignored, so the -1 of a failed FindState leaves the current state
  // playing.
  if (state < 0 || state >= int(_states.size())) return;
  _current = state;
  _time = 0;
  ApplySprite();
}

void Animator::Advance(float dt) {
  if (_current < 0) return;
  // Triggers first: the first transition (in the order added) whose trigger is set and
  // which leaves the current state (or any state) wins and consumes its trigger.
  for (int round = 0; round < kMaxTriggers && _triggerCount > 0; ++round) {
    // Each round consumes at most one trigger and then scans again from the new state, so triggers
    // set together can lead through several states in one call.
    bool moved = false;
    for (const Transition& t : _transitions) {
      if (t.trigger == 0 || (t.from != -1 && t.from != _current) || !IsTriggerSet(t.trigger)) continue;
      ClearTrigger(t.trigger);
      if (t.to != _current) {
        _current = t.to;
        _time = 0;
      }
      moved = true;
      break;
    }
    if (!moved) break;
  }
  // Looked up after the triggers, so dt counts towards the state just entered, at that state's
  // speed.
  const State& s = _states[size_t(_current)];
  _time += dt * speed * s.speed;
  // Six frames at 12 per second end at 0.5 s. Time beyond the end is not carried into the next
  // state. A clip of zero length reports progress 0 and so takes no exit.
  if (!s.clip.loop && StateProgress() >= 1.0f) {
    for (const Transition& t : _transitions) {
      if (t.trigger == 0 && t.from == _current) {
        _current = t.to;
        _time = 0;
        break;
      }
    }
  }
  ApplySprite();
}

void Animator::ListSprites(std::vector<SpriteChoice>& out) const {
  const SpriteView* view = Find<SpriteView>();
  if (!view) return;
  for (const State& s : _states)
    for (SpriteId f : s.clip.frames) out.push_back({view, f});
}

void Animator::ApplySprite() {
  if (_current < 0) return;
  const State& s = _states[size_t(_current)];
  if (s.clip.frames.empty()) return;
  auto* r = Find<SpriteView>();
  if (!r) return;
  float len = s.clip.length();
  size_t n = s.clip.frames.size();
  size_t index;
  if (s.clip.loop) {
    float t = len > 0 ? std::fmod(_time, len) : 0;
    // With six frames at 12 per second, time 0.6 wraps to 0.1 and picks frame 1.
    index = size_t(t * s.clip.framesPerSecond);
  } else {
    index = size_t(_time * s.clip.framesPerSecond);
  }
  // The clamp holds a finished clip on its last frame while no exit transition leads away.
  r->sprite = s.clip.frames[std::min(index, n - 1)];
}

void Animator::EngineAttach() {
  owner().world().animators().push_back(this);
}
void Animator::EngineDetach() {
  auto& v = owner().world().animators();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

}  // namespace gelmo
