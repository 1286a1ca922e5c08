// The skin screen's carousel: two arrows step the menu's gelmo through the owned skins and
// save the choice. The search always walks upward (after Left, an unowned neighbour below
// leads to the next owned skin above it) and starts from id 0 after every load of the menu.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class SkinsChanger : public Component {
 public:
  GELMO_COMPONENT(SkinsChanger)

  Ref<SceneObject> Gelmo;  // carries the AnimationController whose selectedSkin is drawn

  int Skin() const { return _skin; }
  void SetSkin(int value);
  void Right() { SetSkin(_skin + 1); }
  void Left() { SetSkin(_skin - 1); }
  bool HasMoreThanOneSkin() const;

 private:
  int _skin = 0;
};

}  // namespace gelmo
