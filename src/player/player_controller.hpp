// The gelmo: all of its state, its touch and key input, and its moves.
//
// The moves are routines, and the rules they are started and stopped by are the engine's
// routine contract (see platform/routine.hpp): Jump, Up and Down are started from their
// fields and put a fresh object of themselves there whenever they end; Left and Right are
// rebuilt by every request; a stopped move never runs its ending steps, so the flags it set
// stay as they are. Every move changes only the gelmo's local x or `offsetY`; PositionUpdate
// ties its height to the camera every frame.
#pragma once

#include <algorithm>
#include <optional>

#include "bosses/boss.hpp"
#include "platform/animator.hpp"
#include "platform/object.hpp"
#include "platform/render.hpp"
#include "platform/routine.hpp"

namespace gelmo {

class CameraController;

class PlayerController : public Component {
 public:
  GELMO_COMPONENT(PlayerController)

  // One frame's finger movement, in pixels, beyond which a touch is a swipe.
  static constexpr float kSwipeThreshold = 20;
  // A crossing moves at this many times `_speed`, on real time.
  static constexpr float kCrossingFactor = 1.5f;
  // Shifting up or down, world units per second of game time.
  static constexpr float kShiftSpeed = 5.0f;

  // --- set in the scene ---------------------------------------------------------------
  Ref<CameraController> _camera;  // whose object's world height the gelmo follows
  float _speed = 4.0f;            // base horizontal speed, world units per second
  float _bodyScale = 2.5f;        // the size of the object's scale; ContinueAfterShoot rewrites it
  Ref<SceneObject> popup;         // the run-over popup; its animator takes "Show" / "Hide"
  Ref<SceneObject> godOutline;    // shown instead of the blinking when blinking is turned off

  // --- state --------------------------------------------------------------------------
  int attackPower = 1;
  float touchTimer = 0;
  bool _isRight = false;
  bool _isUp = false;
  bool _inShoot = false;
  bool _inShootSquirrel = false;
  bool _isGod = false;
  bool _block = false;
  float _offsetFist = 0;
  float cooldown = 0;
  float leftPosition = -2.06f;
  float rightPosition = 2.06f;
  float targetPositionX = 0;
  float timeoutHit = 0.5f;
  float lastTimeHit = 0;

  Routine JumpCoroutine;
  Routine RightCoroutine;
  Routine LeftCoroutine;
  Routine UpCoroutine;
  Routine DownCoroutine;
  Routine LeftAttackCoroutine;
  Routine RightAttackCoroutine;

  // Animator ids of "Attack" and "ContinueRight", computed when the class is first used.
  static inline const int Attack = Animator::NameId("Attack");
  static inline const int ContinueRight = Animator::NameId("ContinueRight");

  int AdditionPower() const { return _additionPower; }
  void SetAdditionPower(int v) { _additionPower = std::clamp(v, 0, 4); }
  float offsetY() const { return _offsetY; }
  void SetOffsetY(float v) { _offsetY = std::clamp(v, 0.0f, 2.0f); }
  bool inCircle() const { return _inCircle; }
  void SetInCircle(bool v) { _inCircle = v; }

  // --- engine hooks -------------------------------------------------------------------
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnContactBegin(TriggerBox& other) override;
  void OnContactEnd(TriggerBox& other) override;

  void PositionUpdate();
  // Stops every move held in the five move fields except `routine` and rebuilds them.
  void StopAllCoroutinesExcept(const Routine& routine = Routine());
  // Entry point for scene events: the walls' positions of the narrower gelmo.
  void CheckPosition(int changeSkin);

  // --- moves ----------------------------------------------------------------------------
  Routine Jump();
  Routine Right();
  Routine Left();
  Routine Up();
  Routine Down();
  Routine LeftAttack();
  Routine RightAttack();
  // A fresh, unstarted routine of `move`: how a move arms itself again as it ends. A routine's
  // body runs only once it is started, so this is no recursion; going through the pointer
  // says so to compilers that read a move naming itself as one.
  Routine Again(Routine (PlayerController::*move)()) { return (this->*move)(); }

  // --- the shot ---------------------------------------------------------------------------
  // Requested by the shot control: the gelmo rises, slides to the middle, punches up five
  // units and returns to its wall under two seconds of invulnerability; 4 s of cooldown.
  void Shoot();
  Routine ShootCoroutine();
  Routine SetCooldown();
  Routine ContinueAfterShoot();

  // --- hits, the end of a run and the continue -------------------------------------------
  // Reports a hit. Whether it costs a point, ends the run or does nothing is decided here.
  void Death(bool isSquirrelAttack = false);
  Routine God();
  Routine GodEffect();
  void HidePopUp();
  void ShowContinue();
  void GoToMenu();
  void ShowMoney();

  // Step lengths of the moves for this frame.
  float JumpStep() const;
  float SidewaysStep() const;
  float VerticalStep() const;
  // One frame of a shift (Up, Down and the shot's rise): the time it spends before its wait,
  // and after the wait the step of `offsetY` in `direction`; false once the time is used up.
  float SpendShiftTime(float timeLeft) const;
  bool ShiftStep(float timeLeft, float direction);

  Animator* animator() const { return _animator; }
  SpriteView* spriteRenderer() const { return _spriteRenderer; }

 private:
  float PauseFactor() const;
  float X() const { return transform().position.x; }
  void SetX(float x) { transform().position.x = x; }
  void Trigger(const char* name);
  void ShowGodOutline(bool shown);
  // Where the squirrel is while one is alive (the only boss on the walls), else nothing.
  std::optional<Boss::WallPlace> AliveSquirrel() const;

  Animator* _animator = nullptr;
  SpriteView* _spriteRenderer = nullptr;
  int _additionPower = 0;
  float _offsetY = 0;
  bool _inCircle = false;
  bool _struckThisAttack = false;  // the current shot or dash has landed its strike
};

}  // namespace gelmo
