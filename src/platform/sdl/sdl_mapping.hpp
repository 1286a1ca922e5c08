// Pure geometry of the SDL front end, kept apart from SDL so it can be tested exactly:
// where the game's screen sits inside the window (portrait letterbox), how a window point
// becomes a game-screen point (clamped onto the screen, never lost in the black bars), how
// world units become pixels, and how a transform's linear map becomes the angle, size and
// flips that SDL_RenderCopyExF understands.
#pragma once

#include "platform/math.hpp"

namespace gelmo {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;  // window pixels, origin top-left
  bool operator==(const PixelRect&) const = default;
};

// The narrowest and widest shapes the game's screen may take (width / height).
constexpr double kMinScreenAspect = 9.0 / 22.0;
constexpr double kMaxScreenAspect = 3.0 / 4.0;

// The largest centred rectangle inside a window of w x h pixels whose aspect lies between
// kMinScreenAspect and kMaxScreenAspect; the rest of the window is black bars.
PixelRect GameViewport(int windowWidth, int windowHeight);

// The game's screen in logical pixels: always 1920 high (the phone the game is made for),
// as wide as the viewport's shape allows. Touches, UI and the swipe thresholds all count in
// these pixels, so a drag in a small desktop window reads as the same swipe it would be on a
// phone, and the picture is drawn at the window's real resolution.
constexpr float kLogicalScreenHeight = 1920.0f;
struct LogicalScreen {
  int w = 0, h = 0;
  float scale = 1;  // logical pixels per viewport pixel
};
LogicalScreen LogicalScreenFor(const PixelRect& viewport);

// A window point (pixels, top-left origin, y down) as a game-screen point (pixels,
// bottom-left origin, y up), clamped onto the screen's edge when it lies in a bar.
Vector2 WindowToScreen(const PixelRect& viewport, float windowX, float windowY);

// A transform's 2D linear map (x axis (a, b), y axis (c, d)) as a rotation, positive
// scales and flips of the picture, so that R(angle) * S * F reproduces the map (shear,
// which SDL cannot draw, is dropped). Of the two ways to express a mirror, the one with the
// smaller rotation is chosen, so a plain mirror in x is a horizontal flip and a 180 degree
// turn about x is a vertical flip, both with no rotation.
struct SpriteOrientation {
  float angleDegrees = 0;  // counter-clockwise, world y up
  float scaleX = 1, scaleY = 1;
  bool flipX = false, flipY = false;
  bool rotated() const { return angleDegrees != 0; }
};
SpriteOrientation DecomposeLinearMap(float a, float b, float c, float d);

// World to game-screen pixels for the main camera.
struct WorldView {
  float pixelsPerUnit = 96;  // screen height / (2 x orthographic size)
  float cameraX = 0, cameraY = 0;
  int screenWidth = 540, screenHeight = 960;
  static WorldView For(int screenWidth, int screenHeight, float cameraX, float cameraY, float halfHeight);
  // Screen pixels with a top-left origin (y down), relative to the game screen.
  float PixelX(float worldX) const { return float(screenWidth) * 0.5f + (worldX - cameraX) * pixelsPerUnit; }
  float PixelY(float worldY) const { return float(screenHeight) * 0.5f - (worldY - cameraY) * pixelsPerUnit; }
};

// Where and how to draw one sprite, in game-screen pixels with a top-left origin.
struct SpritePlacement {
  float x = 0, y = 0, w = 0, h = 0;  // the destination rect before rotation
  float centerX = 0, centerY = 0;    // rotation centre (the pivot), relative to the rect
  double angle = 0;                  // degrees clockwise on screen, as SDL wants it
  bool flipX = false, flipY = false;
  bool plain = true;  // no rotation and no flip: SDL_RenderCopyF will do
};
// `pictureWidth` and `pictureHeight` in pixels of the picture, `pivot` from its bottom-left.
SpritePlacement PlaceSprite(const WorldView& view, float worldX, float worldY, const SpriteOrientation& o,
                            int pictureWidth, int pictureHeight, float spritePixelsPerUnit, Vector2 pivot);

}  // namespace gelmo
