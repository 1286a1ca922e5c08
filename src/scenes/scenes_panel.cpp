/*
 * Moves a panel's content between its place and a point below the screen, following the panel's
 * animator state. Once a frame the state name is compared with the last one seen: a change
 * switches the key hold and the hidden controls, while the slide itself advances on every frame.
 * AddCardPanel builds a panel already wired this way.
 */
#include "scenes/scenes_panel.hpp"

#include <algorithm>

#include "art/art.hpp"
#include "platform/input.hpp"
#include "platform/services.hpp"
#include "platform/time.hpp"
#include "scenes/scenes_common.hpp"

namespace gelmo {

// Far enough below the screen that no part of a full-screen panel shows: a tall screen is more
// than 2600 reference pixels high (9:22 is 2640).
float PanelVisibility::AwayY() {
  int w = Display::width(), h = Display::height();
  float scale = w > 0 && h > 0 ? UiRect::ScaleFor(w, h) : 0;
  float screen = scale > 0 ? float(h) / scale : 0;
  // With no usable display size this is kAwayY; a screen 2640 high gives -2740.
  return std::min(kAwayY, -(screen + 100));
}

void PanelVisibility::OnCreate() {
  _animator = Find<Animator>();
  if (UiRect* r = content.get()) r->position.y = AwayY();
}

void PanelVisibility::OnAfterFrame() {
  UiRect* r = content.get();
  if (!r || !_animator) return;
  bool shown = _animator->StateName() == "Shown";
  if (shown != _wasShown && holdKeysWhenShown)
    if (IInput* input = Input::Get())
      if (TouchTracker* keys = input->tracker())
        shown ? keys->HoldKeysUntilReleased() : keys->StopHoldingKeys();
  if (shown != _wasShown) {
    for (size_t i = 0; i < hides.size() && i < 32; ++i) {
      SceneObject* o = hides[i].get();
      if (!o) continue;
      const uint32_t bit = 1u << i;
      if (shown) {
        // Read before SetShown(false) overwrites it, so a control that was already hidden stays
        // hidden when the panel leaves.
        _hiddenShown = o->shownSelf() ? _hiddenShown | bit : _hiddenShown & ~bit;
        o->SetShown(false);
      } else {
        o->SetShown((_hiddenShown & bit) != 0);
      }
    }
  }
  _wasShown = shown;
  // A long frame counts as 0.1 s at most, so a stall can't skip the whole slide at the default
  // durations.
  float dt = std::min(Time::realFrameTime(), 0.1f);
  if (shown) _t = std::min(1.0f, _t + dt / std::max(showSeconds, 0.01f));
  else _t = std::max(0.0f, _t - dt / std::max(hideSeconds, 0.01f));
  float ease = 1 - (1 - _t) * (1 - _t) * (1 - _t);  // quick start, soft landing
  // Halfway through, _t = 0.5 gives ease 0.875, leaving an eighth of the distance to go.
  r->position.y = AwayY() * (1 - ease);
}

void PanelVisibility::OnDestroyed() {
  // A panel destroyed while up never sees the change to hidden, so the key hold is ended here.
  if (!holdKeysWhenShown || !_wasShown) return;
  if (IInput* input = Input::Get())
    if (TouchTracker* keys = input->tracker()) keys->StopHoldingKeys();
}

Animator* PanelVisibility::AddPanelAnimator(SceneObject* panel) {
  Animator* a = panel->Add<Animator>();
  a->onRealTime = true;
  int hidden = a->AddState("Hidden", SpriteClip{"Hidden", {}, 1, true});
  int shown = a->AddState("Shown", SpriteClip{"Shown", {}, 1, true});
  a->AddTransition(-1, "Show", shown);
  a->AddTransition(-1, "Hide", hidden);
  return a;
}

SceneObject* AddCardPanel(const std::string& name, Transform* canvas, float showSeconds, float hideSeconds,
                          Vector2 cardSize, SceneObject*& card) {
  using namespace scenes;
  constexpr Color kShade{0.05f, 0.04f, 0.09f, 0.55f};
  SceneObject* panel = UiElement(name, canvas, Stretched());
  // Added before PanelVisibility, which looks for the animator once, in OnCreate, and does nothing
  // per frame without it.
  PanelVisibility::AddPanelAnimator(panel);
  SceneObject* content = UiElement(name + "Content", &panel->transform(), Stretched());
  AddImage(content, kNoSprite, kShade);
  card = UiElement(name + "Card", &content->transform(), Anchored({0.5f, 0.5f}, {0, 0}, cardSize));
  AddImage(card, SpriteNamed(kUiPanel))->keepAspect = false;
  auto* v = panel->Add<PanelVisibility>();
  v->content = content->Find<UiRect>();
  v->showSeconds = showSeconds;
  v->hideSeconds = hideSeconds;
  return panel;
}

}  // namespace gelmo
