// The four warning arrows of the run screen, one per place of the shaft. The squirrel shows
// one for a second before it arrives and before each of its moves.
//
// Showing an arrow schedules a delayed "DisableAll" on game time; the calls are never
// cancelled, so each one hides every arrow when it fires, also an arrow shown after it was
// scheduled. On the pause screen (time scale 0) a shown arrow stays up until the remaining
// delay has run.
//
// The registered controller is a weak handle: one left behind by an earlier run scene counts
// as absent, and the next scene's controller takes its place.
#pragma once

#include <cstdint>

#include "platform/object.hpp"

namespace gelmo {

enum class UiArrowType : int32_t { RightUp = 0, RightDown = 1, LeftUp = 2, LeftDown = 3 };

class UiArrowController : public Component {
 public:
  GELMO_COMPONENT(UiArrowController)

  // --- set in the scene ---------------------------------------------------------------
  Ref<SceneObject> leftUpArrow;
  Ref<SceneObject> rightUpArrow;
  Ref<SceneObject> leftDownArrow;
  Ref<SceneObject> rightDownArrow;

  static inline Ref<UiArrowController> instance;

  void OnStart() override;

  // Shows the arrow of `uiArrowType` (any of the four, despite the name) for `time` seconds
  // of game time through the registered controller; without one it does nothing.
  static void ShowRightUp(UiArrowType uiArrowType, float time);
  // Shows one arrow and schedules DisableAll after `time` seconds of game time. A value
  // outside the four arrow types is refused with a log line naming it; nothing is shown.
  void ShowRightUpArrow(UiArrowType uiArrowType, float time);
  void DisableAll();
};

}  // namespace gelmo
