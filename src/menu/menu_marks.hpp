// Marks of what the player has chosen on the menu's screens, each on its own object, which it
// shows or hides every frame from a few integers (nothing is allocated):
// - the shop's outline around the skin being described (the highlight stays on the equipped one);
// - the pre-game screen's outline around the bonus being described;
// - the skin screen's "EQUIPPED" line while the gelmo shown wears the saved skin;
// - a note beside a side panel control, for a few seconds after its press while the panel is out.
#pragma once

#include <string>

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

class SidePanelNote : public Component {
 public:
  GELMO_COMPONENT(SidePanelNote)
  Ref<SceneObject> note;
  Ref<MenuAudioController> menu;  // the note goes with the panel
  static constexpr float kSeconds = 3;
  void Show() { _left = kSeconds; }
  void OnFrame() override;

 private:
  float _left = 0;
};

// A caption over video offers: its own text while a video is ready, "No video right now" while
// none is (the offers are greyed then). With `onlyWhileNone` it is empty while one is ready.
class VideoReadyCaption : public Component {
 public:
  GELMO_COMPONENT(VideoReadyCaption)
  std::string readyText;
  static constexpr const char* kNoVideo = "No video right now";
  void OnStart() override;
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
