// The squirrel boss. It lives on the walls like the gelmo, in one of four places (the upper or
// lower position of either wall), and every 4.3 s or so it jumps across the shaft or moves
// along its wall to the other height. An arrow on the run screen shows where it is going a
// second before it goes. Touching it hurts the gelmo and throws it to the other wall.
//
// Its place is kept as offsets from the main camera and rewritten every physics step, so the
// routines only ever move `_offsetX` and `_offsetY`. The rhythm runs on real time (it goes on
// while the game is frozen); the movements run on frame time times the pause factor (they
// stand still meanwhile).
//
// `up` and `right` name the target of the current move from the moment it starts: the spawner
// reads `right` to keep hazards off the wall the squirrel is on or jumping to.
#pragma once

#include "bosses/boss.hpp"
#include "bosses/ui_arrow_controller.hpp"
#include "platform/animator.hpp"
#include "platform/routine.hpp"

namespace gelmo {

class BossSquirrel : public Boss {
 public:
  GELMO_COMPONENT(BossSquirrel)

  // Horizontal scale: 2 after a move to the right wall, -2 after a move to the left wall. The
  // pictures face left, so a squirrel placed on the left wall at its appearance looks the
  // wrong way until its first jump across.
  float directionX = 2;
  bool up = true;     // in (or moving to) the upper position
  bool right = true;  // on (or jumping to) the right wall
  std::optional<WallPlace> WallPosition() const override { return WallPlace{right, up}; }

  // The animator trigger of the jump across.
  static inline const int Jump = Animator::NameId("Jump");

  void OnCreate() override;
  void OnStart() override;
  void OnStep() override;
  // Touching the squirrel hurts the gelmo and throws it to the other wall.
  void OnContactBegin(TriggerBox& other) override;

  // The appearance: an arrow to the first place (away from the gelmo), two seconds at the
  // template's own offsets, then the place and the endless Controller.
  Routine SquirrelInitialization();
  // The endless cycle: draw a move, show its arrow, wind up for 1 s, move, rest 3.3 s.
  Routine Controller();
  // The moves. Each sets its flags at once and then steps every frame until it is there.
  Routine Right();
  Routine Left();
  Routine Up();
  Routine Down();

  // The four places, as offsets from the camera.
  static constexpr float kRightX = 2;
  static constexpr float kLeftX = -2;
  static constexpr float kUpperY = -1.76f;
  static constexpr float kLowerY = -3.5f;

  // The arrow of a place.
  static UiArrowType ArrowOf(bool right, bool up);

 private:
  float MoveStep(float speed) const;
  // A new move along an axis replaces the one still under way on that axis.
  void StartMove(Routine& slot, Routine move);

  Ref<Animator> _animator;  // on the child picture; found at OnCreate
  Routine _moveX;           // the jump across under way, if any
  Routine _moveY;           // the move along the wall under way, if any
};

}  // namespace gelmo
