#pragma once

#include "platform/object.hpp"
#include "platform/sprite.hpp"
#include "platform/ui.hpp"

namespace gelmo {

// Toggles the music between volume 0 and 0.5 and shows the state by its image. It reads the
// state when it starts and after its own clicks only.
class MusicStateButton : public Component {
 public:
  GELMO_COMPONENT(MusicStateButton)
  SpriteId enableSprite = kNoSprite;   // set in the scene
  SpriteId disableSprite = kNoSprite;  // set in the scene
  UiImage* currentImage = nullptr;     // the button's own image, taken at start

  void Start() override;
  void ChangeStatus();
  void SetCurrentMusicStatus();
};

}  // namespace gelmo
