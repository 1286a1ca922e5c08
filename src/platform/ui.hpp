// Screen-space UI: elements anchored to the screen (or to their parent element) and laid
// out for a reference screen of 1080 x 1920, scaled to the real screen so that the whole
// reference fits (the smaller of the two axis ratios).
//
// A UiRect places an element. UiImage, UiText, UiButton and UiSlider sit beside it on the
// same object. Elements are drawn over the world in hierarchy order: roots in order of
// creation, each followed by its children. A touch clicks the topmost button (or the button
// of the topmost image that takes touches) under the point where it lifted, if it also
// landed on that button.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input.hpp"
#include "platform/object.hpp"
#include "platform/render.hpp"
#include "platform/sprite.hpp"

namespace gelmo {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // pixels, origin bottom-left
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

struct UiRectSettings {
  Vector2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent's rect
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position{0, 0};  // reference pixels from the anchor point to the pivot
  Vector2 size{100, 100};  // reference pixels, added to the anchors' span
};

class UiRect : public Component {
 public:
  GELMO_COMPONENT(UiRect)
  UiRect() = default;
  explicit UiRect(const UiRectSettings& s);
  UiRect(const UiRect& o) = default;
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  Vector2 position{0, 0};
  Vector2 size{100, 100};

  ScreenRect ComputeScreenRect(int screenW, int screenH) const;

  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;
  static float ScaleFor(int screenW, int screenH);
};

class UiImage : public Component {
 public:
  GELMO_COMPONENT(UiImage)
  UiImage() = default;
  explicit UiImage(SpriteId s, Color c = {}) : sprite(s), color(c) {}
  UiImage(const UiImage& o) = default;
  SpriteId sprite = kNoSprite;
  Color color;
  // `enabled` (from Component) hides the image.
  bool takesTouches = true;  // takes touches (blocks buttons below it)
  bool keepAspect = true;
};

class UiText : public Component {
 public:
  GELMO_COMPONENT(UiText)
  UiText() = default;
  explicit UiText(std::string t, float size = 48, Color c = {})
      : fontSize(size), color(c), _text(std::move(t)) {}
  UiText(const UiText& o);
  const std::string& text() const { return _text; }
  void SetText(std::string_view t);
  uint32_t revision() const { return _revision; }
  void Touch() { ++_revision; }  // call after changing style fields
  float fontSize = 48;           // reference pixels
  Color color;
  TextAlign align = TextAlign::Center;
  uint64_t key() const { return _key; }

 private:
  std::string _text;
  uint32_t _revision = 1;
  uint64_t _key = NextKey();
  static uint64_t NextKey();
};

class UiButton : public Component {
 public:
  GELMO_COMPONENT(UiButton)
  UiButton() = default;
  UiButton(const UiButton& o) = default;
  bool clickable = true;
  // The button Enter (or the gamepad's A) presses when no button has the focus: the main
  // action of its screen or panel. The topmost one a tap could reach wins.
  bool primary = false;
  // A key that presses this button wherever the focus is (the run's shot and pause); such
  // buttons stay out of the arrow keys' focus order.
  Key hotkey = Key::Count;
  std::vector<std::function<void()>> clickActions;
  void OnClick(std::function<void()> f) { clickActions.push_back(std::move(f)); }
  // Runs the click actions in order.
  void Click();
};

class UiSlider : public Component {
 public:
  GELMO_COMPONENT(UiSlider)
  UiSlider() = default;
  UiSlider(const UiSlider& o) = default;
  float minValue = 0, maxValue = 1;
  float value() const { return _value; }
  void SetValue(float v);  // clamps; fires changeActions when it changes
  std::vector<std::function<void(float)>> changeActions;
  bool clickable = true;

 private:
  float _value = 0;
};

// The UI side of a frame: draws, and touches and keys to clicks.
//
// Keys reach buttons the way a tap would: a key presses only a button that a tap on its centre
// would press (shown, clickable, not under a panel). Enter (and Space, where the scene lets it)
// presses the focused button, or else the primary one; the arrow keys move the focus to the nearest button
// that way (the first press focuses the primary button); a button's hotkey presses it. The focus is drawn as
// a ring once the keys have moved it, and a touch hides the ring again.
class UiSystem {
 public:
  static void AppendDraws(World& world, int screenW, int screenH, std::vector<UiDraw>& out);
  // Every picture the scene's UI can show where it would stand, hidden panels included (for
  // the renderer to prepare them before they are first shown): one image draw each.
  static void AppendSceneImages(World& world, int screenW, int screenH, std::vector<UiDraw>& out);
  // The same for every label with text, hidden ones included (for the renderer to render them
  // ahead): one text draw each, valid while the frame lasts.
  static void AppendSceneLabels(World& world, int screenW, int screenH, std::vector<UiDraw>& out);
  // The focus ring, drawn over everything else.
  void AppendFocusDraws(World& world, int screenW, int screenH, std::vector<UiDraw>& out) const;
  // Handles the frame's first touch for buttons and sliders. Called at the start of a frame.
  void HandleTouches(World& world, int screenW, int screenH);
  // Handles the frame's keys for buttons, after the touches.
  void HandleKeys(World& world, int screenW, int screenH);
  // Whether Space presses like Enter. It does on the menu; in a run Space only ever shoots, so a
  // player still firing as a panel comes up never presses it. Every scene load turns it back on.
  static void SetSpacePresses(bool presses);
  UiButton* focused() const { return _focus.get(); }
  // The topmost button under a point, or null.
  static UiButton* ButtonAt(World& world, int screenW, int screenH, Vector2 point);
  static UiSlider* SliderAt(World& world, int screenW, int screenH, Vector2 point);

 private:
  Ref<UiButton> _pressed;
  Ref<UiSlider> _dragging;
  int64_t _finger = -1;
  Ref<UiButton> _focus;
  bool _showFocus = false;
};

}  // namespace gelmo
