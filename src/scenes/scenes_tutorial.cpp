// The tutorial in the scenes. The overlay is one stretched element carrying the controller;
// everything the steps show sits under it, so hiding the controller's object at the end hides
// it all. Nothing of the overlay takes touches except the continue button: the finger lies on
// the shot control during the boss step and must not swallow the press it asks for.
#include "scenes/scenes_tutorial.hpp"

#include <string>

#include "art/art.hpp"
#include "audio/audio_controller.hpp"
#include "menu/menu_audio_controller.hpp"
#include "menu/menu_marks.hpp"
#include "platform/physics.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "run/game_controller.hpp"
#include "scenes/menu_screens.hpp"
#include "scenes/scenes_common.hpp"
#include "tutorial/check_tutorial.hpp"
#include "tutorial/finger_motion.hpp"
#include "tutorial/remove_tutorial.hpp"
#include "tutorial/set_points_tutorial.hpp"
#include "tutorial/set_power_up_tutorial.hpp"
#include "tutorial/tutorial_controller.hpp"
#include "tutorial/tutorial_step_trigger.hpp"

namespace gelmo {

using namespace scenes;

namespace {

constexpr Color kInk{0.16f, 0.13f, 0.22f, 1};
constexpr Color kCream{1, 0.97f, 0.9f, 1};
constexpr Color kPanelShade{0.06f, 0.05f, 0.12f, 0.78f};

// Sprites drawn for the screen (one unit per reference pixel) shown in the shaft.
constexpr float kUiToWorld = 0.006f;

UiImage* Picture(SceneObject* o, const char* sprite) {
  UiImage* image = AddImage(o, SpriteNamed(sprite));
  image->takesTouches = false;
  return image;
}

TutorialStep StepFrom(const TutorialStepData& d) {
  TutorialStep s;
  s.stepMessage = d.stepMessage;
  s.isUseFinger = d.isUseFinger;
  s.isAwaitShot = d.isAwaitShot;
  s.isAwaitUp = d.isAwaitUp;
  s.isAwaitJump = d.isAwaitJump;
  s.isAwaitRight = d.isAwaitRight;
  s.isPowerUp = d.isPowerUp;
  s.isPoints = d.isPoints;
  s.isTapToContinue = d.isTapToContinue;
  s.timeoutSecond = d.timeoutSecond;
  s.startFingerPosition = d.startFingerPosition;
  s.stopFingerPosition = d.stopFingerPosition;
  return s;
}

}  // namespace

void BuildTutorialScreen(const SceneData& data, Transform* canvas) {
  SceneObject* root = UiElement("Tutorial", canvas, Stretched());
  auto* controller = root->Add<TutorialController>();
  for (const TutorialStepData& d : data.tutorial.tutorialSteps)
    controller->tutorialSteps.push_back(StepFrom(d));
  Transform* r = &root->transform();

  // The score marker under the score, pointing up at it.
  SceneObject* points =
      UiElement("PointsMarker", r, Anchored({0.5f, 0.5f}, data.tutorial.pointsMarker, {130, 130}));
  Picture(points, kUiFingerUp);
  points->Add<SetPointsTutorial>();

  // The message panel, high enough to leave the gelmo and the shot control in view.
  SceneObject* panel = UiElement("TutorialPanel", r, Anchored({0.5f, 0.5f}, {0, 430}, {1000, 330}));
  AddImage(panel, kNoSprite, kPanelShade)->takesTouches = false;
  SceneObject* text =
      UiElement("TutorialText", &panel->transform(), Anchored({0.5f, 0.5f}, {0, 0}, {960, 300}));
  UiText* label = AddText(text, "", 54, kCream);
  // Room for the longest message up front, so showing a step never allocates.
  for (const TutorialStep& step : controller->tutorialSteps)
    if (step.stepMessage.size() > label->text().size()) label->SetText(step.stepMessage);
  label->SetText("");
  controller->textDescription = label;
  controller->panel = panel;

  // The continue button, just under the panel.
  SceneObject* tap = UiElement("TapToContinue", r, Anchored({0.5f, 0.5f}, {0, 170}, {420, 150}));
  AddImage(tap, SpriteNamed(kUiButton));
  AddButton(tap, [c = Ref<TutorialController>(controller)] {
    if (TutorialController* t = c.get()) t->TapToContinue();
  })->primary = true;  // Enter, Space or the gamepad's A continue too
  SceneObject* tapText =
      UiElement("TapToContinueText", &tap->transform(), Anchored({0.5f, 0.5f}, {0, 4}, {400, 130}));
  AddText(tapText, "CONTINUE", 60, kInk);
  controller->tapToContinueButton = tap;

  // The finger, fingertip at the top, with its two hints beside it.
  SceneObject* finger = UiElement("Finger", r, Anchored({0.5f, 0.5f}, {0, 0}, {120, 160}));
  Picture(finger, kUiFinger);
  auto* motion = finger->Add<FingerMotion>();
  SceneObject* up = UiElement("FingerUp", &finger->transform(), Anchored({0.5f, 0.5f}, {0, 160}, {110, 110}));
  Picture(up, kUiFingerUp);
  SceneObject* right =
      UiElement("FingerRight", &finger->transform(), Anchored({0.5f, 0.5f}, {140, 40}, {110, 110}));
  Picture(right, kUiFingerRight);
  motion->upObject = up;
  motion->rightObject = right;
  controller->finger = finger;
}

void BuildTutorialShaft(const SceneData& data, GameController* game) {
  SceneObject* group = CreateObject("TutorialOnly", &game->_world->transform());
  group->Add<CheckTutorial>();
  Transform* g = &group->transform();

  for (std::size_t i = 0; i < data.tutorial.zones.size(); ++i) {
    const TutorialZoneData& z = data.tutorial.zones[i];
    SceneObject* zone = CreateObject("TutorialZone" + std::to_string(i), g);
    zone->transform().position = {z.position.x, z.position.y, 0};
    BoxSettings box;
    box.size = z.size;
    zone->Add<TriggerBox>(box);
    auto* trigger = zone->Add<TutorialStepTrigger>();
    trigger->indexStep = z.indexStep;
    trigger->isTutorialEnd = z.isTutorialEnd;
  }

  // The tutorial's power-ups are ordinary ones placed by hand: the spawner rests meanwhile.
  SceneObject* powerTemplate = game->_objects.empty() ? nullptr : game->_objects[0];
  for (Vector2 at : data.tutorial.powerUps) {
    if (!powerTemplate) break;
    SceneObject* power = Spawn(powerTemplate, g);
    power->transform().position = {at.x, at.y, 1};
  }

  // The power-up marker beside it, pointing at it.
  SceneObject* marker = SpriteObject("PowerUpMarker", g, SpriteNamed(kUiFingerRight), kDepthPlayer,
                                     {data.tutorial.powerUpMarker.x, data.tutorial.powerUpMarker.y, 1});
  marker->transform().scale = {kUiToWorld, kUiToWorld, 1};
  marker->Add<SetPowerUpTutorial>();
}

SceneObject* AddTutorialResetControl() {
  SceneObject* o = AddSidePanelControl("TutorialResetButton");
  AddImage(o, SpriteNamed(kUiButton))->keepAspect = false;
  SceneObject* label =
      UiElement("TutorialResetText", &o->transform(), Anchored({0.5f, 0.5f}, {0, 3}, {146, 130}));
  UiText* text = AddText(label, "HOW TO\nPLAY", 24, kInk);  // "TUTORIAL" fits the square button
  // Beside the button while the panel is out, for a few seconds after a press.
  SceneObject* note =
      UiElement("TutorialResetNote", &o->transform(), Anchored({1, 0.5f}, {300, 0}, {440, 140}));
  UiImage* noteBack = AddImage(note, SpriteNamed(kUiPanel));
  noteBack->keepAspect = false;
  noteBack->takesTouches = false;  // a tap on the note is no press of the button it belongs to
  AddText(UiElement("TutorialResetNoteText", &note->transform(), Stretched()),
          "The next run starts\nwith the tutorial", 34, kInk);
  auto* shown = o->Add<SidePanelNote>();
  shown->note = note;
  shown->menu = World::Current().FindComponent<MenuAudioController>();
  note->SetShown(false);
  AddButton(o, [t = Ref<UiText>(text), n = Ref<SidePanelNote>(shown)] {
    AudioController::PlayButtonClick();
    // The player sees that it took: the next run starts with the tutorial.
    if (UiText* l = t.get()) l->SetText("TUTORIAL\nON");
    if (SidePanelNote* s = n.get()) s->Show();
  });
  o->Add<RemoveTutorial>();
  return o;
}

}  // namespace gelmo
