#pragma once

#include "platform/object.hpp"
#include "platform/sprite.hpp"
#include "platform/ui.hpp"

namespace gelmo {

class AudioController;

// What the music and the sound toggles share: a click switches one of the audio controller's
// volumes between 0 and 0.5, and the button's image shows which. It reads the state when it
// starts and after its own clicks only.
class VolumeStateButton : public Component {
 public:
  SpriteId enableSprite = kNoSprite;   // set in the scene
  SpriteId disableSprite = kNoSprite;  // set in the scene
  UiImage* currentImage = nullptr;     // the button's own image, taken at start

  void OnStart() override;
  void ChangeStatus();
  void SetCurrentMusicStatus();

 protected:
  using Getter = float (AudioController::*)() const;
  using Setter = void (AudioController::*)(float);
  VolumeStateButton(Getter get, Setter set) : _get(get), _set(set) {}

 private:
  Getter _get;
  Setter _set;
};

}  // namespace gelmo
