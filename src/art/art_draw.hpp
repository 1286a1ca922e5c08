// Internal to the art: the shared house style and the drawing entry points of each art file.
#pragma once

#include <string>

#include "art/art.hpp"
#include "art/art_canvas.hpp"

namespace gelmo::art {

// House style: one dark ink for every outline, bold enough to read at phone size.
constexpr Rgba kInk = Hex(0x2b1d2e);
constexpr Rgba kWhite = Hex(0xffffff);
constexpr float kLinePx = 4.0f;  // outline width of world sprites at 100 pixels per unit

void Put(const std::string& name, const Canvas& canvas, float pixelsPerUnit);

// A small 4- or 5-pointed sparkle / burst star, used by several drawings.
float SdStar(P p, P c, float rOuter, float rInner, int points, float rotation);

// Eyes looking in `lookX` direction (-1..1); a shared feature of the creatures.
enum class EyeMood { Open, Blink, Happy, Fierce, Hurt };
void DrawEye(Canvas& cv, const ArtXform& xf, P c, float r, float lookX, EyeMood mood, float linePx);

// Skins first..end-1 (all by default).
void DrawGelmoArt(int first = 0, int end = kSkinCount);
void DrawWorldArt();
void DrawHazardArt();
void DrawBossArt();
void DrawUiArt();
void DrawMenuArt();

}  // namespace gelmo::art
