#include "platform/ui.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/input.hpp"
#include "platform/world.hpp"

namespace gelmo {

UiRect::UiRect(const UiRectSettings& s)
    : anchorMin(s.anchorMin), anchorMax(s.anchorMax), pivot(s.pivot), position(s.position), size(s.size) {
  GELMO_ASSERT(s.anchorMin.x <= s.anchorMax.x && s.anchorMin.y <= s.anchorMax.y,
               "anchorMin must not exceed anchorMax");
}

float UiRect::ScaleFor(int screenW, int screenH) {
  return std::min(float(screenW) / kReferenceWidth, float(screenH) / kReferenceHeight);
}

namespace {
ScreenRect Layout(const UiRect& r, const ScreenRect& parent, float scale) {
  float w = (r.anchorMax.x - r.anchorMin.x) * parent.w + r.size.x * scale;
  float h = (r.anchorMax.y - r.anchorMin.y) * parent.h + r.size.y * scale;
  float px = parent.x + (r.anchorMin.x + (r.anchorMax.x - r.anchorMin.x) * r.pivot.x) * parent.w +
             r.position.x * scale;
  float py = parent.y + (r.anchorMin.y + (r.anchorMax.y - r.anchorMin.y) * r.pivot.y) * parent.h +
             r.position.y * scale;
  return {px - r.pivot.x * w, py - r.pivot.y * h, w, h};
}

ScreenRect ParentRect(const SceneObject& o, int sw, int sh) {
  for (SceneObject* p = o.parent(); p; p = p->parent())
    if (auto* pr = p->Find<UiRect>()) return pr->ComputeScreenRect(sw, sh);
  return {0, 0, float(sw), float(sh)};
}

// Visits UI objects in draw order with their screen rects. The visitor returns nothing.
template <class F>
void Visit(SceneObject& o, const ScreenRect& parent, float scale, F& f) {
  if (!o.shown() || o.destroyed()) return;
  ScreenRect rect = parent;
  if (auto* r = o.Find<UiRect>()) {
    if (r->enabled()) {
      rect = Layout(*r, parent, scale);
      f(o, rect);
    }
  }
  for (Transform* child : o.transform().children()) Visit(child->owner(), rect, scale, f);
}

// The same over hidden objects too (a panel waiting to be shown), each with the rect it would
// take when shown.
template <class F>
void VisitEvery(SceneObject& o, const ScreenRect& parent, float scale, F& f) {
  if (o.destroyed()) return;
  ScreenRect rect = parent;
  if (auto* r = o.Find<UiRect>()) {
    rect = Layout(*r, parent, scale);
    f(o, rect);
  }
  for (Transform* child : o.transform().children()) VisitEvery(child->owner(), rect, scale, f);
}

template <class F>
void VisitAll(World& world, int sw, int sh, F&& f) {
  float scale = UiRect::ScaleFor(sw, sh);
  ScreenRect screen{0, 0, float(sw), float(sh)};
  world.ForEachRoot([&](SceneObject& root) { Visit(root, screen, scale, f); });
}

// A label's draw in `r`.
UiDraw TextDraw(const UiText& txt, const ScreenRect& r, float scale) {
  UiDraw d;
  d.kind = UiDrawKind::Text;
  d.x = r.x, d.y = r.y, d.w = r.w, d.h = r.h;
  d.color = txt.color;
  d.text = &txt.text();
  d.textKey = txt.key();
  d.textRevision = txt.revision();
  d.fontSize = txt.fontSize * scale;
  d.align = txt.align;
  return d;
}

// Fits a sprite into a rect keeping its proportions, centred.
ScreenRect Fit(const ScreenRect& r, SpriteId sprite) {
  const SpriteInfo* s = Sprites::Get(sprite);
  if (!s || s->image.width <= 0 || s->image.height <= 0 || r.w <= 0 || r.h <= 0) return r;
  float aspect = float(s->image.width) / float(s->image.height);
  float w = r.w, h = r.h;
  if (w / h > aspect) w = h * aspect;
  else h = w / aspect;
  return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}
}  // namespace

ScreenRect UiRect::ComputeScreenRect(int screenW, int screenH) const {
  return Layout(*this, ParentRect(owner(), screenW, screenH), ScaleFor(screenW, screenH));
}

UiText::UiText(const UiText& o)
    : Component(o), fontSize(o.fontSize), color(o.color), align(o.align), _text(o._text) {}

void UiText::SetText(std::string_view t) {
  if (_text == t) return;
  _text.assign(t);
  ++_revision;
}

uint64_t UiText::NextKey() {
  static uint64_t next = 1;
  return next++;
}

void UiButton::Click() {
  if (!clickable || !IsActive()) return;
  // One action at a time, each copied before it runs: an action may add to the list (the
  // vector may move) and the additions run too. Small actions (a pointer or a weak handle)
  // fit the function's inline storage, so a click allocates nothing. An action may also take
  // the button away (a scene load outside a frame happens at once): then the click ends there.
  Ref<UiButton> self(this);
  for (size_t i = 0; self.alive() && i < clickActions.size(); ++i) {
    std::function<void()> action = clickActions[i];
    if (action) action();
  }
}

void UiSlider::SetValue(float v) {
  v = std::clamp(v, minValue, maxValue);
  if (v == _value) return;
  _value = v;
  Ref<UiSlider> self(this);
  for (size_t i = 0; self.alive() && i < changeActions.size(); ++i) {
    std::function<void(float)> handler = changeActions[i];
    if (handler) handler(v);
  }
}

void UiSystem::AppendSceneImages(World& world, int sw, int sh, std::vector<UiDraw>& out) {
  const float scale = UiRect::ScaleFor(sw, sh);
  const ScreenRect screen{0, 0, float(sw), float(sh)};
  auto f = [&](SceneObject& o, const ScreenRect& r) {
    const auto* img = o.Find<UiImage>();
    if (!img || img->sprite == kNoSprite) return;
    ScreenRect fr = img->keepAspect ? Fit(r, img->sprite) : r;
    UiDraw d;
    d.kind = UiDrawKind::Image;
    d.x = fr.x, d.y = fr.y, d.w = fr.w, d.h = fr.h;
    d.sprite = img->sprite;
    out.push_back(d);
  };
  world.ForEachRoot([&](SceneObject& root) { VisitEvery(root, screen, scale, f); });
}

void UiSystem::AppendDraws(World& world, int sw, int sh, std::vector<UiDraw>& out) {
  float scale = UiRect::ScaleFor(sw, sh);
  VisitAll(world, sw, sh, [&](SceneObject& o, const ScreenRect& r) {
    if (auto* img = o.Find<UiImage>(); img && img->enabled() && img->color.a > 0) {
      ScreenRect fr = img->keepAspect && img->sprite ? Fit(r, img->sprite) : r;
      UiDraw d;
      d.kind = UiDrawKind::Image;
      d.x = fr.x, d.y = fr.y, d.w = fr.w, d.h = fr.h;
      d.sprite = img->sprite;
      d.color = img->color;
      out.push_back(d);
    }
    if (auto* s = o.Find<UiSlider>(); s && s->enabled()) {
      float t = s->maxValue > s->minValue ? (s->value() - s->minValue) / (s->maxValue - s->minValue) : 0;
      UiDraw track;
      track.x = r.x, track.y = r.y + r.h * 0.4f, track.w = r.w, track.h = r.h * 0.2f;
      track.color = {0.2f, 0.2f, 0.25f, 0.9f};
      out.push_back(track);
      UiDraw fill = track;
      fill.w = r.w * t;
      fill.color = {0.95f, 0.75f, 0.3f, 1};
      out.push_back(fill);
      UiDraw handle;
      handle.w = handle.h = r.h;
      handle.x = r.x + r.w * t - r.h * 0.5f, handle.y = r.y;
      handle.color = {1, 1, 1, 1};
      out.push_back(handle);
    }
    if (auto* txt = o.Find<UiText>(); txt && txt->enabled() && !txt->text().empty() && txt->color.a > 0)
      out.push_back(TextDraw(*txt, r, scale));
  });
}

void UiSystem::AppendSceneLabels(World& world, int sw, int sh, std::vector<UiDraw>& out) {
  const float scale = UiRect::ScaleFor(sw, sh);
  const ScreenRect screen{0, 0, float(sw), float(sh)};
  auto f = [&](SceneObject& o, const ScreenRect& r) {
    if (const auto* txt = o.Find<UiText>(); txt && !txt->text().empty())
      out.push_back(TextDraw(*txt, r, scale));
  };
  world.ForEachRoot([&](SceneObject& root) { VisitEvery(root, screen, scale, f); });
}

namespace {
// The topmost object under `point` that takes touches: an image that takes them, a button or a
// slider. A tap belongs to the button or the slider nearest above it, whichever comes first.
SceneObject* TouchTargetAt(World& world, int sw, int sh, Vector2 point) {
  SceneObject* top = nullptr;
  VisitAll(world, sw, sh, [&](SceneObject& o, const ScreenRect& r) {
    if (!r.Contains(point)) return;
    auto* img = o.Find<UiImage>();
    bool target = (img && img->enabled() && img->takesTouches) || o.Find<UiButton>() || o.Find<UiSlider>();
    if (target) top = &o;
  });
  return top;
}
UiButton* ButtonOf(SceneObject* top) {
  for (SceneObject* o = top; o; o = o->parent()) {
    if (auto* b = o->Find<UiButton>()) return b->clickable && b->IsActive() ? b : nullptr;
    if (o->Find<UiSlider>()) return nullptr;
  }
  return nullptr;
}
UiSlider* SliderOf(SceneObject* top) {
  for (SceneObject* o = top; o; o = o->parent()) {
    if (auto* s = o->Find<UiSlider>()) return s->clickable && s->IsActive() ? s : nullptr;
    if (o->Find<UiButton>()) return nullptr;
  }
  return nullptr;
}
}  // namespace

UiButton* UiSystem::ButtonAt(World& world, int sw, int sh, Vector2 point) {
  return ButtonOf(TouchTargetAt(world, sw, sh, point));
}

UiSlider* UiSystem::SliderAt(World& world, int sw, int sh, Vector2 point) {
  return SliderOf(TouchTargetAt(world, sw, sh, point));
}

void UiSystem::HandleTouches(World& world, int sw, int sh) {
  if (Input::TouchCount() == 0) return;
  Touch t = Input::TouchAt(0);
  switch (t.phase) {
    case FingerPhase::Down: {
      _finger = t.finger;
      SceneObject* top = TouchTargetAt(world, sw, sh, t.position);  // one walk finds both
      _pressed = ButtonOf(top);
      _dragging = SliderOf(top);
      [[fallthrough]];
    }
    case FingerPhase::Move:
    case FingerPhase::Hold:
      if (UiSlider* s = _dragging.get(); s && t.finger == _finger) {
        ScreenRect r = s->Find<UiRect>() ? s->Find<UiRect>()->ComputeScreenRect(sw, sh) : ScreenRect{};
        if (r.w > 0)
          s->SetValue(s->minValue +
                      (s->maxValue - s->minValue) * std::clamp((t.position.x - r.x) / r.w, 0.f, 1.f));
      }
      break;
    case FingerPhase::Up:
      if (t.finger == _finger) {
        UiButton* pressed = _pressed.get();
        _pressed.reset();
        _dragging.reset();
        _finger = -1;
        if (pressed && ButtonAt(world, sw, sh, t.position) == pressed) pressed->Click();
      }
      break;
    case FingerPhase::Cancel:
      _pressed.reset();
      _dragging.reset();
      _finger = -1;
      break;
  }
}

namespace {

// A button the keys may press: one a tap on its centre would press.
struct KeyTarget {
  UiButton* button = nullptr;
  Vector2 centre;
};

// Fills `out` with the key targets in draw order (so the last is the topmost) and returns
// their count; at most out.size(), which is plenty for one screen.
template <size_t N>
size_t KeyTargets(World& world, int sw, int sh, std::array<KeyTarget, N>& out) {
  size_t n = 0;
  VisitAll(world, sw, sh, [&](SceneObject& o, const ScreenRect& r) {
    auto* b = o.Find<UiButton>();
    if (!b || n >= N) return;
    Vector2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    // A panel waiting off screen is out of a finger's reach, and so out of the keys'.
    bool onScreen = c.x >= 0 && c.y >= 0 && c.x <= float(sw) && c.y <= float(sh);
    if (onScreen && UiSystem::ButtonAt(world, sw, sh, c) == b) out[n++] = {b, c};
  });
  return n;
}

// The nearest target from `from` in a direction, weighing the sideways offset twice as much
// as the distance along it; null when there is none that way.
UiButton* Nearest(const KeyTarget* targets, size_t n, const KeyTarget& from, Vector2 dir) {
  UiButton* best = nullptr;
  float bestScore = 0;
  for (size_t i = 0; i < n; ++i) {
    const KeyTarget& t = targets[i];
    if (t.button == from.button || t.button->hotkey != Key::Count) continue;
    float dx = t.centre.x - from.centre.x, dy = t.centre.y - from.centre.y;
    float along = dx * dir.x + dy * dir.y;
    float across = std::fabs(dx * dir.y - dy * dir.x);
    if (along <= 0.5f) continue;
    float score = along + 2 * across;
    if (!best || score < bestScore) best = t.button, bestScore = score;
  }
  return best;
}

}  // namespace

namespace {
bool g_spacePresses = true;
}  // namespace

void UiSystem::SetSpacePresses(bool presses) {
  g_spacePresses = presses;
}

void UiSystem::HandleKeys(World& world, int sw, int sh) {
  IInput* input = Input::Get();
  TouchTracker* keys = input ? input->tracker() : nullptr;
  if (!keys) return;
  if (Input::TouchCount() > 0) _showFocus = false;
  constexpr Key kArrows[] = {Key::Up, Key::Down, Key::Left, Key::Right};
  if (!keys->AnyKeyPressed()) return;  // the common frame: no walk over the UI

  std::array<KeyTarget, 32> targets;
  size_t n = KeyTargets(world, sw, sh, targets);
  auto find = [&](UiButton* b) -> const KeyTarget* {
    for (size_t i = 0; i < n; ++i)
      if (targets[i].button == b) return &targets[i];
    return nullptr;
  };
  auto primary = [&]() -> UiButton* {
    for (size_t i = n; i-- > 0;)
      if (targets[i].button->primary) return targets[i].button;
    return nullptr;
  };
  const KeyTarget* focus = find(_focus.get());
  if (!focus) _focus.reset();

  // Arrows: move the focus among the buttons without hotkeys, if there are any.
  const Vector2 dirs[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  bool navigable = false;
  for (size_t i = 0; i < n; ++i) navigable = navigable || targets[i].button->hotkey == Key::Count;
  for (int a = 0; a < 4 && navigable; ++a) {
    if (!keys->UiKeyPressed(kArrows[a]) || !keys->TakeKey(kArrows[a])) continue;
    _showFocus = true;
    if (!focus) {
      UiButton* start = primary();
      if (!start || start->hotkey != Key::Count) {
        start = nullptr;
        for (size_t i = 0; i < n && !start; ++i)
          if (targets[i].button->hotkey == Key::Count) start = targets[i].button;
      }
      _focus = start;
    } else if (UiButton* next = Nearest(targets.data(), n, *focus, dirs[a])) {
      _focus = next;
    }
    focus = find(_focus.get());
  }

  // Enter: the focused button, or else the primary one. Taken only when it presses something.
  UiButton* confirm = focus ? focus->button : primary();
  Ref<UiButton> toClick;
  if (confirm && keys->UiKeyPressed(Key::Enter) && keys->TakeKey(Key::Enter)) toClick = confirm;
  if (confirm && g_spacePresses && !toClick && keys->UiKeyPressed(Key::Space) && keys->TakeKey(Key::Space))
    toClick = confirm;
  // Hotkeys.
  Ref<UiButton> hot;
  for (size_t i = n; i-- > 0 && !hot;) {
    UiButton* b = targets[i].button;
    if (b->hotkey != Key::Count && keys->UiKeyPressed(b->hotkey)) hot = b;
  }
  // Clicks last: a click may change the whole screen (or load another scene).
  if (UiButton* b = toClick.get()) b->Click();
  if (UiButton* b = hot.get()) b->Click();
}

void UiSystem::AppendFocusDraws(World&, int sw, int sh, std::vector<UiDraw>& out) const {
  UiButton* b = _focus.get();
  if (!_showFocus || !b || !b->IsActive()) return;
  auto* rect = b->Find<UiRect>();
  if (!rect) return;
  ScreenRect r = rect->ComputeScreenRect(sw, sh);
  const float t = std::max(3.0f, 8.0f * UiRect::ScaleFor(sw, sh));
  const float x0 = r.x - t * 1.5f, y0 = r.y - t * 1.5f, x1 = r.x + r.w + t * 1.5f, y1 = r.y + r.h + t * 1.5f;
  // A white ring with a dark one around it: visible on any background.
  const struct {
    float grow;
    Color color;
  } rings[] = {{t, {0.1f, 0.1f, 0.15f, 1}}, {0, {1, 1, 1, 1}}};
  for (const auto& ring : rings) {
    float ax = x0 - ring.grow, ay = y0 - ring.grow, bx = x1 + ring.grow, by = y1 + ring.grow;
    const float w = t;
    const float sides[4][4] = {
        {ax, ay, bx - ax, w}, {ax, by - w, bx - ax, w}, {ax, ay, w, by - ay}, {bx - w, ay, w, by - ay}};
    for (const auto& sd : sides) {
      UiDraw d;
      d.kind = UiDrawKind::Image;
      d.x = sd[0], d.y = sd[1], d.w = sd[2], d.h = sd[3];
      d.color = ring.color;
      out.push_back(d);
    }
  }
}

}  // namespace gelmo
