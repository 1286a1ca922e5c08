// Slides a UI panel in while its animator is in the "Shown" state and out again otherwise.
// Panels take "Show" and "Hide" triggers (the pause screen, the run-over popup); everything
// here runs on real time so a panel moves while the game is frozen. The content stays active
// while it is away below the screen, so the game can still find its labels by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/animator.hpp"
#include "platform/object.hpp"
#include "platform/ui.hpp"

namespace gelmo {

class PanelVisibility : public Component {
 public:
  GELMO_COMPONENT(PanelVisibility)
  Ref<UiRect> content;
  float showSeconds = 0.3f;
  float hideSeconds = 0.25f;
  // When the panel comes up, no key presses its buttons until that key has been released; once
  // it is gone (or its scene), keys press as ever.
  bool holdKeysWhenShown = false;
  // Controls of the screen below that would show through the shade (the run's shot button):
  // hidden while the panel is up, then shown again as they were (at most 32).
  std::vector<Ref<SceneObject>> hides;
  static constexpr float kAwayY = -2600;  // reference pixels below its place, at the least
  // Where the panel waits: kAwayY, or lower on a screen taller than that.
  static float AwayY();

  void OnCreate() override;
  void OnAfterFrame() override;
  void OnDestroyed() override;

  // Adds the animator with its two states to a panel object.
  static Animator* AddPanelAnimator(SceneObject* panel);

 private:
  Animator* _animator = nullptr;
  float _t = 0;  // 0 away, 1 in place
  bool _wasShown = false;
  uint32_t _hiddenShown = 0;  // bit i: whether hides[i] was shown before the panel came up
};

// A panel covering the screen (a shade that takes every touch, then a card of `cardSize`
// reference pixels in the middle), sliding in and out on "Show" and "Hide"; `card` receives the
// card, where the panel's labels and buttons go.
SceneObject* AddCardPanel(const std::string& name, Transform* canvas, float showSeconds, float hideSeconds,
                          Vector2 cardSize, SceneObject*& card);

}  // namespace gelmo
