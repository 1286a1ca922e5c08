#include <cmath>

#include "art/art.hpp"
#include "platform/physics.hpp"
#include "player/animation_controller.hpp"
#include "player/player_controller.hpp"
#include "run/camera_controller.hpp"
#include "scenes/scenes_common.hpp"
#include "scenes/scenes_run_parts.hpp"

namespace gelmo {

using namespace scenes;

namespace {
std::vector<SpriteId> GelmoFrames(int skin, GelmoFamily family) {
  return Frames([&](int f) { return GelmoSpriteName(skin, family, f); }, kGelmoFrames);
}
}  // namespace

PlayerParts BuildPlayer(const SceneData& data, CameraController* camera) {
  const PlayerData& p = data.player;
  SceneObject* gelmo = CreateObject("Gelmo");
  gelmo->SetShown(false);
  gelmo->SetTag("Player");
  gelmo->transform().position = p.startPosition;
  // The scale's negative y and the (180, 0, 0) turn the player code gives it cancel out.
  gelmo->transform().scale = {p.scale.x, p.scale.y, 0};
  gelmo->transform().angles = {180, 0, 0};
  gelmo->Add<SpriteView>(SpriteNamed(GelmoSpriteName(3, GelmoFamily::Idle, 0)), kDepthPlayer);

  // One set of states for every skin. The leftward states play clips named like their
  // rightward twins, so the selected skin draws them too (the mirroring is the scale's).
  Animator* a = gelmo->Add<Animator>();
  const int skin = 3;
  AddClipState(a, "Idle", "Idle", GelmoFrames(skin, GelmoFamily::Idle), 6, true, "Idle");
  AddClipState(a, "Jump", "Jump", GelmoFrames(skin, GelmoFamily::Jump), 8, true, "Jump");
  AddClipState(a, "Right", "Right", GelmoFrames(skin, GelmoFamily::Cross), 12, true, "Right");
  AddClipState(a, "Left", "Right", GelmoFrames(skin, GelmoFamily::Cross), 12, true, "Left");
  AddClipState(a, "ContinueRight", "ContinueRight", GelmoFrames(skin, GelmoFamily::Cross), 12, true,
               "ContinueRight");
  AddClipState(a, "ContinueLeft", "ContinueRight", GelmoFrames(skin, GelmoFamily::Cross), 12, true,
               "ContinueLeft");
  AddClipState(a, "Attack", "Attack", GelmoFrames(skin, GelmoFamily::Attack), 12, false, "Attack");

  auto* skins = gelmo->Add<AnimationController>();
  for (int s = 0; s < kSkinCount; ++s) {
    skins->movement.animations.push_back({GelmoFrames(s, GelmoFamily::Idle)});
    skins->jump.animations.push_back({GelmoFrames(s, GelmoFamily::Jump)});
    skins->jumpOtherSide.animations.push_back({GelmoFrames(s, GelmoFamily::Cross)});
    skins->attack.animations.push_back({GelmoFrames(s, GelmoFamily::Attack)});
  }

  BoxSettings box;
  box.size = p.box.size;
  box.offset = p.box.offset;
  // The gelmo is placed by its frame update: its touches are judged where the frame draws it,
  // so a fist that reaches a boss for a single frame strikes even when that frame had no step.
  box.afterFrame = true;
  gelmo->Add<TriggerBox>(box);

  PlayerParts parts;
  parts.object = gelmo;
  parts.controller = gelmo->Add<PlayerController>();
  PlayerController* c = parts.controller;
  c->_camera = camera;
  c->_speed = p.speed;
  c->_bodyScale = std::fabs(p.scale.x);
  c->_isRight = p.isRight;
  c->_isUp = p.isUp;
  c->SetOffsetY(p.offsetY);
  // Shown instead of the blinking by players who turned the blinking off.
  SceneObject* outline =
      SpriteObject("GelmoOutline", &gelmo->transform(), SpriteNamed(kGelmoOutlineSprite), kDepthPlayer + 1);
  outline->SetShown(false);
  c->godOutline = outline;
  gelmo->SetShown(true);
  return parts;
}

}  // namespace gelmo
