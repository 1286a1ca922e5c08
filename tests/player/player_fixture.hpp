// A run scene reduced to what the gelmo needs: the registry, a camera the gelmo follows, an
// audio controller whose effect players count the jump and landing sounds, and the gelmo
// itself with the animator states its moves trigger.
#pragma once

#include "audio/audio_controller.hpp"
#include "player/player_controller.hpp"
#include "platform/animator.hpp"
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
    jumpClip = AudioClips::Add(c);
    c.name = "test/landing";
    landingClip = AudioClips::Add(c);

    SceneObject* audioObject = CreateObject("Audio");
    audioObject->SetActive(false);  // filled before it wakes
    audio = audioObject->AddComponent<AudioController>();
    audio->gelmoJump = jumpClip;
    audio->gelmoLanding = {landingClip};
    audio->musicPlayer = audioObject->AddComponent<AudioSource>();
    audio->ambientSource = audioObject->AddComponent<AudioSource>();
    for (int i = 0; i < 8; ++i) audio->effectsPlayer.push_back(audioObject->AddComponent<AudioSource>());
    audioObject->SetActive(true);

    main = CreateObject("Main")->AddComponent<MainController>();
    SceneObject* cam = CreateObject("Main Camera");
    cam->transform().localPosition = {0, 10, -10};
    cam->AddComponent<Camera>();
    camera = cam->AddComponent<CameraController>();
    game = cam->AddComponent<GameController>();
    game->enabled = false;  // no run start: walls and spawner are not under test here
    main->SetGameController(game);

    SceneObject* gelmo = CreateObject("Gelmo");
    gelmo->SetTag("Player");
    gelmo->transform().localPosition = {-2.06f, 0, 2};
    gelmo->transform().localScale = {2.5f, -2.5f, 0};
    gelmo->AddComponent<SpriteRenderer>();
    animator = gelmo->AddComponent<Animator>();
    for (const char* s : {"Idle", "Jump", "Right", "Left", "Attack", "ContinueRight", "ContinueLeft"}) {
      int state = animator->AddState(s, {s, {}, 12, true});
      animator->AddTransition(-1, s, state);
    }
    player = gelmo->AddComponent<PlayerController>();
    player->_camera = camera;
    player->_speed = 8;
    main->SetPlayerController(player);
    Frames(1);  // Start
  }

  // Sounds heard so far, by clip.
  int Heard(AudioClipId clip) const { return platform.audio.OneShotCount(clip); }
  float X() const { return player->transform().localPosition.x; }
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
    Touch t = platform.input.GetTouch(0);
    platform.input.Up(t.position);
    Frames(1);
  }

  AudioClipId jumpClip = kNoClip, landingClip = kNoClip;
  AudioController* audio = nullptr;
  MainController* main = nullptr;
  CameraController* camera = nullptr;
  GameController* game = nullptr;
  Animator* animator = nullptr;
  PlayerController* player = nullptr;
};

}  // namespace gelmo::testing
