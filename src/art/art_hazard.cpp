// Hazards and the power-up. All are drawn as if on, or coming from, the right wall: they point
// or travel left and down, and a left-side spawn is mirrored by the scene's negative x scale.
// Local frames are in pixels with y up and the origin at the canvas centre.
#include "art/art_draw.hpp"

// The drawing calls keep each shape's outline and fill on the lines where a reader looks for them,
// which the formatter would spread over a dozen.
// clang-format off

namespace gelmo::art {
namespace {

// Paints the sprites for the spikes, bullets and power-up, with DrawHazardArt calling one function
// per sprite or frame. Each function makes its own canvas, sets the origin at its centre, layers
// outlined shapes from back to front and passes the result to Put under the sprite's name. One
// local unit is one pixel, except in DrawBullet, which scales one drawing to two sizes. Animated
// sprites take a frame number that selects a table entry or a branch, so it must stay below the
// matching frame count. No state passes between calls, so their order is free.
ArtXform Centre(const Canvas& cv) { return ArtXform::At(cv.Width() * 0.5f, cv.Height() * 0.5f, 1); }

void DrawSpike() {
  Canvas cv(60, 56);
  ArtXform xf = Centre(cv);
  P a{30, 24}, b{30, -24}, tip{-25, 0};
  // The 1.5 pixel growth rounds the tip and pushes the base past the canvas edge at x = 30, so the
  // spike runs straight into the wall.
  DrawOutlinedShaded(cv, xf, {-30, -28, 30, 28}, [&](P p) { return SdTriangle(p, a, b, tip) - 1.5f; }, kLinePx,
                     kInk, [](P p, float) {
                       // The facet border climbs from the tip at a slope of 0.18. At x = 15 it
                       // lies at y = 7.2, so y = 10 is lit, y = 5 is the middle tone and y = -5 is
                       // dark.
                       if (p.y > 0.18f * (p.x + 25)) return Hex(0xd7d2e6);  // lit upper facet
                       return p.y > 0 ? Hex(0xa79fc0) : Hex(0x756c93);
                     });
  Put(kSpikeSprite, cv, kWorldPixelsPerUnit);
}

void DrawMovingSpike(bool city, int frame) {
  // How far each frame sticks out, as a fraction of the full reach.
  static const float kOut[kMovingSpikeFrames] = {0.12f, 0.45f, 0.8f, 1.0f};
  Canvas cv(128, 64);
  ArtXform xf = Centre(cv);
  float e = kOut[frame];
  // The wall is the canvas edge at x = 64. The tip moves from about 46 in frame 0 to -58 in frame
  // 3, and the other parts are placed relative to it.
  float baseX = 64, tipX = 60 - e * 118;
  if (!city) {
    // A wooden stake with an iron tip thrusting out of a stone socket.
    float shaftEnd = tipX + 24;
    // In frame 0 the shaft would start at about 70, beyond the wall, and its half-width would be
    // negative, so it is left out.
    if (shaftEnd < baseX) {
      DrawOutlinedShaded(cv, xf, {shaftEnd - 4, -12, baseX + 4, 12},
                         [&](P p) { return SdRoundRect(p, {(shaftEnd + baseX) / 2, 0}, (baseX - shaftEnd) / 2, 7, 3); },
                         kLinePx, kInk, [](P p, float) { return p.y > 2 ? Hex(0xc98b52) : Hex(0x9a6236); });
    }
    // The iron head reaches 2 pixels past the start of the shaft and is drawn over it, which
    // closes the joint.
    P a{tipX + 26, 14}, b{tipX + 26, -14}, t{tipX, 0};
    DrawOutlinedShaded(cv, xf, {tipX - 4, -18, tipX + 30, 18}, [&](P p) { return SdTriangle(p, a, b, t) - 1; }, kLinePx,
                       kInk, [](P p, float) { return p.y > 0 ? Hex(0xd7d2e6) : Hex(0x8a82a6); });
    // The socket comes last so that the stake appears to slide out from inside it. The pigeon's
    // hole is drawn first instead, because the bird passes in front of it.
    DrawOutlined(cv, xf, {44, -30, 64, 30}, [](P p) { return SdRoundRect(p, {58, 0}, 8, 20, 4); }, kLinePx, kInk,
                 Hex(0x6f7a86));
  } else {
    // A pigeon pecking out of a hole in the brickwork.
    DrawOutlined(cv, xf, {38, -30, 64, 30}, [](P p) { return SdEllipse(p, {58, 0}, 10, 22); }, kLinePx, kInk,
                 Hex(0x2a2430));
    float headX = tipX + 22;
    // Skips the neck while the head is still at the wall. Frame 0 has headX at about 68, which
    // would turn the neck segment back on itself.
    if (headX + 10 < baseX)
      DrawOutlinedShaded(cv, xf, {headX - 4, -16, baseX, 16},
                         [&](P p) { return SdSegment(p, {headX + 6, 2}, {baseX - 4, -2}, 10); }, kLinePx, kInk,
                         [&](P p, float) {
                           // Stripes are measured from the head, so they travel with the bird.
                           // Adding 200 keeps the remainder positive just left of headX. Each 24
                           // pixels hold 6 of green, 6 of purple and 12 of grey.
                           float band = std::fmod(p.x - headX + 200, 24.0f);
                           return band < 6 ? Hex(0x4fbf8f) : (band < 12 ? Hex(0x9a6fc0) : Hex(0x8c8aa3));
                         });
    // The beak goes under the head, whose circle covers the beak's blunt end.
    DrawOutlined(cv, xf, {tipX - 4, -10, tipX + 20, 12},
                 [&](P p) { return SdTriangle(p, {tipX + 14, 7}, {tipX + 14, -5}, {tipX, 0}) - 1; }, 3, kInk,
                 Hex(0xffa23a));
    DrawOutlinedShaded(cv, xf, {headX - 16, -16, headX + 16, 18}, [&](P p) { return SdCircle(p, {headX, 3}, 12); },
                       kLinePx, kInk, [&](P p, float) { return p.y < -2 ? Hex(0x8c8aa3) : Hex(0xa9a7bf); });
    DrawEye(cv, xf, {headX - 3, 7}, 4.5f, -1, EyeMood::Fierce, 2);
  }
  Put(MovingSpikeSpriteName(city, frame), cv, kWorldPixelsPerUnit);
}

// A falling red jelly drop, tip down, with speed streaks above it.
void DrawBullet(const char* name, int w, int h, float s) {
  Canvas cv(w, h);
  // Shapes keep their full-size coordinates and s shrinks them to fit: at 0.68 the 40 by 64
  // drawing needs about 27 by 44 pixels. The outline width is passed unscaled.
  ArtXform xf = ArtXform::At(w * 0.5f, h * 0.5f, s);
  for (int i = -1; i <= 1; ++i) {
    float x = float(i) * 7;
    // The outer streaks end at y = 24 and the middle one at 28. They begin at the top of the drop,
    // which is painted over their lower ends.
    Fill(cv, xf, {x - 4, 10, x + 4, 32}, [&](P p) { return SdSegment(p, {x, 16}, {x, 28 - float(i * i) * 4}, 1.6f); },
         Hex(0xffffff, 0.7f));
  }
  auto drop = [](P p) {
    // The circle and the downward triangle blend over 4 pixels, which softens the shoulders where
    // they meet.
    return OpSmoothUnion(SdCircle(p, {0, 4}, 12), SdTriangle(p, {-9, 0}, {9, 0}, {0, -26}), 4);
  };
  DrawOutlinedShaded(cv, xf, {-14, -28, 14, 18}, drop, kLinePx, kInk, [](P p, float) {
    return p.x > 4 || p.y < -10 ? Hex(0xc9352f) : Hex(0xff5a4f);
  });
  Fill(cv, xf, {-9, 2, -1, 14}, [](P p) { return SdEllipse(p, {-5, 8}, 3, 4.5f); }, Hex(0xffd6d0));
  Put(name, cv, kWorldPixelsPerUnit);
}

void DrawSinBullet() {
  // A winged seed that spins as it drifts.
  Canvas cv(56, 56);
  ArtXform xf = Centre(cv).Rotated(-0.6f);
  // The wing is drawn before the seed, so the seed covers its root.
  DrawOutlinedShaded(cv, xf, {-6, -10, 26, 14}, [](P p) { return SdEllipse(p, {10, 2}, 15, 8); }, 3.5f, kInk,
                     [](P p, float) {
                       // Vertical distance from a slightly sloping line through the wing's centre;
                       // points within 1.2 pixels of it take the vein colour.
                       float vein = std::fabs(p.y - 2 - (p.x - 10) * 0.1f);
                       return vein < 1.2f ? Hex(0xb88a3a) : Hex(0xf2cf6a);
                     });
  DrawOutlinedShaded(cv, xf, {-22, -12, 2, 12}, [](P p) { return SdCircle(p, {-10, 0}, 9); }, kLinePx, kInk,
                     [](P p, float) { return p.y < -2 ? Hex(0x8a5a2a) : Hex(0xb87a3a); });
  Fill(cv, xf, {-16, 0, -8, 8}, [](P p) { return SdCircle(p, {-12, 3}, 2.5f); }, Hex(0xffe2b0));
  Put(kBulletSinSprite, cv, kWorldPixelsPerUnit);
}

void DrawPigeonBullet(int frame) {
  Canvas cv(72, 56);
  ArtXform xf = Centre(cv).Rotated(0.35f);  // nose down a little, flying left and down
  auto wing = [frame](P p) {
    // The wing is raised in frame 0 and lowered in frame 1.
    P tip = frame == 0 ? P{8, 24} : P{10, -20};
    return SdTriangle(p, {-4, 2}, {14, 2}, tip) - 2;
  };
  Rgba grey = Hex(0x9a98b2), dark = Hex(0x6f6c8a);
  // The lowered wing is painted before the body, in the darker grey, so it reads as being behind.
  // The raised wing is painted near the end, over the body.
  if (frame == 1) DrawOutlined(cv, xf, {-8, -26, 20, 6}, wing, 3.5f, kInk, dark);
  // Tail, body, head.
  DrawOutlined(cv, xf, {10, -10, 34, 8}, [](P p) { return SdTriangle(p, {14, 2}, {30, 7}, {30, -7}) - 2; }, 3.5f,
               kInk, dark);
  DrawOutlinedShaded(cv, xf, {-20, -14, 22, 14}, [](P p) { return SdEllipse(p, {2, 0}, 17, 10); }, kLinePx, kInk,
                     [grey](P p, float) { return p.y < -3 ? Hex(0xc9c7da) : grey; });
  DrawOutlinedShaded(cv, xf, {-30, -6, -6, 18}, [](P p) { return SdCircle(p, {-16, 6}, 9); }, kLinePx, kInk,
                     [](P p, float) { return p.x > -12 && p.y < 4 ? Hex(0x5fbf95) : Hex(0xa9a7bf); });
  DrawOutlined(cv, xf, {-34, 0, -20, 10}, [](P p) { return SdTriangle(p, {-23, 8}, {-23, 2}, {-31, 4}) - 0.5f; }, 2.5f,
               kInk, Hex(0xffa23a));
  DrawEye(cv, xf, {-18, 8}, 3.6f, -1, EyeMood::Open, 1.8f);
  if (frame == 0) DrawOutlined(cv, xf, {-8, -4, 20, 30}, wing, 3.5f, kInk, grey);
  Put(PigeonBulletSpriteName(frame), cv, kWorldPixelsPerUnit);
}

void DrawSplitBullet(int frame) {
  Canvas cv(80, 80);
  ArtXform xf = Centre(cv);
  // Frames 0 to 2 are the whole pod, with radius 20, 23 and 26. Later frames are the burst.
  if (frame <= 2) {
    // A seed pod that swells and cracks before it bursts.
    float r = 20.0f + 3.0f * float(frame);
    Rgba body = frame == 0 ? Hex(0x9b6bd6) : frame == 1 ? Hex(0xb47be0) : Hex(0xd08cf0);
    DrawOutlinedShaded(cv, xf, {-r - 2, -r - 2, r + 2, r + 2}, [r](P p) { return SdCircle(p, {0, 0}, r); }, kLinePx,
                       kInk, [=](P p, float) {
                         // The glow is strongest at the centre and fades to nothing at the rim.
                         // Its peak is 0.35 in frame 1 and 0.7 in frame 2.
                         float glow = frame == 0 ? 0.0f : Clamp01(1 - Len(p) / r) * 0.35f * float(frame);
                         Rgba c = p.x + p.y < -r * 0.6f ? Tone(body, 0.75f) : body;
                         return Mix(c, Hex(0xfff2a0), glow);
                       });
    Fill(cv, xf, {-4, -r, 4, r}, [r](P p) { return SdSegment(p, {0, -r * 0.8f}, {0, r * 0.8f}, 1.6f); },
         Tone(body, 0.6f));
    Fill(cv, xf, {-r, -4, r, 4}, [r](P p) { return SdSegment(p, {-r * 0.8f, 0}, {r * 0.8f, 0}, 1.6f); },
         Tone(body, 0.6f));
    if (frame >= 1) {
      // Cracks with light coming through.
      const P c1[3] = {{-r * 0.5f, r * 0.5f}, {-r * 0.2f, r * 0.2f}, {-r * 0.35f, -r * 0.1f}};
      // Three points make two joined segments, so the loop stops at 2 because it reads the point
      // after i.
      for (int i = 0; i < 2; ++i)
        Fill(cv, xf, {-r, -r, r, r}, [&, i](P p) { return SdSegment(p, c1[i], c1[i + 1], 1.8f); }, Hex(0xfff2a0));
      if (frame == 2)
        Fill(cv, xf, {0, -r, r, 0}, [r](P p) { return SdSegment(p, {r * 0.6f, -r * 0.2f}, {r * 0.2f, -r * 0.6f}, 1.8f); },
             Hex(0xfff2a0));
    }
    Fill(cv, xf, {-16, 6, -4, 18}, [](P p) { return SdEllipse(p, {-10, 11}, 5, 3.5f); }, Hex(0xffffff, 0.7f));
  } else {
    // The burst: a flash star and flying shards, then just the shards and a fading puff.
    float k = frame == 3 ? 1.0f : 0.55f;
    if (frame == 3)
      DrawOutlined(cv, xf, {-38, -38, 38, 38}, [](P p) { return SdStar(p, {0, 0}, 34, 16, 8, 0.2f); }, 3.5f, kInk,
                   Hex(0xfff07a));
    // The puff shrinks from radius 24 to about 16 and turns more transparent while the shards move
    // outwards.
    Fill(cv, xf, {-30, -30, 30, 30}, [k](P p) { return SdCircle(p, {0, 0}, 18 * k + 6); },
         Hex(0xffffff, frame == 3 ? 0.85f : 0.35f));
    for (int i = 0; i < 6; ++i) {
      // Six shards sit 60 degrees apart, turned by 0.3 radians. Their distance from the centre
      // grows from 22 to 32 pixels.
      float a = float(i) * kPi / 3 + 0.3f, dist = frame == 3 ? 22.0f : 32.0f;
      P c{std::cos(a) * dist, std::sin(a) * dist};
      DrawOutlined(cv, xf, {c.x - 8, c.y - 8, c.x + 8, c.y + 8},
                   [c, a](P p) {
                     P d{std::cos(a) * 5, std::sin(a) * 5};
                     // Here d points outwards with length 5, so the tip is at c + d. The two back
                     // corners lie 3.5 pixels either side of c - d, using d turned by a right
                     // angle.
                     return SdTriangle(p, c + d, c - d + P{d.y * 0.7f, -d.x * 0.7f}, c - d - P{d.y * 0.7f, -d.x * 0.7f});
                   },
                   2.5f, kInk, Hex(0xb47be0));
    }
  }
  Put(BulletSplitSpriteName(frame), cv, kWorldPixelsPerUnit);
}

void DrawPower(int frame) {
  // Rises and falls through the same middle value, so the loop returns to its start without a
  // jump.
  static const float kPulse[kPowerFrames] = {0.0f, 0.5f, 1.0f, 0.5f};
  float t = kPulse[frame];
  Canvas cv(80, 80);
  ArtXform xf = Centre(cv);
  // Ranges from 30 to 38, which stays inside the canvas half-size of 40 so the halo is not cut
  // off.
  float glow = 30 + 8 * t;
  FillShape(cv, xf, {-40, -40, 40, 40}, [glow](P p) { return SdCircle(p, {0, 0}, glow); }, [glow](P p, float) {
    // Opacity falls in a straight line from 0.75 at the centre to 0 at the rim, so the halo has no
    // visible edge. The clamp stops it going negative there.
    float k = 1 - Len(p) / glow;
    return Hex(0x8ff7ff, Clamp01(k) * 0.75f);
  });
  float r = 20 + 2 * t;
  DrawOutlinedShaded(cv, xf, {-r - 2, -r - 2, r + 2, r + 2}, [r](P p) { return SdCircle(p, {0, 0}, r); }, kLinePx, kInk,
                     [r](P p, float) {
                       // The gradient is centred up and left by 0.3 of the radius, which makes the
                       // ball look lit from that side. The lower-right rim comes out near 1.1 and
                       // is clamped to the darkest blue.
                       float k = Len(p - P{-r * 0.3f, r * 0.3f}) / (r * 1.3f);
                       return Mix(Hex(0x7ff0ff), Hex(0x2f9fe0), Clamp01(k));
                     });
  float sr = 12 + 2 * t;
  DrawOutlined(cv, xf, {-sr - 2, -sr - 2, sr + 2, sr + 2}, [sr](P p) { return SdStar(p, {0, -1}, sr, sr * 0.45f, 5, 0); },
               2.5f, kInk, Hex(0xfff27a));
  Fill(cv, xf, {-16, 4, -4, 16}, [](P p) { return SdEllipse(p, {-10, 10}, 4.5f, 3); }, Hex(0xffffff, 0.85f));
  Put(PowerSpriteName(frame), cv, kWorldPixelsPerUnit);
}

}  // namespace

void DrawHazardArt() {
  DrawSpike();
  for (int f = 0; f < kMovingSpikeFrames; ++f) DrawMovingSpike(false, f);
  for (int f = 0; f < kMovingSpikeFrames; ++f) DrawMovingSpike(true, f);
  DrawBullet(kBulletSprite, 40, 64, 1.0f);
  DrawBullet(kBulletSmallSprite, 28, 44, 0.68f);
  DrawSinBullet();
  for (int f = 0; f < kPigeonBulletFrames; ++f) DrawPigeonBullet(f);
  for (int f = 0; f < kBulletSplitFrames; ++f) DrawSplitBullet(f);
  for (int f = 0; f < kPowerFrames; ++f) DrawPower(f);
}

}  // namespace gelmo::art
// clang-format on
