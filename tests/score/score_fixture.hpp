// A run scene with the score counter and the pause screen: the counter on the object named
// "ScoreUI" with its label, and the pause panel with its animator (Hidden <-> Shown on the
// "Show" / "Hide" triggers), its three buttons and its two labels.
#pragma once

#include "platform/animator.hpp"
#include "platform/ui.hpp"
#include "run/run_fixture.hpp"
#include "score/pause_controller.hpp"
#include "score/score_ui.hpp"

namespace gelmo::testing {

struct PauseScreen {
  SceneObject* panel = nullptr;
  PauseController* controller = nullptr;
  Animator* animator = nullptr;
  UiButton* closeButton = nullptr;
  UiButton* menuButton = nullptr;
  UiButton* pauseButton = nullptr;
  UiText* scoreText = nullptr;
  UiText* bestScoreText = nullptr;

  // `pauseButton` null gives the panel its own pause button; a second screen may share one.
  static PauseScreen Build(UiButton* sharedPauseButton = nullptr) {
    PauseScreen p;
    p.pauseButton = sharedPauseButton ? sharedPauseButton : CreateObject("PauseButton")->Add<UiButton>();
    p.panel = CreateObject("PausePanel");
    p.animator = p.panel->Add<Animator>();
    int hidden = p.animator->AddState("Hidden", {"Hidden", {}, 12, true});
    int shown = p.animator->AddState("Shown", {"Shown", {}, 12, true});
    p.animator->AddTransition(hidden, "Show", shown);
    p.animator->AddTransition(shown, "Hide", hidden);
    p.closeButton = CreateObject("Close", &p.panel->transform())->Add<UiButton>();
    p.menuButton = CreateObject("Menu", &p.panel->transform())->Add<UiButton>();
    p.scoreText = CreateObject("PauseScore", &p.panel->transform())->Add<UiText>();
    p.bestScoreText = CreateObject("PauseBest", &p.panel->transform())->Add<UiText>();
    p.controller = p.panel->Add<PauseController>();
    p.controller->closeButton = p.closeButton;
    p.controller->menuButton = p.menuButton;
    p.controller->pauseButton = p.pauseButton;
    p.controller->scoreText = p.scoreText;
    p.controller->bestScoreText = p.bestScoreText;
    return p;
  }

  bool PauseButtonShown() const { return pauseButton->owner().shownSelf(); }
  const std::string& PanelState() const { return animator->StateName(); }
};

struct ScoreScene {
  RunScene run;
  ScoreUI* score = nullptr;
  UiText* scoreLabel = nullptr;
  PauseScreen pause;

  static ScoreScene Build() {
    ScoreScene s;
    s.run = RunScene::Build(false);
    SceneObject* o = CreateObject("ScoreUI");
    s.scoreLabel = o->Add<UiText>();
    s.score = o->Add<ScoreUI>();
    s.pause = PauseScreen::Build();
    return s;
  }
};

class ScoreTest : public GameTest {
 protected:
  // Loads the run scene and runs its first frame (every OnStart).
  ScoreScene LoadRun() {
    ScoreScene scene;
    build1 = [&] { scene = ScoreScene::Build(); };
    app->LoadNow(1);
    Frames(1);
    return scene;
  }
  // Kills the live boss; it is gone at the end of the next frame.
  static void KillBoss() {
    if (SceneObject* boss = FindTagged("Boss")) Destroy(boss);
  }
};

}  // namespace gelmo::testing
