#include "scenes/scenes_boss_bar.hpp"

#include "bosses/boss_health_bar.hpp"
#include "scenes/scenes_common.hpp"

namespace gelmo::scenes {

void AddBossHealthBar(Transform* canvas) {
  constexpr Color kFrame{0.16f, 0.13f, 0.22f, 0.85f};
  constexpr Color kLeft{0.93f, 0.27f, 0.33f, 1};
  // Under the hovering boss (its feet are about 400 reference pixels from the top); 360 wide,
  // well inside the 790 reference pixels between the gelmo's inner edges on its two walls.
  constexpr Vector2 kSize{360, 34};
  constexpr float kBorder = 6;
  SceneObject* holder = UiElement("BossHealth", canvas, Anchored({0.5f, 1}, {0, -440}, kSize));
  SceneObject* bar = UiElement("BossHealthBar", &holder->transform(), Stretched());
  AddImage(bar, kNoSprite, kFrame)->takesTouches = false;
  UiRectSettings fillRect = Anchored({0, 0.5f}, {kBorder, 0}, {kSize.x - 2 * kBorder, kSize.y - 2 * kBorder});
  fillRect.pivot = {0, 0.5f};
  SceneObject* fill = UiElement("BossHealthLeft", &bar->transform(), fillRect);
  AddImage(fill, kNoSprite, kLeft)->takesTouches = false;
  bar->SetShown(false);
  auto* health = holder->Add<BossHealthBar>();
  health->bar = bar;
  health->fill = fill->Find<UiRect>();
  health->fullWidth = kSize.x - 2 * kBorder;
}

}  // namespace gelmo::scenes
