/*
 * Turns names from the art and sound into ids, and wraps the platform's components in one-line
 * calls that the scene builders chain. Most UI goes the same way: a rect from Anchored or
 * Stretched, an element made from it by UiElement, then an image, text or button added to that
 * element. The helpers keep no state of their own.
 */
#include "scenes/scenes_common.hpp"

#include <string>

#include "platform/assert.hpp"

namespace gelmo::scenes {

// The name is printed first because the assert's message is fixed and cannot tell which sprite is
// missing.
SpriteId SpriteNamed(const std::string& name) {
  SpriteId id = Sprites::Find(name);
  if (id == kNoSprite) {
    std::fprintf(stderr, "scenes: no sprite named %s\n", name.c_str());
    GELMO_ASSERT(false, "a scene uses a sprite the art does not draw");
  }
  return id;
}

ClipId ClipNamed(const std::string& name) {
  ClipId id = ClipBank::Find(name);
  if (id == kNoClip) {
    std::fprintf(stderr, "scenes: no clip named %s\n", name.c_str());
    GELMO_ASSERT(false, "a scene uses a clip the sound does not make");
  }
  return id;
}

std::vector<SpriteId> Frames(const std::function<std::string(int)>& name, int count) {
  std::vector<SpriteId> out;
  for (int i = 0; i < count; ++i) out.push_back(SpriteNamed(name(i)));
  return out;
}

// A part of a template has to be a template itself, so the parent decides how the object is
// created.
SceneObject* SpriteObject(const std::string& name, Transform* parent, SpriteId sprite, int order,
                          Vector3 position) {
  SceneObject* o = parent && parent->owner().isTemplate() ? CreateTemplate(name) : CreateObject(name);
  if (parent) o->transform().SetParent(parent);
  o->transform().position = position;
  o->Add<SpriteView>(sprite, order);
  return o;
}

SceneObject* UiElement(const std::string& name, Transform* parent, const UiRectSettings& rect) {
  SceneObject* o = CreateObject(name, parent);
  o->Add<UiRect>(rect);
  return o;
}

// Both anchors share one point, so `size` is the element's whole size and `position` places its
// centre: anchor {0.5, 1} with y -440 puts the centre 440 below the parent's top edge.
UiRectSettings Anchored(Vector2 anchor, Vector2 position, Vector2 size) {
  UiRectSettings s;
  s.anchorMin = s.anchorMax = anchor;
  s.pivot = {0.5f, 0.5f};
  s.position = position;
  s.size = size;
  return s;
}

UiRectSettings Stretched() {
  UiRectSettings s;
  s.anchorMin = {0, 0};
  s.anchorMax = {1, 1};
  s.size = {0, 0};
  return s;
}

UiImage* AddImage(SceneObject* o, SpriteId sprite, Color color) {
  return o->Add<UiImage>(sprite, color);
}

UiText* AddText(SceneObject* o, const std::string& text, float size, Color color) {
  return o->Add<UiText>(text, size, color);
}

// An empty `clickActions` adds no listener, so a caller can pass {} and call OnClick once the
// component its click needs exists.
UiButton* AddButton(SceneObject* o, std::function<void()> clickActions) {
  auto* b = o->Add<UiButton>();
  if (clickActions) b->OnClick(std::move(clickActions));
  return b;
}

SceneObject* Canvas(const std::string& name) {
  return UiElement(name, nullptr, Stretched());
}

// The -1 stands for any source state. The returned index is what AddExitTransition takes, so keep
// it when a one-shot clip must fall back to another state.
int AddClipState(Animator* a, const std::string& state, const std::string& clip, std::vector<SpriteId> frames,
                 float fps, bool loop, const std::string& trigger) {
  SpriteClip c;
  c.name = clip;
  c.frames = std::move(frames);
  c.framesPerSecond = fps;
  c.loop = loop;
  int index = a->AddState(state, std::move(c));
  if (!trigger.empty()) a->AddTransition(-1, trigger, index);
  return index;
}

}  // namespace gelmo::scenes
