#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/sprite.hpp"
#include "platform/ui.hpp"

namespace gelmo {

// Toggles vibration and shows the state by a colour on one image and a sprite on its own.
class VibrationStateButton : public Component {
 public:
  GELMO_COMPONENT(VibrationStateButton)
  UiImage* currentImage = nullptr;  // set in the scene
  Color enableColor{1, 1, 1, 1};
  Color disableColor{0, 0, 0, 1};
  SpriteId enableSprite = kNoSprite;   // set in the scene
  SpriteId disableSprite = kNoSprite;  // set in the scene
  UiImage* backImage = nullptr;        // the button's own image, taken at start

  void OnStart() override;
  void ChangeStatus();
  void SetCurrentMusicStatus();
};

}  // namespace gelmo
