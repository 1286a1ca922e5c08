// A small tutorial on the headless app: a registry, the two markers, the controller with its
// panel, finger (with its two hints) and continue button, and six steps — 0 awaits Right, 1
// Jump, 2 Up (with the score marker), 3 offers the continue button (with the power-up
// marker), 4 ends by a 3-second timeout, 5 is the boss step awaiting a shot.
#pragma once

#include <string>

#include "platform/physics.hpp"
#include "platform/ui.hpp"
#include "run/run_fixture.hpp"
#include "tutorial/finger_motion.hpp"
#include "tutorial/set_points_tutorial.hpp"
#include "tutorial/set_power_up_tutorial.hpp"
#include "tutorial/tutorial_controller.hpp"
#include "tutorial/tutorial_data.hpp"
#include "tutorial/tutorial_step_trigger.hpp"

namespace gelmo::testing {

inline std::vector<TutorialStep> FixtureSteps() {
  std::vector<TutorialStep> steps(6);
  steps[0].stepMessage = "right";
  steps[0].isAwaitRight = true;
  steps[0].isUseFinger = true;
  steps[0].startFingerPosition = {-100, 0};
  steps[0].stopFingerPosition = {100, 0};
  steps[1].stepMessage = "hop";
  steps[1].isAwaitJump = true;
  steps[2].stepMessage = "up";
  steps[2].isAwaitUp = true;
  steps[2].isUseFinger = true;
  steps[2].isPoints = true;
  steps[3].stepMessage = "power";
  steps[3].isTapToContinue = true;
  steps[3].isPowerUp = true;
  steps[4].timeoutSecond = 3;  // no message: the panel hides
  steps[5].stepMessage = "boss";
  steps[5].isAwaitShot = true;
  return steps;
}

struct TutorialScene {
  MainController* main = nullptr;
  TutorialController* controller = nullptr;
  SceneObject *panel = nullptr, *finger = nullptr, *up = nullptr, *right = nullptr, *tap = nullptr;
  SceneObject *points = nullptr, *power = nullptr;
  UiText* text = nullptr;
  FingerMotion* motion = nullptr;

  // `main` is the run's registry when the scene has one already.
  static TutorialScene Build(MainController* main = nullptr) {
    TutorialScene s;
    s.main = main ? main : CreateObject("Main")->Add<MainController>();
    s.points = CreateObject("PointsMarker");
    s.points->Add<SetPointsTutorial>();
    s.power = CreateObject("PowerUpMarker");
    s.power->Add<SetPowerUpTutorial>();
    SceneObject* root = CreateObject("Tutorial");
    s.controller = root->Add<TutorialController>();
    s.controller->tutorialSteps = FixtureSteps();
    s.panel = CreateObject("Panel", &root->transform());
    s.text = s.panel->Add<UiText>();
    s.finger = CreateObject("Finger", &root->transform());
    s.motion = s.finger->Add<FingerMotion>();
    s.up = CreateObject("Up", &s.finger->transform());
    s.right = CreateObject("Right", &s.finger->transform());
    s.motion->upObject = s.up;
    s.motion->rightObject = s.right;
    s.tap = CreateObject("Tap", &root->transform());
    s.tap->Add<UiButton>();
    s.controller->panel = s.panel;
    s.controller->textDescription = s.text;
    s.controller->finger = s.finger;
    s.controller->tapToContinueButton = s.tap;
    return s;
  }
};

class TutorialTest : public GameTest {
 protected:
  // Loads the scene at time scale `scale` (the scale a run begins with).
  void Load(float scale = 0.75f) {
    build1 = [this] { t = TutorialScene::Build(); };
    Time::SetScale(scale);
    app->LoadNow(1);
    Frames(1);
  }
  void SaveFlags(bool tutorial, bool boss) {
    store.SetInt("completeTutorial", tutorial ? 1 : 0);
    store.SetInt("completeBossTutorial", boss ? 1 : 0);
  }
  TutorialScene t;
};

}  // namespace gelmo::testing
