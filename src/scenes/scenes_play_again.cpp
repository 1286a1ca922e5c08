/*
 * Builds a sprite button with a text child beside the given card, under the card's parent.
 */
#include "scenes/scenes_play_again.hpp"

#include "art/art.hpp"
#include "audio/audio_controller.hpp"
#include "scenes/scenes_common.hpp"

namespace gelmo::scenes {

void AddPlayAgainButton(SceneObject* card, const std::string& name, std::function<void()> onClick) {
  constexpr Color kInk{0.16f, 0.13f, 0.22f, 1};
  constexpr float kCardHalfHeight = 480;  // the panels' cards are 960 reference pixels high
  constexpr Vector2 kSize{520, 150};
  Transform* shade = card->transform().parent();
  // Centre at -480 - 40 - 75 = -595, which leaves a 40 pixel gap below the card's edge.
  SceneObject* o =
      UiElement(name, shade, Anchored({0.5f, 0.5f}, {0, -kCardHalfHeight - 40 - kSize.y / 2}, kSize));
  AddImage(o, SpriteNamed(kUiButton));
  // onClick must hold a callable: calling an empty std::function throws.
  AddButton(o, [onClick = std::move(onClick)] {
    AudioController::PlayButtonClick();
    onClick();
  });
  SceneObject* label = UiElement(name + "Text", &o->transform(), Anchored({0.5f, 0.5f}, {0, 4}, {500, 130}));
  AddText(label, "PLAY AGAIN", 56, kInk);
}

}  // namespace gelmo::scenes
