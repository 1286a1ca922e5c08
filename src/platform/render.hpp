// Sprites and the camera, and the per-frame list of things to draw that the back ends
// consume. The App fills a RenderFrame once per frame; a renderer only reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.hpp"
#include "platform/sprite.hpp"

namespace gelmo {

class SpriteView : public Component {
 public:
  GELMO_COMPONENT(SpriteView)
  SpriteView() = default;
  explicit SpriteView(SpriteId s, int order = 0) : sprite(s), drawOrder(order) {}
  SpriteView(const SpriteView& o) : Component(o), sprite(o.sprite), color(o.color), drawOrder(o.drawOrder) {}
  SpriteId sprite = kNoSprite;
  Color color;
  int drawOrder = 0;  // higher is drawn later (on top); ties by order of creation

  // Drawing only (see RenderTiming): the object's world height at the last frame drawn and
  // its vertical speed over the physics steps since.
  struct Motion {
    float lastY = 0;
    float velocityY = 0;
    bool seen = false;
    // The height to draw, `leftover` seconds of game time after the last physics step.
    float Smooth(float y, int steps, double leftover);
  };
  Motion motion;

 protected:
  void EngineAttach() override;
  void EngineDetach() override;
};

class Camera : public Component {
 public:
  GELMO_COMPONENT(Camera)
  Camera() = default;
  Camera(const Camera& o) : Component(o), halfHeight(o.halfHeight), background(o.background) {}
  // Half the view's height in world units.
  float halfHeight = 5.0f;
  Color background{0.08f, 0.09f, 0.12f, 1};
  // The first enabled camera on an active object, or null.
  static Camera* Current();
  SpriteView::Motion motion;  // drawing only, as for sprites

 protected:
  void EngineAttach() override;
  void EngineDetach() override;
};

struct SpriteDraw {
  SpriteId sprite = kNoSprite;
  float x = 0, y = 0;                // world position of the object
  float a = 1, b = 0, c = 0, d = 1;  // world linear map: x axis (a, b), y axis (c, d)
  Color color;
  int order = 0;
  uint64_t serial = 0;
  bool operator==(const SpriteDraw&) const = default;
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
  uint64_t textKey = 0;       // identifies the label (stable while it lives)
  uint32_t textRevision = 0;  // bumped whenever the text or its style changes
  float fontSize = 0;         // pixels
  TextAlign align = TextAlign::Center;
  bool operator==(const UiDraw&) const = default;
};

// A picture a component may show on a sprite view (see Component::ListSprites).
struct SpriteChoice {
  const SpriteView* view = nullptr;
  SpriteId sprite = kNoSprite;
};

// A sprite the scene can show and the world linear map it would be drawn with.
struct SpriteUse {
  SpriteId sprite = kNoSprite;
  float a = 1, b = 0, c = 0, d = 1;
  bool operator==(const SpriteUse&) const = default;
};

struct RenderFrame {
  int screenWidth = 0, screenHeight = 0;
  bool hasCamera = false;
  float cameraX = 0, cameraY = 0, halfHeight = 5;
  Color background;
  std::vector<SpriteDraw> sprites;  // sorted in draw order
  std::vector<UiDraw> ui;           // in draw order
  // True on the first frame drawn of a scene; `sceneSprites` then holds every sprite the
  // scene can show (see CollectSceneSprites), for the renderer to prepare before drawing.
  bool sceneChanged = false;
  // True on a later frame whose `sceneSprites` is a new list for the same scene.
  bool sceneSpritesChanged = false;
  std::vector<SpriteUse> sceneSprites;
  // On the first frame of a scene: every picture and label its UI can show, hidden panels
  // included, where it would stand (UiSystem::AppendSceneImages, AppendSceneLabels), for the
  // renderer to prepare ahead.
  std::vector<UiDraw> sceneUi;
};

// Everything a frame says besides its draw lists (the screen, the camera, what the scene may
// show), for a renderer in front of another that draws its own lists: the scene's lists are
// copied only on the frames that carry new ones, so a steady frame does not allocate.
void CopyFrameSettings(const RenderFrame& from, RenderFrame& to);

class IRenderer {
 public:
  virtual ~IRenderer() = default;
  // Whether the app should fill the frame at all (a headless run may skip the work).
  virtual bool WantsFrame() const { return true; }
  virtual void Render(const RenderFrame& frame) = 0;
};

// The world moves in physics steps of 0.02 s of game time and is drawn once per frame, at 60
// frames a second 5 of 6 frames show one step and the 6th none: the scrolling would stutter.
// So the picture (never the game) carries each sprite and the camera on along their vertical
// speed over the last steps by the game time left over after the frame's last step. Every
// vertical motion of the game is steady at the physics rate (the rising camera, falling
// hazards, the gelmo held below the camera), which is what makes this estimate good.
struct RenderTiming {
  int steps = 0;        // physics steps run this frame
  double leftover = 0;  // game time accumulated towards the next step, seconds
};

class World;
// Every sprite the world's objects and templates show or may show (their views' sprites, and
// what their components list), each with its object's world map; duplicates dropped.
void CollectSceneSprites(const World& world, std::vector<SpriteUse>& out);
// Collects the world's sprites and UI into `out` (reusing its storage).
void BuildRenderFrame(World& world, int screenWidth, int screenHeight, RenderFrame& out,
                      const RenderTiming& timing = {});

}  // namespace gelmo
