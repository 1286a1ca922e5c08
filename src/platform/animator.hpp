// A small sprite animator: states that each play a clip (a list of sprite frames), and
// transitions fired by named triggers (or the integer id computed from the name) or by the
// end of a non-looping clip. The engine advances every animator once per frame after the
// updates and timed routines, before OnAfterFrame, and writes the clip's current frame to the
// SpriteView on the same object.
//
// Triggers behave as a latch: a trigger stays set until a transition consumes it, and a
// trigger for which the current state has no transition waits for one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.hpp"
#include "platform/sprite.hpp"

namespace gelmo {

struct SpriteClip {
  std::string name;
  std::vector<SpriteId> frames;
  float framesPerSecond = 12;
  bool loop = true;
  float length() const {
    return frames.empty() || framesPerSecond <= 0 ? 0 : float(frames.size()) / framesPerSecond;
  }
};

class Animator : public Component {
 public:
  GELMO_COMPONENT(Animator)
  Animator() = default;
  Animator(const Animator& o);

  static int NameId(std::string_view name);

  // Returns the new state's index. The first state added is the default state.
  int AddState(std::string name, SpriteClip clip, float speed = 1.0f);
  // fromState -1: from any state. An any-state transition never re-enters the state it
  // leads to (the trigger is consumed and the state goes on).
  void AddTransition(int fromState, std::string_view trigger, int toState);
  // When the non-looping clip of `fromState` has played once, go to `toState`.
  void AddExitTransition(int fromState, int toState);
  int FindState(std::string_view name) const;

  void Fire(std::string_view name) { Fire(NameId(name)); }
  void Fire(int id);
  void ClearTrigger(int id);
  bool IsTriggerSet(int id) const;

  // 0 at the state's start, 1 after one pass, growing further while it loops.
  float StateProgress() const;
  // Name of the clip playing on the base layer ("" with no states).
  const std::string& ClipName() const;
  const std::string& StateName() const;
  int currentState() const { return _current; }
  // Every frame of every clip, on this object's sprite view.
  void ListSprites(std::vector<SpriteChoice>& out) const override;
  float speed = 1.0f;
  // Advance on real time instead of game time (menus that animate while the game is frozen).
  bool onRealTime = false;

  // Engine: consumes triggers, advances by dt, updates the sprite.
  void Advance(float dt);
  void Play(int state);

 protected:
  void EngineAttach() override;
  void EngineDetach() override;

 private:
  struct State {
    std::string name;
    SpriteClip clip;
    float speed = 1;
  };
  struct Transition {
    int from;
    int trigger;  // 0: exit-time transition
    int to;
  };
  void ApplySprite();
  std::vector<State> _states;
  std::vector<Transition> _transitions;
  static constexpr int kMaxTriggers = 8;
  int _triggers[kMaxTriggers] = {};
  int _triggerCount = 0;
  int _current = -1;
  float _time = 0;  // seconds in the current state
};

}  // namespace gelmo
