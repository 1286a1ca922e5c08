// A run scene reduced to what the gelmo needs: the registry, a camera the gelmo follows, an
// audio controller whose effect players count the jump and landing sounds, and the gelmo
// itself with the animator states its moves trigger.
#pragma once

#include "audio/audio_controller.hpp"
#include "platform/animator.hpp"
#include "player/player_controller.hpp"
#include "run/camera_controller.hpp"
#include "run/run_fixture.hpp"

namespace gelmo::testing {

class PlayerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ClipData c;
    c.name = "test/jump";
    c.samples.assign(4, 0);
    jumpClip = ClipBank::Add(c);
    c.name = "test/landing";
    landingClip = ClipBank::Add(c);

    SceneObject* audioObject = CreateObject("Audio");
    audioObject->SetShown(false);  // filled before it wakes
    audio = audioObject->Add<AudioController>();
    audio->gelmoJump = jumpClip;
    audio->gelmoLanding = {landingClip};
    audio->musicPlayer = audioObject->Add<SoundPlayer>();
    audio->ambientSource = audioObject->Add<SoundPlayer>();
    for (int i = 0; i < 8; ++i) audio->effectsPlayer.push_back(audioObject->Add<SoundPlayer>());
    audioObject->SetShown(true);

    main = CreateObject("Main")->Add<MainController>();
    SceneObject* cam = CreateObject("Main Camera");
    cam->transform().position = {0, 10, -10};
    cam->Add<Camera>();
    camera = cam->Add<CameraController>();
    game = cam->Add<GameController>();
    game->SetEnabled(false);  // no run start: walls and spawner are not under test here
    main->SetGameController(game);

    SceneObject* gelmo = CreateObject("Gelmo");
    gelmo->SetTag("Player");
    gelmo->transform().position = {-2.06f, 0, 2};
    gelmo->transform().scale = {2.5f, -2.5f, 0};
    gelmo->Add<SpriteView>();
    animator = gelmo->Add<Animator>();
    for (const char* s : {"Idle", "Jump", "Right", "Left", "Attack", "ContinueRight", "ContinueLeft"}) {
      int state = animator->AddState(s, {s, {}, 12, true});
      animator->AddTransition(-1, s, state);
    }
    player = gelmo->Add<PlayerController>();
    player->_camera = camera;
    player->_speed = 8;
    main->SetPlayerController(player);
    Frames(1);  // OnStart
  }

  // Sounds heard so far, by clip.
  int Heard(ClipId clip) const { return platform.audio.OneShotCount(clip); }
  float X() const { return player->transform().position.x; }
  // Frames until `done` holds (at most `limit`), each `dt` of real time.
  int FramesUntil(const std::function<bool()>& done, double dt = 1.0 / 60.0, int limit = 2000) {
    int n = 0;
    while (!done() && n < limit) {
      app->Frame(dt);
      ++n;
    }
    return n;
  }
  void Swipe(Vector2 delta) {
    platform.input.Down({270, 480});
    Frames(1);
    platform.input.MoveTo(Vector2{270, 480} + delta);
    Frames(1);
  }
  void Release() {
    Touch t = platform.input.TouchAt(0);
    platform.input.Up(t.position);
    Frames(1);
  }

  ClipId jumpClip = kNoClip, landingClip = kNoClip;
  AudioController* audio = nullptr;
  MainController* main = nullptr;
  CameraController* camera = nullptr;
  GameController* game = nullptr;
  Animator* animator = nullptr;
  PlayerController* player = nullptr;
};

}  // namespace gelmo::testing
