/*
 * Drives the tutorial by changing the global time scale. ShowStep applies a step's visuals and
 * slows or stops time; a gate, a tap, the timeout or the tutorial's end puts back
 * currentTimeScale. That value is shared by the class, so it must be saved before a step changes
 * the scale. The static gates reach the live controller through Instance and refuse moves that the
 * current step does not await.
 */
#include "tutorial/tutorial_controller.hpp"

#include <string>

#include "platform/assert.hpp"
#include "platform/log.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "stage/main_controller.hpp"
#include "tutorial/finger_motion.hpp"
#include "tutorial/tutorial_data.hpp"

namespace gelmo {

namespace {

// The pause screen and the end of a run both hold the pause factor at 0.
constexpr float kHaltedPause = 0.0001f;

// With no main controller the run counts as not halted, so gates and timeouts go ahead.
bool RunHalted() {
  MainController* main = MainController::instance.get();
  return main && main->pause < kHaltedPause;
}

void Show(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* s = o.get()) s->SetShown(shown);
}

}  // namespace

void TutorialController::OnStart() {
  Show(panel, false);
  Show(finger, false);
  Instance = this;
  if (TutorialData::IsCompleteTutorial()) {
    Show(tapToContinueButton, false);
    isActive = false;
    return;
  }
  // Saved before ShowStep sets the scale to 0; in the other order, resolving the step would
  // restore 0.
  currentTimeScale = Time::scale();
  ShowStep(0, 0);
  isActive = true;
}

// A controller that another has already replaced leaves isActive alone, so it cannot switch off
// its successor's tutorial.
void TutorialController::OnDestroyed() {
  // Leaving the run leaves no tutorial behind: the menu and whatever comes before the next
  // controller starts see none. The next run's controller decides afresh.
  if (Instance.get() == this || !Instance) isActive = false;
}

const TutorialStep* TutorialController::CurrentStep() const {
  if (currentIndex < 0 || std::size_t(currentIndex) >= tutorialSteps.size()) return nullptr;
  return &tutorialSteps[std::size_t(currentIndex)];
}

void TutorialController::ShowStep(int index, float timeScale) {
  GELMO_ASSERT(index >= 0 && std::size_t(index) < tutorialSteps.size(), "tutorial step index out of range");
  const TutorialStep& step = tutorialSteps[std::size_t(index)];
  currentIndex = index;
  Show(panel, !step.stepMessage.empty());
  if (UiText* t = textDescription.get()) t->SetText(step.stepMessage);
  Show(finger, step.isUseFinger);
  if (SceneObject* f = finger.get()) {
    if (auto* motion = f->Find<FingerMotion>()) {
      motion->position1 = step.startFingerPosition;
      motion->position2 = step.stopFingerPosition;
      motion->IsEnable = true;
      Show(motion->UpObject(), step.isAwaitUp);
      Show(motion->RightObject(), step.isAwaitRight);
    }
  }
  Show(pointsPosition, step.isPoints);
  Show(powerUpPosition, step.isPowerUp);
  Time::SetScale(timeScale);
  // A timeout below 1 starts no routine, and the step then waits for a move or a tap.
  if (step.timeoutSecond >= 1) StartRoutine(UnFreeze(float(step.timeoutSecond)));
  Show(tapToContinueButton, step.isTapToContinue);
}

// Waits on real time, since game time may stand still while the step is shown.
Routine TutorialController::UnFreeze(float timeout) {
  co_yield WaitRealSeconds(timeout);
  // Restoring the time scale under the pause screen would be undone when it closes (it puts
  // back the 0 it saved), and the step would stay frozen with its timeout spent.
  while (RunHalted()) co_yield WaitEndOfFrame();
  Time::SetScale(currentTimeScale);
}

void TutorialController::ShowBossStep() {
  if (TutorialData::IsCompleteBossTutorial()) return;
  TutorialController* c = Instance.get();
  if (!c) {
    Log::Line("tutorial: the owl arrived with no tutorial in the scene; no boss step");
    return;
  }
  currentTimeScale = Time::scale();
  // The object may be hidden since TutorialEnd, so it is shown again before the step.
  c->owner().SetShown(true);
  isActive = true;
  c->ShowStep(int(kBossStep), kBossStepTimeScale);
}

// The member pointer selects which flag of the current step must be set. Passing changes neither
// isActive nor currentIndex, so the same move keeps passing until the index changes.
bool TutorialController::Gate(bool TutorialStep::*flag) {
  TutorialController* c = Instance.get();
  if (!c || !isActive) return true;
  if (RunHalted()) return false;
  const TutorialStep* step = c->CurrentStep();
  if (!step || !(step->*flag)) return false;
  Time::SetScale(currentTimeScale);
  return true;
}

bool TutorialController::UnPauseJump() {
  return Gate(&TutorialStep::isAwaitJump);
}
bool TutorialController::UnPauseRight() {
  return Gate(&TutorialStep::isAwaitRight);
}
bool TutorialController::UnPauseUp() {
  return Gate(&TutorialStep::isAwaitUp);
}

// Unlike Gate, a pass here also ends the tutorial: it hides the object, clears isActive and
// records the boss step as complete. With a saved scale of 1, the shot takes time from 0.01 back
// to 1.
bool TutorialController::UnPauseShot() {
  TutorialController* c = Instance.get();
  if (!c || !isActive) return true;
  if (RunHalted()) return false;
  const TutorialStep* step = c->CurrentStep();
  if (!step || !step->isAwaitShot) return false;
  c->owner().SetShown(false);
  isActive = false;
  Time::SetScale(currentTimeScale);
  TutorialData::SetIsCompleteBossTutorial(true);
  return true;
}

void TutorialController::UnPause() {
  // While inactive, the saved scale may belong to an earlier run, so it is not applied.
  if (isActive) Time::SetScale(currentTimeScale);
}

void TutorialController::TutorialEnd() {
  owner().SetShown(false);
  isActive = false;
  Time::SetScale(currentTimeScale);
  TutorialData::SetIsCompleteTutorial(true);
}

void TutorialController::TapToContinue() {
  const TutorialStep* step = CurrentStep();
  if (step && step->isTapToContinue) UnPause();
}

}  // namespace gelmo
