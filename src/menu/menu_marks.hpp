// Marks of what the player has chosen on the menu's screens, each on its own object, which it
// shows or hides every frame from a few integers (nothing is allocated):
// - the shop's outline around the skin being described (the highlight stays on the equipped one);
// - the pre-game screen's outline around the bonus being described;
// - the skin screen's "EQUIPPED" line while the gelmo shown wears the saved skin.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class AnimationController;
class MenuAudioController;
class Pregame;

class DescribedSkinMark : public Component {
 public:
  GELMO_COMPONENT(DescribedSkinMark)
  Ref<MenuAudioController> menu;
  int skinIndex = 0;
  // The object shown and hidden (the outline); not this component's own, so it keeps running.
  Ref<SceneObject> mark;
  void OnFrame() override;
};

class ChosenBonusMark : public Component {
 public:
  GELMO_COMPONENT(ChosenBonusMark)
  Ref<Pregame> pregame;
  int bonus = 0;  // 1 extra life, 2 power, 3 double coins
  Ref<SceneObject> mark;
  void OnFrame() override;
};

class EquippedSkinText : public Component {
 public:
  GELMO_COMPONENT(EquippedSkinText)
  Ref<AnimationController> gelmo;
  Ref<SceneObject> mark;
  void OnFrame() override;
};

}  // namespace gelmo
