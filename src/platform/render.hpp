// Sprites and the camera, and the per-frame list of things to draw that the back ends
// consume. The App fills a RenderFrame once per frame; a renderer only reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.hpp"
#include "platform/sprite.hpp"

namespace gelmo {

class SpriteRenderer : public Component {
 public:
  GELMO_COMPONENT(SpriteRenderer)
  SpriteRenderer() = default;
  explicit SpriteRenderer(SpriteId s, int order = 0) : sprite(s), sortingOrder(order) {}
  SpriteRenderer(const SpriteRenderer& o) : Component(o), sprite(o.sprite), color(o.color), sortingOrder(o.sortingOrder) {}
  SpriteId sprite = kNoSprite;
  Color color;
  int sortingOrder = 0;  // higher is drawn later (on top); ties by order of creation

 protected:
  void EngineAttach() override;
  void EngineDetach() override;
};

class Camera : public Component {
 public:
  GELMO_COMPONENT(Camera)
  Camera() = default;
  Camera(const Camera& o) : Component(o), orthographicSize(o.orthographicSize), background(o.background) {}
  // Half the view's height in world units.
  float orthographicSize = 5.0f;
  Color background{0.08f, 0.09f, 0.12f, 1};
  // The first enabled camera on an active object, or null.
  static Camera* main();

 protected:
  void EngineAttach() override;
  void EngineDetach() override;
};

struct SpriteDraw {
  SpriteId sprite = kNoSprite;
  float x = 0, y = 0;          // world position of the object
  float a = 1, b = 0, c = 0, d = 1;  // world linear map: x axis (a, b), y axis (c, d)
  Color color;
  int order = 0;
  uint64_t serial = 0;
};

enum class UiDrawKind : uint8_t { Image, Text };
enum class TextAlign : uint8_t { Left, Center, Right };

struct UiDraw {
  UiDrawKind kind = UiDrawKind::Image;
  float x = 0, y = 0, w = 0, h = 0;  // screen pixels, origin bottom-left
  SpriteId sprite = kNoSprite;       // Image: kNoSprite draws a plain rectangle
  Color color;
  // Text
  const std::string* text = nullptr;
  uint64_t textKey = 0;        // identifies the label (stable while it lives)
  uint32_t textRevision = 0;   // bumped whenever the text or its style changes
  float fontSize = 0;          // pixels
  TextAlign align = TextAlign::Center;
};

struct RenderFrame {
  int screenWidth = 0, screenHeight = 0;
  bool hasCamera = false;
  float cameraX = 0, cameraY = 0, orthographicSize = 5;
  Color background;
  std::vector<SpriteDraw> sprites;  // sorted in draw order
  std::vector<UiDraw> ui;           // in draw order
};

class IRenderer {
 public:
  virtual ~IRenderer() = default;
  // Whether the app should fill the frame at all (a headless run may skip the work).
  virtual bool WantsFrame() const { return true; }
  virtual void Render(const RenderFrame& frame) = 0;
};

class World;
// Collects the world's sprites and UI into `out` (reusing its storage).
void BuildRenderFrame(World& world, int screenWidth, int screenHeight, RenderFrame& out);

}  // namespace gelmo
