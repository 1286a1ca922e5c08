#include "app/bot_tutorial.hpp"

#include "platform/time.hpp"
#include "tutorial/tutorial_controller.hpp"

namespace gelmo {

namespace {
// A step waits with the game frozen (0) or, for the boss step, slowed to a hundredth.
constexpr float kWaitingScale = TutorialController::kBossStepTimeScale * 2;
}  // namespace

TutorialAsk ReadTutorialAsk() {
  TutorialController* c = TutorialController::Instance.get();
  if (!c || !TutorialController::IsActive() || Time::scale() >= kWaitingScale) return TutorialAsk::None;
  const TutorialStep* step = c->CurrentStep();
  if (!step) return TutorialAsk::None;
  if (step->IsAwaitShot()) return TutorialAsk::Shot;
  if (step->IsAwaitRight()) return TutorialAsk::SwipeRight;
  if (step->IsAwaitJump()) return TutorialAsk::Tap;
  if (step->IsAwaitUp()) return TutorialAsk::SwipeUp;
  if (step->IsTapToContinue()) return TutorialAsk::Continue;
  return TutorialAsk::Wait;
}

}  // namespace gelmo
