// The guided first run. Each step shows a message (and optionally the finger, the markers and
// the continue button) and freezes the game until the player makes the awaited move, taps to
// continue, or the step's timeout passes on real time. Trigger zones in the shaft show the
// later steps; the end zone completes the tutorial. The boss step (index 5) comes when the owl
// arrives while the boss tutorial is incomplete: the game runs at a hundredth of its speed
// until the first shot.
//
// The moves ask the gates before they start. With no controller registered, or no tutorial
// active, every gate is open. While a tutorial is active only the awaited move passes, and
// passing restores the time scale saved when the tutorial (or the boss step) began.
//
// Class-wide state (isActive, currentTimeScale, the markers, Instance) keeps its value across
// scene loads; the registered controller is a weak handle, so one left behind by an earlier
// run scene counts as absent.
//
// Three guards keep a step from freezing the game for good: a move or shot asked for while the
// run is paused (the pause screen, the run-over popup) is refused, so the tap that opens or
// closes the pause screen cannot start a move that the restored time scale 0 then holds
// forever; a timeout that runs out while the run is paused waits for the run to resume; and a
// zone reached while no tutorial is active shows nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/object.hpp"
#include "platform/routine.hpp"
#include "tutorial/tutorial_step.hpp"

namespace gelmo {

class UiText;

class TutorialController : public Component {
 public:
  GELMO_COMPONENT(TutorialController)

  // --- set in the scene ---------------------------------------------------------------
  std::vector<TutorialStep> tutorialSteps;  // index 5 is the boss step
  Ref<SceneObject> panel;
  Ref<UiText> textDescription;
  Ref<SceneObject> finger;  // carries a FingerMotion
  Ref<SceneObject> tapToContinueButton;

  // Registered by SetPowerUpTutorial and SetPointsTutorial when they are created.
  static inline Ref<SceneObject> powerUpPosition;
  static inline Ref<SceneObject> pointsPosition;
  static inline Ref<TutorialController> Instance;

  int currentIndex = 0;  // the step shown last
  static inline bool isActive = false;
  static inline float currentTimeScale = 0;  // restored when a step is resolved

  static constexpr std::size_t kBossStep = 5;
  static constexpr float kBossStepTimeScale = 0.01f;

  static bool IsActive() { return isActive; }

  void OnStart() override;
  void OnDestroyed() override;

  // Shows step `index` and sets the time scale to `timeScale`.
  void ShowStep(int index, float timeScale = 0);
  // The owl's arrival: the boss step at a hundredth of the speed, unless already done.
  static void ShowBossStep();
  // Gates asked at the start of the moves and the shot: true lets the action proceed.
  static bool UnPauseJump();
  static bool UnPauseRight();
  static bool UnPauseUp();
  static bool UnPauseShot();
  // Restores the saved time scale while a tutorial is active.
  static void UnPause();
  void TutorialEnd();
  // The continue button: resolves the current step when it has isTapToContinue.
  void TapToContinue();
  void NextStep() { ++currentIndex; }

  // The step shown last, or null when the index is outside the list.
  const TutorialStep* CurrentStep() const;

 private:
  Routine UnFreeze(float timeout);
  static bool Gate(bool TutorialStep::*flag);
};

}  // namespace gelmo
