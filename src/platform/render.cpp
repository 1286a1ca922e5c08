/*
 * Turns the world into flat lists for drawing. Sprite views and cameras enter the world's lists on
 * attach and leave them on detach, and BuildRenderFrame reads those lists, smooths heights, sorts
 * the sprites and appends the UI. CollectSceneSprites walks objects and templates instead, to find
 * what may be shown later. Smoothing updates state kept in each component, so a frame should be
 * built once per drawn frame: a second build with the same steps would measure no movement.
 */
#include "platform/render.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace gelmo {

void SpriteView::EngineAttach() {
  owner().world().spriteViews().push_back(this);
}
void SpriteView::EngineDetach() {
  auto& v = owner().world().spriteViews();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Camera::EngineAttach() {
  owner().world().cameras().push_back(this);
}
void Camera::EngineDetach() {
  auto& v = owner().world().cameras();
  // Erasing keeps the others in order, which decides the camera Current picks.
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Camera* Camera::Current() {
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  for (Camera* c : w->cameras())
    if (c->IsActive()) return c;
  return nullptr;
}

float SpriteView::Motion::Smooth(float y, int steps, double leftover) {
  // A jump of more than two units in one frame is a placement, not motion.
  constexpr float kTeleport = 2.0f;
  constexpr float kMaxSpeed = 60.0f;
  if (!seen || std::fabs(y - lastY) > kTeleport) {
    velocityY = 0;
  } else if (steps > 0) {
    // Rising from 1.0 to 1.1 in one step gives 0.1 / 0.02 = 5 units a second; with 0.01 s left
    // over the height drawn is 1.15. With no steps the previous speed is kept, so the picture
    // moves on between steps.
    velocityY = std::clamp((y - lastY) / (float(steps) * 0.02f), -kMaxSpeed, kMaxSpeed);
  }
  seen = true;
  // Stores the true height, not the drawn one, so the estimate never feeds into the next speed.
  lastY = y;
  return y + velocityY * float(leftover);
}

void CollectSceneSprites(const World& world, std::vector<SpriteUse>& out) {
  out.clear();
  std::vector<SpriteChoice> choices;
  auto use = [&](const SpriteView& view, SpriteId sprite) {
    if (sprite == kNoSprite) return;
    Matrix m = view.transform().LocalToWorld();
    // Position is left out, so copies of a sprite that differ only in place collapse into one
    // entry.
    out.push_back({sprite, m.m[0], m.m[1], m.m[3], m.m[4]});
  };
  auto visit = [&](const SceneObject& o) {
    if (const SpriteView* v = o.Find<SpriteView>()) use(*v, v->sprite);
    for (const auto& c : o.components()) c->ListSprites(choices);
  };
  world.ForEachObject(visit);
  world.ForEachTemplate(visit);
  for (const SpriteChoice& c : choices)
    if (c.view) use(*c.view, c.sprite);
  auto less = [](const SpriteUse& x, const SpriteUse& y) {
    // Compares the same fields as SpriteUse's equality, so duplicates end up adjacent, as
    // std::unique needs.
    return std::tie(x.sprite, x.a, x.b, x.c, x.d) < std::tie(y.sprite, y.a, y.b, y.c, y.d);
  };
  std::sort(out.begin(), out.end(), less);
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void BuildRenderFrame(World& world, int screenWidth, int screenHeight, RenderFrame& out,
                      const RenderTiming& timing) {
  out.screenWidth = screenWidth;
  out.screenHeight = screenHeight;
  out.sprites.clear();
  out.ui.clear();
  Camera* cam = Camera::Current();
  out.hasCamera = cam != nullptr;
  // Without a camera the fields below keep their values from the previous frame; hasCamera tells
  // whether they apply.
  if (cam) {
    Vector3 p = cam->transform().WorldPosition();
    out.cameraX = p.x;
    out.cameraY = cam->motion.Smooth(p.y, timing.steps, timing.leftover);
    out.halfHeight = cam->halfHeight;
    out.background = cam->background;
  }
  for (SpriteView* r : world.spriteViews()) {
    // A skipped view does not update its Motion; if it reappears more than two units away, Smooth
    // takes that as a placement.
    if (!r->IsActive() || r->sprite == kNoSprite || r->color.a <= 0) continue;
    Matrix m = r->transform().LocalToWorld();
    SpriteDraw d;
    d.sprite = r->sprite;
    d.x = m.m[9];
    d.y = r->motion.Smooth(m.m[10], timing.steps, timing.leftover);
    d.a = m.m[0];
    d.b = m.m[1];
    d.c = m.m[3];
    d.d = m.m[4];
    d.color = r->color;
    d.order = r->drawOrder;
    d.serial = r->owner().serial();
    out.sprites.push_back(d);
  }
  // Depth, then order of creation. (std::sort: a stable sort would allocate every frame.)
  std::sort(out.sprites.begin(), out.sprites.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
    return a.order != b.order ? a.order < b.order : a.serial < b.serial;
  });
  UiSystem::AppendDraws(world, screenWidth, screenHeight, out.ui);
}

void CopyFrameSettings(const RenderFrame& from, RenderFrame& to) {
  to.screenWidth = from.screenWidth;
  to.screenHeight = from.screenHeight;
  to.hasCamera = from.hasCamera;
  to.cameraX = from.cameraX;
  to.cameraY = from.cameraY;
  to.halfHeight = from.halfHeight;
  to.background = from.background;
  to.sceneChanged = from.sceneChanged;
  to.sceneSpritesChanged = from.sceneSpritesChanged;
  // On other frames the old list stays in `to`, so it is new only when one of the flags is set.
  if (from.sceneChanged || from.sceneSpritesChanged) to.sceneSprites = from.sceneSprites;
  to.sceneUi.clear();
  if (from.sceneChanged) to.sceneUi = from.sceneUi;
}

}  // namespace gelmo
