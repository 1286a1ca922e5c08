// The run screen over the shaft: the score and the life indicator at the top, the pause
// button, the shot control, the squirrel's warning arrows, the pause screen and the run-over
// popup.
#include <string>

#include "art/art.hpp"
#include "audio/audio_controller.hpp"
#include "bosses/ui_arrow_controller.hpp"
#include "hazards/debug_ui.hpp"
#include "player/player_controller.hpp"
#include "run/replay_hooks.hpp"
#include "scenes/scenes_ads.hpp"
#include "scenes/scenes_boss_bar.hpp"
#include "scenes/scenes_common.hpp"
#include "scenes/scenes_panel.hpp"
#include "scenes/scenes_play_again.hpp"
#include "scenes/scenes_run_parts.hpp"
#include "scenes/scenes_tutorial.hpp"
#include "score/extra_lives_text.hpp"
#include "score/pause_controller.hpp"
#include "score/play_again.hpp"
#include "score/score_ui.hpp"

namespace gelmo {

using namespace scenes;

namespace {

constexpr Color kInk{0.16f, 0.13f, 0.22f, 1};
constexpr Color kCream{1, 0.97f, 0.9f, 1};
constexpr Color kGold{0.99f, 0.84f, 0.35f, 1};

SceneObject* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   const std::string& text, float fontSize, Color color) {
  SceneObject* o = UiElement(name, parent, Anchored(anchor, pos, size));
  AddText(o, text, fontSize, color);
  return o;
}

UiButton* TextButton(const std::string& name, Transform* parent, Vector2 pos, const std::string& text,
                     std::function<void()> clickActions) {
  SceneObject* o = UiElement(name, parent, Anchored({0.5f, 0.5f}, pos, {420, 150}));
  AddImage(o, SpriteNamed(kUiButton));
  UiButton* b = AddButton(o, std::move(clickActions));
  Label(name + "Text", &o->transform(), {0.5f, 0.5f}, {0, 4}, {400, 130}, text, 64, kInk);
  return b;
}

// A panel covering the screen: a shade, then a card; the content starts hidden.
SceneObject* Panel(const std::string& name, Transform* canvas, const PanelAnimationData& timing,
                   SceneObject*& card) {
  return AddCardPanel(name, canvas, timing.showSeconds, timing.hideSeconds, {800, 960}, card);
}

}  // namespace

void BuildRunScreen(const SceneData& data, PlayerParts& player) {
  SceneObject* canvas = Canvas("RunCanvas");
  Transform* c = &canvas->transform();
  UiSystem::SetSpacePresses(false);  // in a run Space only ever shoots
  PlayerController* gelmo = player.controller;

  // The score counter shows itself on its own label, low in the middle of the shaft: between
  // the gelmo's two heights and above the shot control, where no boss ever waits (they hover
  // at the top or cling to the walls), so the number never hides a boss's face.
  SceneObject* score =
      Label(std::string(ScoreUI::kObjectName), c, {0.5f, 0.5f}, {0, -480}, {300, 130}, "0", 96, kCream);
  score->Add<ScoreUI>()->score = data.score.score;

  // The life indicator: one mark per level, and at the top level the full-power badge alone.
  SceneObject* lives = UiElement("Lives", c, Anchored({0, 1}, {200, -110}, {320, 80}));
  auto* debugUi = lives->Add<DebugUI>();
  int marks = std::max(data.score.hpCount, 1);
  for (int i = 0; i < marks - 1; ++i) {
    SceneObject* mark = UiElement("Life" + std::to_string(i), &lives->transform(),
                                  Anchored({0, 0.5f}, {40.0f + 80.0f * float(i), 0}, {72, 64}));
    AddImage(mark, SpriteNamed(kUiHeart))->takesTouches = false;
    debugUi->HPs.push_back(mark);
  }
  SceneObject* badge = UiElement("LifeFull", &lives->transform(), Anchored({0.5f, 0.5f}, {0, 0}, {320, 80}));
  AddImage(badge, SpriteNamed(LifeSpriteName(kLifeLevels - 1)))->takesTouches = false;
  debugUi->HPs.push_back(badge);

  AddBossHealthBar(c);
  // Extra lives bought before the run, under the life row while any is held.
  SceneObject* extra = UiElement("ExtraLives", c, Anchored({0, 1}, {200, -195}, {320, 80}));
  auto* extraText = extra->Add<ExtraLivesText>();
  SceneObject* extraIcon =
      UiElement("ExtraLifeIcon", &extra->transform(), Anchored({0, 0.5f}, {40, 0}, {72, 64}));
  AddImage(extraIcon, SpriteNamed(kUiHeart), kGold)->takesTouches = false;
  extraText->label =
      AddText(UiElement("ExtraLivesText", &extra->transform(), Anchored({0, 0.5f}, {150, 0}, {140, 80})), "",
              56, kGold);

  // The shot control, low in the middle: clear of the gelmo on either wall.
  SceneObject* shot = UiElement("ShotButton", c, Anchored({0.5f, 0}, {0, 100}, {170, 170}));
  AddImage(shot, SpriteNamed(kUiShot));
  AddButton(shot, [gelmo = Ref<PlayerController>(gelmo)] {
    if (PlayerController* p = gelmo.get()) p->Shoot();
  })->hotkey = Key::K;  // Space, K and the gamepad's X

  // The squirrel's warning arrows, hidden until it shows one; under the panels, and clear of
  // touches so that they never swallow a tap meant for the shaft.
  SceneObject* arrows = UiElement("Arrows", c, Stretched());
  auto* arrowController = arrows->Add<UiArrowController>();
  auto arrow = [&](const char* name, Vector2 at, UiArrowType type) {
    SceneObject* o = UiElement(name, &arrows->transform(), Anchored({0.5f, 0.5f}, at, {160, 160}));
    AddImage(o, SpriteNamed(ArrowSpriteName(int(type))))->takesTouches = false;
    o->SetShown(false);
    return Ref<SceneObject>(o);
  };
  arrowController->leftUpArrow = arrow("LeftUpArrow", data.arrows.leftUpArrow, UiArrowType::LeftUp);
  arrowController->rightUpArrow = arrow("RightUpArrow", data.arrows.rightUpArrow, UiArrowType::RightUp);
  arrowController->leftDownArrow = arrow("LeftDownArrow", data.arrows.leftDownArrow, UiArrowType::LeftDown);
  arrowController->rightDownArrow =
      arrow("RightDownArrow", data.arrows.rightDownArrow, UiArrowType::RightDown);

  BuildTutorialScreen(data, c);

  // Pause: its button, and the screen it opens.
  SceneObject* pauseButton = UiElement("PauseButton", c, Anchored({1, 1}, {-110, -110}, {150, 150}));
  AddImage(pauseButton, SpriteNamed(kUiPause));
  UiButton* pauseClick = AddButton(pauseButton, nullptr);
  pauseClick->hotkey = Key::P;  // P and the gamepad's Start
  SceneObject* pauseCard = nullptr;
  SceneObject* pausePanel = Panel("PausePanel", c, data.pause.panel, pauseCard);
  pausePanel->Find<PanelVisibility>()->hides = {Ref<SceneObject>(shot)};  // not through the shade
  Transform* pc = &pauseCard->transform();
  Label("PauseTitle", pc, {0.5f, 1}, {0, -130}, {700, 140}, "PAUSE", 96, kInk);
  SceneObject* pauseScore = Label("PauseScore", pc, {0.5f, 0.5f}, {0, 170}, {700, 110}, "", 64, kInk);
  SceneObject* pauseBest = Label("PauseBest", pc, {0.5f, 0.5f}, {0, 20}, {700, 160}, "", 52, kInk);
  auto* pause = pausePanel->Add<PauseController>();
  pause->pauseButton = pauseClick;
  pause->closeButton = TextButton("CloseButton", pc, {0, -170}, "RESUME", nullptr);
  pause->closeButton.get()->primary = true;
  pause->menuButton = TextButton("MenuButton", pc, {0, -340}, "MENU", nullptr);
  AddPlayAgainButton(pauseCard, "PausePlayAgainButton", [] { PlayAgain::FromPause(); });
  pause->scoreText = pauseScore->Find<UiText>();
  pause->bestScoreText = pauseBest->Find<UiText>();

  // The run-over popup, with the labels the end of a run fills.
  SceneObject* popupCard = nullptr;
  SceneObject* popup = Panel("Popup", c, data.player.popup, popupCard);
  // It comes up in the middle of play: a key still held (or hammered) for the game presses
  // nothing on it until that key has been let go once.
  popup->Find<PanelVisibility>()->holdKeysWhenShown = true;
  popup->Find<PanelVisibility>()->hides = {Ref<SceneObject>(shot), Ref<SceneObject>(pauseButton)};
  Transform* uc = &popupCard->transform();
  Label("PopupTitle", uc, {0.5f, 1}, {0, -130}, {700, 140}, "RUN OVER", 88, kInk);
  Label("Score", uc, {0.5f, 0.5f}, {0, 190}, {700, 110}, "", 68, kInk);
  Label("BestScore", uc, {0.5f, 0.5f}, {0, 40}, {700, 160}, "", 52, kInk);
  SceneObject* coinIcon = UiElement("PopupCoin", uc, Anchored({0.5f, 0.5f}, {-110, -110}, {90, 90}));
  AddImage(coinIcon, SpriteNamed(kUiCoin));
  Label("Coins", uc, {0.5f, 0.5f}, {60, -110}, {300, 100}, "", 64, kGold);
  TextButton("PopupMenuButton", uc, {0, -300}, "MENU", [gelmo = Ref<PlayerController>(gelmo)] {
    if (PlayerController* p = gelmo.get()) p->GoToMenu();
  })->primary = true;  // Enter goes back to the menu
  AddPlayAgainButton(popupCard, "PopupPlayAgainButton", [] { PlayAgain::FromRunOver(); });
  // How the run ended: its last seconds again, over the popup, which then is as it was.
  SceneObject* replay = UiElement("PopupReplayButton", uc, Anchored({0.5f, 0.5f}, {0, -425}, {320, 100}));
  AddImage(replay, SpriteNamed(kUiButton));
  AddButton(replay, [] {
    AudioController::PlayButtonClick();
    ReplayHooks::WatchDeath();
  });
  Label("PopupReplayButtonText", &replay->transform(), {0.5f, 0.5f}, {0, 3}, {300, 90}, "REPLAY", 46, kInk);
  AddPopupOffers(popupCard->transform().parent());
  gelmo->popup = popup;
}

}  // namespace gelmo
