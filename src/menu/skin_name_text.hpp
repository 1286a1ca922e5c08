// The skin screen's caption: the text of the skin the menu's gelmo wears, as the shop writes it.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class AnimationController;
class MenuAudioController;

class SkinNameText : public Component {
 public:
  GELMO_COMPONENT(SkinNameText)
  Ref<AnimationController> gelmo;
  Ref<MenuAudioController> menu;  // holds the skins' texts

  void OnFrame() override;
};

}  // namespace gelmo
