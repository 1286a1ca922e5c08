// The gelmo's test scene (camera fixed at height 10, the gelmo on the left wall at 6.5) with
// what hazards, pickups and bosses reach for: a body box on the gelmo, every sound they make
// registered as its own clip, the score counter named "ScoreUI", a background per setting, a
// world node, and hits landing at once (no leftover hit timeout from the start).
#pragma once

#include <cmath>
#include <string>

#include "platform/physics.hpp"
#include "player/player_fixture.hpp"
#include "score/score_ui.hpp"

namespace gelmo::testing {

class HazardTest : public PlayerTest {
 protected:
  static constexpr float kCameraY = 10;
  static constexpr float kStep = Time::kStepTime;

  void SetUp() override {
    PlayerTest::SetUp();
    audio->gelmoDamage = Clip("damage");
    audio->gelmoBonus = Clip("bonus");
    audio->gelmoHit = Clip("hit");
    audio->exploit = Clip("exploit");
    audio->pigeonTent = Clip("pigeon_tent");
    audio->birdVoices = {Clip("bird_a"), Clip("bird_b")};
    audio->pigeonWings = Clip("pigeon_wings");
    audio->pigeonSinIdle = Clip("pigeon_sin_idle");
    audio->pigeonDeath = Clip("pigeon_death");
    audio->squirrelDeath = Clip("squirrel_death");
    audio->owlDeath = Clip("owl_death");
    audio->gameLoop = Clip("game_loop");
    audio->bossFight = Clip("boss_fight");

    gelmoBox = player->owner().Add<TriggerBox>();
    SceneObject* scoreObject = CreateObject("ScoreUI");
    score = scoreObject->Add<ScoreUI>();
    SceneObject* bg = CreateObject("Background");
    bg->SetTag("Background");
    background = bg->Add<SpriteView>();
    game->_backgrounds = {101, 102, 103};
    world = CreateObject("World");
    Frames(1);  // the score counter starts
    player->lastTimeHit = -100;
  }

  ClipId Clip(const std::string& name) {
    ClipData c;
    c.name = "test/" + name;
    c.samples.assign(4, 0);
    return ClipBank::Add(c);
  }

  // Frames of one physics step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      app->Frame(kStep);
      ASSERT_EQ(app->physicsStepsLastFrame(), 1);
    }
  }

  // An object with a unit box at a world position, under the world node.
  SceneObject* BoxAt(const std::string& name, Vector3 at, const std::string& tag = "Enemy") {
    SceneObject* o = CreateObject(name, &world->transform());
    o->SetTag(tag);
    o->transform().position = at;
    o->Add<TriggerBox>();
    return o;
  }
  template <class T>
  T* SpawnAt(const std::string& name, Vector3 at, const std::string& tag = "Enemy") {
    return BoxAt(name, at, tag)->template Add<T>();
  }
  Vector3 Gelmo() const { return player->transform().WorldPosition(); }
  // A spot on the right wall, well clear of the gelmo's box.
  static Vector3 FarSpot() { return {2.06f, kCameraY - 3.5f, 1}; }

  TriggerBox* gelmoBox = nullptr;
  ScoreUI* score = nullptr;
  SpriteView* background = nullptr;
  SceneObject* world = nullptr;
};

}  // namespace gelmo::testing
