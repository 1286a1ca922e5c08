// The three bosses. Each boss is one drawing function taking a small pose (bob, wing angle,
// lean, squash, eyes), so its frames stay in register with one another. Local frames are
// pixels with y up and the origin at the canvas centre; the owl and the pigeon face the player,
// the squirrel sits on the right wall facing left like the hazards.
#include "art/art_draw.hpp"

// The drawing calls keep each shape's outline and fill on the lines where a reader looks for them,
// which the formatter would spread over a dozen.
// clang-format off

namespace gelmo::art {
namespace {

// Draws the owl, squirrel and pigeon frames, plus a separate pigeon foot, from shapes instead of
// bitmaps. DrawBossArt fills a pose for each frame and passes it to that boss's drawing function,
// which builds one transform from it, paints shapes back to front on a fresh canvas and hands the
// result to Put under a catalogue name. Later shapes cover earlier ones, so the order of the
// drawing calls is the depth order. Poses are mostly written as positional initialisers, so
// reordering these fields would change or break the frames.
struct BossPose {
  float bob = 0;    // vertical offset, pixels
  float wing = 0;   // wing lift, radians
  // Positive values turn the body counter-clockwise on screen, negative ones clockwise.
  float lean = 0;   // whole-body rotation, radians
  // Scale about the local origin, not the feet: with ky at 0.9 the owl's soles, 95 below the
  // origin, move up to 85.5. Neither may be 0, because ArtXform::ToLocal divides by the scale.
  float kx = 1, ky = 1;
  EyeMood eyes = EyeMood::Open;
  bool open = false;  // beak or mouth open
};

// A wing as a rotated ellipse hinged at the shoulder.
void Wing(Canvas& cv, const ArtXform& body, P shoulder, float side, float lift, Rgba c, float len) {
  P s = body.ToPixel(shoulder);
  ArtXform w = body;
  // Rotation turns about the transform's origin, so moving the origin to the shoulder makes that
  // point the hinge. The body's squash and lean are kept from the copy.
  w.ox = s.x, w.oy = s.y;
  // Multiplying by side mirrors the turn, so a larger lift raises both wings. A lift of 0.4 adds
  // no turn; 0 lets the wing hang 0.4 radians lower.
  w = w.Rotated(side * (lift - 0.4f));
  // The ellipse reaches 1.15 * len from the hinge, 80.5 for a len of 70, inside the box edge at
  // 90. Rasterising adds only the outline and a small margin to this box, so a shape reaching
  // further would be cut off.
  DrawOutlinedShaded(cv, w, {-len - 20, -len - 20, len + 20, len + 20},
                     [=](P p) { return SdEllipse(p, {side * len * 0.55f, -len * 0.15f}, len * 0.6f, len * 0.28f); },
                     kLinePx, kInk, [=](P p, float) {
                       // Using the absolute x mirrors the feather bars between the two wings. 400
                       // leaves a remainder of 4 in steps of 22, so bars are dark up to 1 from the
                       // hinge, then from 18 to 23, 40 to 45 and so on.
                       float band = std::fmod(std::fabs(p.x) + 400, 22.0f);
                       return band < 5 ? Tone(c, 0.78f) : c;
                     });
}

// ---- owl ------------------------------------------------------------------------------------------

void DrawOwl(const BossPose& pose, const std::string& name) {
  Canvas cv(240, 240);
  // Pixel y grows downwards, so subtracting bob lifts the figure.
  ArtXform xf = ArtXform::At(120, 128 - pose.bob, 1).Scaled(pose.kx, pose.ky).Rotated(pose.lean);
  Rgba brown = Hex(0x8a5a3a), cream = Hex(0xf3dcb0);
  // Wings go first: the shoulders at x = 58 lie inside the body, which then hides their inner
  // ends.
  Wing(cv, xf, {-58, 10}, -1, pose.wing, Hex(0x6e4429), 70);
  Wing(cv, xf, {58, 10}, 1, pose.wing, Hex(0x6e4429), 70);
  // Ear tufts.
  for (float side : {-1.0f, 1.0f})
    DrawOutlined(cv, xf, {side * 80 - 30, 50, side * 80 + 30, 110},
                 [side](P p) { return SdTriangle(p, {side * 30, 62}, {side * 70, 60}, {side * 78, 104}) - 3; }, kLinePx,
                 kInk, brown);
  // The smooth union fills the crease between trunk and head, so the two share one outline.
  auto body = [](P p) { return OpSmoothUnion(SdEllipse(p, {0, -10}, 70, 78), SdCircle(p, {0, 30}, 62), 20); };
  DrawOutlinedShaded(cv, xf, {-80, -95, 80, 95}, body, kLinePx + 1, kInk, [&](P p, float) {
    // The belly is a colour region, not a shape of its own, so it gets no outline. It is tested in
    // local units and therefore follows the squash and lean.
    float belly = SdEllipse(p, {0, -30}, 42, 50);
    if (belly < 0) {
      // Chevron feathers on the belly.
      float v = std::fmod(p.y + std::fabs(p.x) * 0.5f + 400, 16.0f);
      // Adding half of the absolute x makes each stripe peak in the middle and fall to both sides,
      // 3 high in every 16. The 400 keeps the fmod argument positive, since the belly goes down to
      // y = -80 and fmod keeps the sign of its input.
      return v < 3 ? Hex(0xc9a57a) : cream;
    }
    return p.x > 40 ? Tone(brown, 0.82f) : brown;
  });
  // Facial disc, eyes, beak.
  for (float side : {-1.0f, 1.0f}) {
    P c{side * 27, 34};
    DrawOutlined(cv, xf, {c.x - 30, c.y - 30, c.x + 30, c.y + 30}, [c](P p) { return SdCircle(p, c, 25); }, 3, kInk,
                 Hex(0xf7e7c4));
    // The owl has its own large amber eyes for these two moods; other moods go through the shared
    // DrawEye.
    if (pose.eyes == EyeMood::Open || pose.eyes == EyeMood::Fierce) {
      DrawOutlined(cv, xf, {c.x - 20, c.y - 20, c.x + 20, c.y + 20}, [c](P p) { return SdCircle(p, c, 15); }, 3, kInk,
                   Hex(0xffb21f));
      Fill(cv, xf, {c.x - 12, c.y - 12, c.x + 12, c.y + 12}, [c](P p) { return SdCircle(p, c, 8); }, kInk);
      // The glint is not multiplied by side, so it sits at the upper left of both pupils.
      Fill(cv, xf, {c.x - 8, c.y, c.x, c.y + 8}, [c](P p) { return SdCircle(p, {c.x - 3, c.y + 4}, 3); }, kWhite);
      // The brow drops towards the beak on both sides: for the right eye, centred at (27, 34), it
      // runs from (49, 60) down to (11, 50).
      if (pose.eyes == EyeMood::Fierce)
        Fill(cv, xf, {c.x - 30, c.y + 10, c.x + 30, c.y + 36},
             [c, side](P p) { return SdSegment(p, {c.x + side * 22, c.y + 26}, {c.x - side * 16, c.y + 16}, 4.5f); },
             kInk);
    } else {
      DrawEye(cv, xf, c, 16, 0, pose.eyes, 3);
    }
  }
  // Opening the beak only lowers its tip, from y = 4 to y = -2. Subtracting 2 from the distance
  // grows the triangle and rounds its corners.
  DrawOutlined(cv, xf, {-14, -2, 14, 26},
               [&](P p) { return SdTriangle(p, {-10, 20}, {10, 20}, {0, pose.open ? -2.0f : 4.0f}) - 2; }, 3, kInk,
               Hex(0xffa23a));
  // Feet.
  for (float side : {-1.0f, 1.0f})
    DrawOutlined(cv, xf, {side * 26 - 18, -100, side * 26 + 18, -78},
                 [side](P p) { return SdRoundRect(p, {side * 26, -88}, 14, 7, 6); }, 3, kInk, Hex(0xffa23a));
  Put(name, cv, kWorldPixelsPerUnit);
}

// ---- squirrel ---------------------------------------------------------------------------------------

void DrawSquirrel(const BossPose& pose, const std::string& name) {
  Canvas cv(240, 240);
  ArtXform xf = ArtXform::At(112, 112 - pose.bob, 1).Scaled(pose.kx, pose.ky).Rotated(pose.lean);
  Rgba fur = Hex(0xc8682c), light = Hex(0xf6d5a0);
  // Tail towards the wall (right), swaying with `wing`.
  ArtXform tail = xf;
  // The root is mapped through the body transform, so the tail stays attached when the body bobs,
  // leans or squashes.
  P root = xf.ToPixel({40, -50});
  tail.ox = root.x, tail.oy = root.y;
  // Half the wing value is used, negated so that a positive one swings the tail top right: 0.2
  // gives 0.1 radians, about 10 pixels at 100 above the root.
  tail = tail.Rotated(-pose.wing * 0.5f);
  auto tailSd = [](P p) {
    float a = SdEllipse(p, {30, 40}, 34, 62);
    float b = SdCircle(p, {18, 108}, 34);
    float c = SdCircle(p, {-10, 120}, 20);
    return OpSmoothUnion(OpSmoothUnion(a, b, 16), c, 10);
  };
  DrawOutlinedShaded(cv, tail, {-40, -30, 70, 150}, tailSd, kLinePx + 1, kInk, [&](P p, float) {
    return SdEllipse(p, {24, 60}, 12, 58) < 0 ? Hex(0xf3b27a) : Hex(0xb55a24);
  });
  // Body and head.
  DrawOutlinedShaded(cv, xf, {-60, -95, 65, 40}, [](P p) { return SdEllipse(p, {5, -35}, 52, 58); }, kLinePx + 1,
                     kInk, [&](P p, float) { return SdEllipse(p, {-12, -40}, 28, 40) < 0 ? light : fur; });
  // Ears come before the head so that it overlaps their bases. The two offsets lie 25 either side
  // of the head's centre at x = -15.
  for (float ex : {-40.0f, 10.0f})
    DrawOutlined(cv, xf, {ex - 22, 60, ex + 22, 110},
                 [ex](P p) { return SdTriangle(p, {ex - 14, 64}, {ex + 14, 66}, {ex + 4, 104}) - 3; }, kLinePx, kInk,
                 fur);
  DrawOutlinedShaded(cv, xf, {-70, -5, 40, 85}, [](P p) { return SdEllipse(p, {-15, 38}, 46, 40); }, kLinePx + 1,
                     kInk, [&](P p, float) { return SdEllipse(p, {-38, 20}, 22, 16) < 0 ? light : fur; });
  // The look value of -1 shifts the pupils left by 0.28 of the eye radius, about 3 pixels here.
  DrawEye(cv, xf, {-30, 46}, 11, -1, pose.eyes, 3);
  DrawEye(cv, xf, {2, 46}, 10, -1, pose.eyes, 3);
  Fill(cv, xf, {-62, 20, -44, 36}, [](P p) { return SdCircle(p, {-54, 28}, 5); }, kInk);  // nose
  if (pose.open)
    DrawOutlined(cv, xf, {-52, 6, -30, 24}, [](P p) { return SdEllipse(p, {-41, 14}, 8, 6); }, 2.5f, kInk,
                 Hex(0x8a1d2e));
  // Drawn after the open mouth so the tooth lies over it; it shows with the mouth closed too.
  DrawOutlined(cv, xf, {-50, 0, -34, 14}, [](P p) { return SdRoundRect(p, {-42, 6}, 6, 6, 2); }, 2.5f, kInk, kWhite);
  // Paws: holding an acorn.
  DrawOutlinedShaded(cv, xf, {-52, -40, -16, -4}, [](P p) { return SdEllipse(p, {-34, -22}, 14, 15); }, 3, kInk,
                     [](P p, float) { return p.y > -14 ? Hex(0x6e4429) : Hex(0xc58a3a); });
  // Painted after the acorn, so the paws overlap its left edge and seem to grip it.
  for (float py : {-16.0f, -30.0f})
    DrawOutlined(cv, xf, {-60, py - 12, -30, py + 12}, [py](P p) { return SdEllipse(p, {-46, py}, 10, 8); }, 3, kInk,
                 fur);
  // Hind foot.
  DrawOutlined(cv, xf, {-40, -100, 30, -80}, [](P p) { return SdRoundRect(p, {-8, -90}, 30, 9, 8); }, 3, kInk, fur);
  Put(name, cv, kSquirrelPixelsPerUnit);
}

// ---- pigeon -----------------------------------------------------------------------------------------

void DrawPigeon(const BossPose& pose, bool defence, const std::string& name) {
  Canvas cv(240, 220);
  ArtXform xf = ArtXform::At(120, 112 - pose.bob, 1).Scaled(pose.kx, pose.ky).Rotated(pose.lean);
  Rgba grey = Hex(0x9a98b2), dark = Hex(0x6f6c8a);
  // Spread wings belong behind the body. In defence they are skipped, pose.wing has no effect, and
  // folded wings are painted over the front further down.
  if (!defence) {
    Wing(cv, xf, {-46, 10}, -1, pose.wing, dark, 56);
    Wing(cv, xf, {46, 10}, 1, pose.wing, dark, 56);
  }
  DrawOutlinedShaded(cv, xf, {-75, -95, 75, 60}, [](P p) { return SdEllipse(p, {0, -20}, 66, 72); }, kLinePx + 1, kInk,
                     [&](P p, float) {
                       // Neck stripes 15 wide alternate in colour; 300 keeps the fmod argument
                       // positive across the whole body, whose left edge is near x = -66.
                       if (p.y > 12) return std::fmod(p.x + 300, 30.0f) < 15 ? Hex(0x5fbf95) : Hex(0x9a6fc0);
                       return p.x > 36 ? Tone(grey, 0.85f) : grey;
                     });
  DrawOutlinedShaded(cv, xf, {-50, 20, 50, 105}, [](P p) { return SdCircle(p, {0, 60}, 38); }, kLinePx + 1, kInk,
                     [&](P p, float) { return p.y < 34 ? Hex(0x7fcfa5) : Hex(0xb3b1c8); });
  DrawEye(cv, xf, {-17, 68}, 11, 0, pose.eyes, 3);
  DrawEye(cv, xf, {17, 68}, 11, 0, pose.eyes, 3);
  // When open, the lower half's tip is at y = 26 against 34 for the upper. When closed, the huge
  // distance drops it from the union. Joining both halves in one shape gives them a single
  // outline.
  float gape = pose.open ? 10.0f : 0.0f;
  DrawOutlined(cv, xf, {-16, 24 - gape, 16, 56}, [gape](P p) {
    return OpUnion(SdTriangle(p, {-11, 52}, {11, 52}, {0, 34}) - 2,
                   gape > 0 ? SdTriangle(p, {-8, 38}, {8, 38}, {0, 36 - gape}) - 2 : 1e9f);
  }, 3, kInk, Hex(0xffa23a));
  Fill(cv, xf, {-10, 50, 10, 62}, [](P p) { return SdEllipse(p, {0, 55}, 7, 4); }, Hex(0xf4f2ff));  // cere
  if (defence) {
    // Wings folded across the body as a shield.
    for (float side : {-1.0f, 1.0f})
      DrawOutlinedShaded(cv, xf, {-80, -90, 80, 30},
                         [side](P p) { return SdEllipse(p, {side * 26, -30}, 42, 58); }, kLinePx, kInk,
                         [&](P p, float) { return std::fmod(p.y + 400, 20.0f) < 5 ? Tone(dark, 0.78f) : dark; });
    // Painted last of the shield, over the place where the two wings meet.
    DrawOutlined(cv, xf, {-30, -50, 30, 10}, [](P p) { return SdStar(p, {0, -20}, 22, 10, 4, 0); }, 3, kInk,
                 Hex(0x9fe3ff));
  }
  for (float side : {-1.0f, 1.0f})
    DrawOutlined(cv, xf, {side * 22 - 16, -104, side * 22 + 16, -84},
                 [side](P p) { return SdRoundRect(p, {side * 22, -94}, 12, 6, 5); }, 3, kInk, Hex(0xff8a5c));
  Put(name, cv, kWorldPixelsPerUnit);
}

void DrawPigeonHand() {
  Canvas cv(72, 72);
  ArtXform xf = ArtXform::At(36, 36, 1);
  // The leg reaches y = 38 but the canvas ends at 36, so its top is cut by the edge instead of
  // closing in a rounded outline.
  DrawOutlined(cv, xf, {-10, 6, 10, 36}, [](P p) { return SdSegment(p, {0, 10}, {0, 32}, 6); }, 3.5f, kInk,
               Hex(0xff8a5c));
  for (int i = -1; i <= 1; ++i) {
    // The toes fan out around straight down, 0.55 radians apart. The middle tip lands at (0, -26),
    // the outer ones near (-15.7, -21.6) and (15.7, -21.6).
    float a = -kPi / 2 + float(i) * 0.55f;
    P tip{std::cos(a) * 30, std::sin(a) * 30 + 4};
    DrawOutlined(cv, xf, {-34, -34, 34, 16}, [tip](P p) { return SdSegment(p, {0, 6}, tip, 5); }, 3.5f, kInk,
                 Hex(0xff8a5c));
    // The claw extends the tip away from the origin. The middle one ends at y = -29.1, and with
    // radius 3 and outline 2.5 it reaches about -34.6, just inside the canvas edge at -36.
    P t2 = tip * 1.12f;
    DrawOutlined(cv, xf, {-36, -36, 36, 16}, [tip, t2](P p) { return SdSegment(p, tip, t2, 3); }, 2.5f, kInk,
                 Hex(0x3a3048));
  }
  // The pad comes last to cover the point where leg and toes join.
  DrawOutlined(cv, xf, {-14, -6, 14, 20}, [](P p) { return SdCircle(p, {0, 6}, 10); }, 3.5f, kInk, Hex(0xff9f70));
  Put(kPigeonHandSprite, cv, kWorldPixelsPerUnit);
}

}  // namespace

// Put stages or registers pictures in call order, so the calls follow the order of kBossAnims,
// with the foot after the bosses as in ArtSpriteNames. Adding or removing a frame means changing
// the count in that table as well.
void DrawBossArt() {
  using E = EyeMood;
  // The last value repeats the second, so the wings rise and fall evenly when the four frames
  // loop.
  const float idleWing[4] = {0.0f, 0.25f, 0.45f, 0.25f};
  for (int k = 0; k < 4; ++k) {
    BossPose p{float(k % 2) * 4, idleWing[k], 0, 1, 1, k == 2 ? E::Blink : E::Open};
    DrawOwl(p, BossSpriteName(BossKind::Owl, BossAnim::Idle, k));
  }
  // The strike runs from raised wings, through a clockwise lean of 0.35, to a lean of 0.7 with the
  // wings down and the body stretched.
  DrawOwl({6, 1.1f, 0, 1, 1, E::Fierce, true}, BossSpriteName(BossKind::Owl, BossAnim::Attack, 0));
  DrawOwl({0, 0.7f, -0.35f, 1.05f, 0.95f, E::Fierce, true}, BossSpriteName(BossKind::Owl, BossAnim::Attack, 1));
  DrawOwl({-6, -0.2f, -0.7f, 0.9f, 1.08f, E::Fierce, false}, BossSpriteName(BossKind::Owl, BossAnim::Attack, 2));
  DrawOwl({0, 0.6f, 0.1f, 1.08f, 0.9f, E::Hurt, true}, BossSpriteName(BossKind::Owl, BossAnim::Hurt, 0));

  const float sway[4] = {0.0f, 0.12f, 0.2f, 0.12f};
  for (int k = 0; k < 4; ++k) {
    BossPose p{float(k % 2) * 3, sway[k], 0, 1, 1, k == 3 ? E::Blink : E::Open};
    DrawSquirrel(p, BossSpriteName(BossKind::Squirrel, BossAnim::Idle, k));
  }
  // The jump starts low and wide, stretches tall with the tail swung left, then flattens again.
  DrawSquirrel({-8, 0.3f, 0.1f, 1.08f, 0.9f, E::Fierce, false}, BossSpriteName(BossKind::Squirrel, BossAnim::Jump, 0));
  DrawSquirrel({-4, -0.4f, 0.2f, 0.94f, 1.05f, E::Fierce, true}, BossSpriteName(BossKind::Squirrel, BossAnim::Jump, 1));
  DrawSquirrel({0, 0.2f, 0.05f, 1.06f, 0.94f, E::Open, true}, BossSpriteName(BossKind::Squirrel, BossAnim::Jump, 2));
  DrawSquirrel({0, 0.5f, -0.1f, 1.05f, 0.95f, E::Hurt, true}, BossSpriteName(BossKind::Squirrel, BossAnim::Hurt, 0));

  const float flap[4] = {0.1f, 0.45f, 0.8f, 0.45f};
  for (int k = 0; k < 4; ++k)
    DrawPigeon({float(k % 2) * 4, flap[k], 0, 1, 1, k == 2 ? E::Blink : E::Open}, false,
               BossSpriteName(BossKind::Pigeon, BossAnim::Idle, k));
  // Only the bob differs between these two frames, 0 and then 3 pixels.
  for (int k = 0; k < 2; ++k)
    DrawPigeon({float(k) * 3, 0, 0, 1, 1, E::Fierce}, true, BossSpriteName(BossKind::Pigeon, BossAnim::Defence, k));
  // The wings beat from 0.7 radians above their unturned position to 0.7 below it (lifts 1.1 and
  // -0.3 around 0.4) while the body flattens to 0.9.
  DrawPigeon({4, 1.1f, 0, 1, 1, E::Fierce, true}, false, BossSpriteName(BossKind::Pigeon, BossAnim::Attack, 0));
  DrawPigeon({0, 0.2f, 0, 1.06f, 0.94f, E::Fierce, true}, false, BossSpriteName(BossKind::Pigeon, BossAnim::Attack, 1));
  DrawPigeon({-4, -0.3f, 0, 1.1f, 0.9f, E::Fierce, true}, false, BossSpriteName(BossKind::Pigeon, BossAnim::Attack, 2));
  DrawPigeon({0, 0.6f, 0.12f, 1.05f, 0.95f, E::Hurt, true}, false, BossSpriteName(BossKind::Pigeon, BossAnim::Hurt, 0));
  DrawPigeonHand();
}

}  // namespace gelmo::art
// clang-format on
