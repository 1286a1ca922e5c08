// The arrow type comes from the squirrel's own tables, so a value outside the four is a fault
// in the caller; it is refused with a log line rather than stopping the game in the middle of
// a boss fight.
#include "bosses/ui_arrow_controller.hpp"

#include <string>

#include "platform/log.hpp"

namespace gelmo {

void UiArrowController::OnStart() {
  if (instance) {
    // A second controller in the same scene takes no part; its object stays.
    SetEnabled(false);
    return;
  }
  instance = this;
}

void UiArrowController::ShowRightUp(UiArrowType uiArrowType, float time) {
  if (UiArrowController* c = instance.get()) c->ShowRightUpArrow(uiArrowType, time);
}

void UiArrowController::ShowRightUpArrow(UiArrowType uiArrowType, float time) {
  Ref<SceneObject>* arrow = nullptr;
  switch (uiArrowType) {
    case UiArrowType::RightUp: arrow = &rightUpArrow; break;
    case UiArrowType::RightDown: arrow = &rightDownArrow; break;
    case UiArrowType::LeftUp: arrow = &leftUpArrow; break;
    case UiArrowType::LeftDown: arrow = &leftDownArrow; break;
  }
  if (!arrow) {
    Log::Line("ShowRightUpArrow: argument out of range: uiArrowType = " +
              std::to_string(static_cast<int32_t>(uiArrowType)));
    return;
  }
  if (SceneObject* o = arrow->get()) o->SetShown(true);
  CallLater("DisableAll", &UiArrowController::DisableAll, time);
}

void UiArrowController::DisableAll() {
  for (Ref<SceneObject>* arrow : {&rightDownArrow, &rightUpArrow, &leftDownArrow, &leftUpArrow})
    if (SceneObject* o = arrow->get()) o->SetShown(false);
}

}  // namespace gelmo
