// Small helpers the scene builders share: finding content by name (a missing sprite or clip
// is a programmer error, caught at the first load), UI elements, sprite objects and animator
// clips made from the art catalogue.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/animator.hpp"
#include "platform/clip_bank.hpp"
#include "platform/object.hpp"
#include "platform/render.hpp"
#include "platform/sprite.hpp"
#include "platform/ui.hpp"

namespace gelmo::scenes {

SpriteId SpriteNamed(const std::string& name);
ClipId ClipNamed(const std::string& name);
std::vector<SpriteId> Frames(const std::function<std::string(int)>& name, int count);

// Draw order of the world, back to front.
enum Depth : int {
  kDepthBackground = -100,
  kDepthFarLayer = -90,
  kDepthNearLayer = -80,
  kDepthWall = -10,
  kDepthHazard = 0,
  kDepthBoss = 5,
  kDepthPlayer = 10,
};

// A child (or root) object carrying a sprite renderer.
SceneObject* SpriteObject(const std::string& name, Transform* parent, SpriteId sprite, int order,
                          Vector3 position = {});

// UI: an element with a rect; optional image, text and button.
SceneObject* UiElement(const std::string& name, Transform* parent, const UiRectSettings& rect);
UiRectSettings Anchored(Vector2 anchor, Vector2 position, Vector2 size);
UiRectSettings Stretched();
UiImage* AddImage(SceneObject* o, SpriteId sprite, Color color = {});
UiText* AddText(SceneObject* o, const std::string& text, float size, Color color = {});
UiButton* AddButton(SceneObject* o, std::function<void()> clickActions);

// The root canvas of a scene's UI: the whole screen.
SceneObject* Canvas(const std::string& name = "Canvas");

// An animator state playing `frames` at `fps`, entered from any state by `trigger` (or by
// nothing when trigger is empty).
int AddClipState(Animator* a, const std::string& state, const std::string& clip, std::vector<SpriteId> frames,
                 float fps, bool loop, const std::string& trigger);

}  // namespace gelmo::scenes
