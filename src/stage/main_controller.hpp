// The run scene's registry: every component of a run reaches the player, the camera fit, the
// camera shake, the audio controller and the world controller through `instance`, and reads
// the pause factor here. `instance` is a weak handle, so a controller left behind by an earlier
// scene counts as absent; each load of the run scene registers its fresh controller.
#pragma once

#include "platform/object.hpp"

namespace gelmo {

class PlayerController;
class CameraController;
class ShakeController;
class AudioController;
class GameController;

class MainController : public Component {
 public:
  GELMO_COMPONENT(MainController)

  static inline Ref<MainController> instance;

  // 1 while the run plays, 0 while it is paused or over; every per-step motion of the run
  // multiplies its displacement by it.
  float pause = 1;

  void OnCreate() override;

  // The five services (null once their object is gone). The property names shadow the class
  // names inside this class, hence the qualified types.
  gelmo::PlayerController* PlayerController() const { return _playerController.get(); }
  gelmo::CameraController* CameraController() const { return _cameraController.get(); }
  gelmo::ShakeController* ShakeController() const { return _shakeController.get(); }
  gelmo::AudioController* AudioController() const { return _audioController.get(); }
  gelmo::GameController* GameController() const { return _gameController.get(); }

  // Set by the scene builder.
  void SetPlayerController(Ref<gelmo::PlayerController> p) { _playerController = p; }
  void SetCameraController(Ref<gelmo::CameraController> c) { _cameraController = c; }
  void SetShakeController(Ref<gelmo::ShakeController> s) { _shakeController = s; }
  void SetAudioController(Ref<gelmo::AudioController> a) { _audioController = a; }
  void SetGameController(Ref<gelmo::GameController> g) { _gameController = g; }

 private:
  Ref<gelmo::PlayerController> _playerController;
  Ref<gelmo::CameraController> _cameraController;
  Ref<gelmo::ShakeController> _shakeController;
  Ref<gelmo::AudioController> _audioController;
  Ref<gelmo::GameController> _gameController;
};

}  // namespace gelmo
