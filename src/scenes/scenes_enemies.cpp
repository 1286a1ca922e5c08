// The seventeen spawnable templates, one per enemy type, from the scene data: each carries the
// component that decides its behaviour, its offsets and speed, its trigger area, its picture and
// the animator states its code triggers ("Attack" for the moving spike, "Boom" for the
// splitting projectile).
#include <string>

#include "art/art.hpp"
#include "bosses/boss.hpp"
#include "bosses/boss_hand.hpp"
#include "bosses/boss_owl.hpp"
#include "bosses/boss_pigeon.hpp"
#include "bosses/boss_squirrel.hpp"
#include "hazards/bullet.hpp"
#include "hazards/bullet_sin.hpp"
#include "hazards/bullet_split.hpp"
#include "hazards/power.hpp"
#include "hazards/spike.hpp"
#include "hazards/spike_moving.hpp"
#include "platform/physics.hpp"
#include "scenes/scenes_common.hpp"
#include "scenes/scenes_run_parts.hpp"

namespace gelmo {

using namespace scenes;

namespace {

void AddBox(SceneObject* o, const BoxData& b) {
  BoxSettings s;
  s.size = b.size;
  s.offset = b.offset;
  o->Add<TriggerBox>(s);
}

template <class T>
T* AddSpawnable(SceneObject* t, float speed, float offsetX, float offsetY) {
  T* d = t->Add<T>();
  d->SetSpeed(speed);
  d->SetOffsetX(offsetX);
  d->SetOffsetY(offsetY);
  return d;
}

// A plain falling projectile (also the two pieces a splitting projectile leaves).
SceneObject* BulletCopy(const BulletCopyData& c) {
  SceneObject* t = CreateTemplate(c.name);
  t->SetTag(c.tag);
  t->transform().scale = {c.scale.x, c.scale.y, 1};
  t->Add<SpriteView>(SpriteNamed(kBulletSmallSprite), kDepthHazard);
  AddSpawnable<Bullet>(t, c.speed, 0, 0);
  AddBox(t, c.box);
  return t;
}

bool IsCity(const std::string& name) {
  return name.find("City") != std::string::npos;
}
bool IsPigeon(const std::string& name) {
  return name.find("Pigeon") != std::string::npos;
}

// A boss: the body on the root (its trigger area in the template's scaled units), the picture
// on a child that undoes the template's scale so the art keeps its drawn size.
void BossPicture(SceneObject* t, BossKind kind, Vector2 templateScale) {
  SceneObject* picture = CreateTemplate(t->name() + "Picture");
  picture->transform().SetParent(&t->transform());
  float undo = kind == BossKind::Squirrel ? 1.0f : 1.0f / std::max(templateScale.x, 0.01f);
  picture->transform().scale = {undo, undo, 1};
  picture->Add<SpriteView>(SpriteNamed(BossSpriteName(kind, BossAnim::Idle, 0)), kDepthBoss);
  Animator* a = picture->Add<Animator>();
  auto frames = [&](BossAnim anim) {
    return Frames([&](int f) { return BossSpriteName(kind, anim, f); }, BossFrameCount(kind, anim));
  };
  AddClipState(a, "Idle", "Idle", frames(BossAnim::Idle), 6, true, "Idle");
  AddClipState(a, "Attack", "Attack", frames(BossAnim::Attack), 8, true, "Attack");
}

void BossParts(const SceneData& data, const EnemyTemplateData& e, SceneObject* t);

SceneObject* EnemyTemplate(const SceneData& data, const EnemyTemplateData& e) {
  SceneObject* t = CreateTemplate(e.name);
  t->SetTag(e.tag);
  t->transform().scale = {e.scale.x, e.scale.y, 1};
  switch (e.component) {
    case EnemyComponent::Power: {
      t->Add<SpriteView>(SpriteNamed(PowerSpriteName(0)), kDepthHazard);
      Animator* a = t->Add<Animator>();
      AddClipState(a, "Pulse", "Pulse", Frames(PowerSpriteName, kPowerFrames), 8, true, "");
      AddSpawnable<Power>(t, e.speed, e.offsetX, e.offsetY);
      break;
    }
    case EnemyComponent::Spike:
      t->Add<SpriteView>(SpriteNamed(kSpikeSprite), kDepthHazard);
      AddSpawnable<Spike>(t, e.speed, e.offsetX, e.offsetY);
      break;
    case EnemyComponent::SpikeMoving: {
      bool city = IsCity(e.name);
      auto frames = Frames([&](int f) { return MovingSpikeSpriteName(city, f); }, kMovingSpikeFrames);
      t->Add<SpriteView>(frames[0], kDepthHazard);
      Animator* a = t->Add<Animator>();
      int idle = AddClipState(a, "Idle", "Idle", {frames[0]}, 1, true, "");
      int strike = AddClipState(a, "Attack", "Attack", frames, 12, false, "Attack");
      a->AddExitTransition(strike, idle);
      AddSpawnable<SpikeMoving>(t, e.speed, e.offsetX, e.offsetY);
      break;
    }
    case EnemyComponent::Bullet:
      t->Add<SpriteView>(SpriteNamed(kBulletSprite), kDepthHazard);
      AddSpawnable<Bullet>(t, e.speed, e.offsetX, e.offsetY);
      break;
    case EnemyComponent::BulletSin:
      if (IsPigeon(e.name)) {
        t->Add<SpriteView>(SpriteNamed(PigeonBulletSpriteName(0)), kDepthHazard);
        Animator* a = t->Add<Animator>();
        AddClipState(a, "Fly", "Fly", Frames(PigeonBulletSpriteName, kPigeonBulletFrames), 8, true, "");
      } else {
        t->Add<SpriteView>(SpriteNamed(kBulletSinSprite), kDepthHazard);
      }
      AddSpawnable<BulletSin>(t, e.speed, e.offsetX, e.offsetY);
      break;
    case EnemyComponent::BulletSplit: {
      auto frames = Frames(BulletSplitSpriteName, kBulletSplitFrames);
      t->Add<SpriteView>(frames[0], kDepthHazard);
      Animator* a = t->Add<Animator>();
      AddClipState(a, "Fly", "Fly", {frames[0]}, 1, true, "");
      AddClipState(a, "Boom", "Boom", {frames.begin() + 1, frames.end()}, 8, false, "Boom");
      auto* split = AddSpawnable<BulletSplit>(t, e.speed, e.offsetX, e.offsetY);
      split->BulletTemplate = BulletCopy(*e.bulletTemplate);
      split->BulletTemplateAngle = BulletCopy(*e.bulletTemplateAngle);
      break;
    }
    case EnemyComponent::Boss: BossParts(data, e, t); break;
  }
  AddBox(t, e.box);
  return t;
}

// A boss's component, hit points and picture (and the pigeon's hands), by its row.
void BossParts(const SceneData& data, const EnemyTemplateData& e, SceneObject* t) {
  switch (e.boss->id) {
    case BossId::Owl: {
      Boss* b = AddSpawnable<BossOwl>(t, e.speed, e.offsetX, e.offsetY);
      b->_hp = data.owl.hp;
      b->isDefence = data.owl.isDefence;
      BossPicture(t, BossKind::Owl, e.scale);
      break;
    }
    case BossId::Pigeon: {
      Boss* b = AddSpawnable<BossPigeon>(t, e.speed, e.offsetX, e.offsetY);
      b->_hp = data.pigeon.boss.hp;
      b->isDefence = data.pigeon.boss.isDefence;
      {
        // Its own picture: the shield stays up between attacks, so an attack plays once
        // (about as long as the pause, reach, retract and rest take) and falls back to it.
        SceneObject* picture = CreateTemplate(t->name() + "Picture");
        picture->transform().SetParent(&t->transform());
        const float undo = 1.0f / std::max(e.scale.x, 0.01f);
        picture->transform().scale = {undo, undo, 1};
        picture->Add<SpriteView>(SpriteNamed(BossSpriteName(BossKind::Pigeon, BossAnim::Idle, 0)),
                                 kDepthBoss);
        Animator* a = picture->Add<Animator>();
        auto frames = [](BossAnim anim) {
          return Frames([&](int f) { return BossSpriteName(BossKind::Pigeon, anim, f); },
                        BossFrameCount(BossKind::Pigeon, anim));
        };
        const int attackFrames = BossFrameCount(BossKind::Pigeon, BossAnim::Attack);
        AddClipState(a, "Idle", "Idle", frames(BossAnim::Idle), 6, true, "Idle");
        const int shield =
            AddClipState(a, "Defence", "Defence", frames(BossAnim::Defence), 4, true, "Defence");
        const int attack = AddClipState(a, "Attack", "Attack", frames(BossAnim::Attack),
                                        float(attackFrames) / 1.75f, false, "Attack");
        a->AddExitTransition(attack, shield);
      }
      for (const PigeonHandData* hand : {&data.pigeon.leftHand, &data.pigeon.rightHand}) {
        SceneObject* h = CreateTemplate(hand == &data.pigeon.leftHand ? "leftHand" : "rightHand");
        h->transform().SetParent(&t->transform());
        h->transform().position = {hand->position.x, hand->position.y, 0};
        // Not tagged "Boss": every body with that tag must carry the Boss itself.
        AddBox(h, hand->box);
        if (hand->bossHand) h->Add<BossHand>();
        SceneObject* talon = SpriteObject("Talon", &h->transform(), SpriteNamed(kPigeonHandSprite),
                                          kDepthBoss, {hand->box.offset.x, hand->box.offset.y, 0});
        talon->transform().scale = {0.5f, 0.5f, 1};
      }
      break;
    }
    case BossId::Squirrel: {
      auto* q = AddSpawnable<BossSquirrel>(t, e.speed, e.offsetX, e.offsetY);
      q->_hp = data.squirrel.boss.hp;
      q->isDefence = data.squirrel.boss.isDefence;
      q->up = data.squirrel.up;
      q->right = data.squirrel.right;
      BossPicture(t, BossKind::Squirrel, e.scale);
      // The leap across the shaft plays once and settles back on the idle loop; it lasts
      // about as long as the jump itself (0.67 s at time scale 1).
      Animator* a = t->transform().children().back()->owner().Find<Animator>();
      int leap =
          AddClipState(a, "Jump", "Jump",
                       Frames([](int f) { return BossSpriteName(BossKind::Squirrel, BossAnim::Jump, f); },
                              BossFrameCount(BossKind::Squirrel, BossAnim::Jump)),
                       4.5f, false, "Jump");
      a->AddExitTransition(leap, a->FindState("Idle"));
      break;
    }
  }
}

}  // namespace

std::vector<SceneObject*> BuildEnemyTemplates(const SceneData& data) {
  std::vector<SceneObject*> out;
  for (const EnemyTemplateData& e : data.enemies) out.push_back(EnemyTemplate(data, e));
  return out;
}

}  // namespace gelmo
