// The gelmo: a soft jelly gumdrop with a face, drawn in thirteen skins and four clip families.
//
// Every frame is one `Pose` (squash, lean, eyes, hands, fist) applied to the same drawing code,
// so a skin's accessories ride along with the body's squash instead of being pasted on. The body
// xform is anchored at the middle of the body's base, which keeps the blob sitting in place while
// it squishes. Frames are registered upright (see art.hpp).
#include <array>

#include "art/art_draw.hpp"

// The drawing calls keep each shape's outline and fill on the lines where a reader looks for them,
// which the formatter would spread over a dozen.
// clang-format off

namespace gelmo::art {
namespace {

// Paints each gelmo frame in layers from back to front, so a later shape covers an earlier one.
// DrawGelmoArt walks skins, clip families and frames, and gives DrawFrame a new canvas and one
// pose for each. DrawFrame turns the pose into a single transform, which the body, face, hands and
// accessories share, while the speed lines stay in canvas pixels. Shapes are distance functions in
// body units, negative inside, with y up and the origin at the body's base. A finished canvas goes
// to Put under its sprite name, and nothing drawn carries over to the next frame.
constexpr int kW = kGelmoFrameWidth;
constexpr int kH = kGelmoFrameHeight;
constexpr float kUnitPx = 44.0f;  // body half-width in pixels: the body is 88 px (~0.9 units)
constexpr float kBaseX = 74.0f, kBaseY = 114.0f;

// Each value stands for a pair of hand positions, which HandPos looks up.
enum class Hands { Grip, Tuck, Reach, Spread };

// The pose table fills these members by position and leaves off trailing ones, so their order and
// default values are part of the table's meaning. A new member belongs at the end.
struct Pose {
  float kx = 1, ky = 1;  // squash of the body
  float lean = 0;        // radians, positive leans back (counter-clockwise)
  EyeMood eyes = EyeMood::Open;
  Hands hands = Hands::Grip;
  float fist = -1;  // <0 no fist; 0..1 how far up the punching fist is
  bool impact = false;
  float speed = 0;  // strength of the speed lines behind
  float dy = 0;     // lift of the whole body in local units
};

// idle, jump, cross, attack; four frames each.
constexpr std::array<std::array<Pose, 4>, 4> kPoses = {{
    {{{1.00f, 1.00f, 0.00f, EyeMood::Open, Hands::Grip},
      {1.04f, 0.96f, 0.00f, EyeMood::Open, Hands::Grip},
      {1.08f, 0.92f, 0.00f, EyeMood::Blink, Hands::Grip},
      {1.03f, 0.98f, 0.00f, EyeMood::Open, Hands::Grip}}},
    {{{1.14f, 0.84f, 0.05f, EyeMood::Fierce, Hands::Tuck},
      {0.86f, 1.16f, 0.10f, EyeMood::Open, Hands::Spread, -1, false, 0, 0.10f},
      {1.00f, 1.02f, 0.04f, EyeMood::Happy, Hands::Spread, -1, false, 0, 0.18f},
      {1.10f, 0.90f, 0.00f, EyeMood::Open, Hands::Grip}}},
    {{{1.06f, 0.93f, -0.06f, EyeMood::Fierce, Hands::Reach, -1, false, 0.3f},
      {1.14f, 0.84f, -0.10f, EyeMood::Fierce, Hands::Reach, -1, false, 1.0f, 0.05f},
      {1.11f, 0.86f, -0.08f, EyeMood::Happy, Hands::Reach, -1, false, 0.8f, 0.05f},
      {1.06f, 0.95f, -0.03f, EyeMood::Open, Hands::Grip, -1, false, 0.2f}}},
    {{{1.08f, 0.92f, 0.10f, EyeMood::Fierce, Hands::Tuck, 0.0f},
      {0.92f, 1.06f, -0.04f, EyeMood::Fierce, Hands::Tuck, 1.0f},
      {0.90f, 1.08f, -0.05f, EyeMood::Fierce, Hands::Tuck, 1.0f, true},
      {1.02f, 0.98f, 0.02f, EyeMood::Open, Hands::Tuck, 0.45f}}},
}};

// The lower ellipse runs from y 0 to 0.96 and the upper circle tops out at 1.6. They melt together
// where their distances differ by less than 0.3. Ears, crown, flames and the sushi topping are
// placed against this outline, so changing it means moving them too.
float SdBody(P p) {
  return OpSmoothUnion(SdEllipse(p, {0, 0.48f}, 1.0f, 0.48f), SdCircle(p, {0, 0.86f}, 0.74f), 0.3f);
}
// Leaves 0.05 units, or 2.2 pixels at rest, around the body for the outline. It must grow if
// SdBody does.
constexpr Rect kBodyRect{-1.05f, -0.05f, 1.05f, 1.65f};

struct Look {
  Rgba body, shadow, light;
};

// The switch has no default, so a compiler can warn when a new skin lacks colours. The return
// after it serves only values outside the listed skins.
Look LookOf(Skin s) {
  switch (s) {
    case Skin::Black: return {Hex(0x3b3b4c), Hex(0x25252f), Hex(0x7a7a96)};
    case Skin::Bunny: return {Hex(0xf7f2fb), Hex(0xd4cae6), Hex(0xffffff)};
    case Skin::Crown: return {Hex(0x6f8cff), Hex(0x4a5fd0), Hex(0xc9d4ff)};
    case Skin::Default: return {Hex(0x6cd46a), Hex(0x3e9e4e), Hex(0xd4ffc4)};
    case Skin::Feather: return {Hex(0xb9a3f2), Hex(0x8a72cf), Hex(0xeee6ff)};
    case Skin::Gold: return {Hex(0xf0ac1a), Hex(0xa9650a), Hex(0xfff3b0)};
    case Skin::Ice: return {Hex(0xbdeeff), Hex(0x78bde6), Hex(0xffffff)};
    case Skin::Lava: return {Hex(0xc9351f), Hex(0x7e1a14), Hex(0xff9a52)};
    case Skin::Pink: return {Hex(0xff9fd0), Hex(0xe06aa8), Hex(0xffe2f2)};
    case Skin::Rainbow: return {Hex(0xffffff), Hex(0x000000, 0.22f), Hex(0xffffff)};
    case Skin::Smile: return {Hex(0xffe54a), Hex(0xf0b428), Hex(0xfffbd8)};
    case Skin::Squirrel: return {Hex(0xd9843a), Hex(0xa95a26), Hex(0xffd1a0)};
    case Skin::Sushi: return {Hex(0xf6f0df), Hex(0xd6ccb2), Hex(0xffffff)};
  }
  return {};
}

// Ordered from the top of the body to the bottom. DrawHands and DrawFist also pick single entries
// by index.
constexpr Rgba kRainbow[6] = {Hex(0xff5b5b), Hex(0xffa63d), Hex(0xffe14a),
                              Hex(0x64d86a), Hex(0x4fa8ff), Hex(0xa77bff)};

// Base colour of the body at p, before shadow and highlight.
Rgba BodyColour(Skin s, const Look& look, P p) {
  switch (s) {
    case Skin::Rainbow: {
      // Turns height into a stripe number, with stripes about 0.29 units high that rise to the
      // right. At (0, 1.0) t is 0.7 * 3.4 = 2.38, so the stripe is 2 and the point lies 0.38 of
      // the way through it.
      float t = (1.7f - p.y + 0.25f * p.x) * 3.4f;
      int i = int(std::floor(t));
      float f = t - i;
      // Points above the first stripe or below the last would index outside the array, so both
      // ends are clamped. In stripe 5 both indices are 5 and the colour stays flat.
      int a = std::clamp(i, 0, 5), b = std::clamp(i + 1, 0, 5);
      // Blends only in the last fifth of a stripe: f = 0.5 gives the pure colour, f = 0.9 an even
      // mix with the next one.
      return Mix(kRainbow[a], kRainbow[b], SmoothStep(0.8f, 1.0f, f));
    }
    case Skin::Sushi: {
      // Rice grains: one small ellipse per cell at a hashed offset.
      float gx = p.x / 0.17f, gy = p.y / 0.12f;
      // Floor is needed because the body spans negative x. A plain cast would round -0.3 to 0 and
      // merge two columns of cells into one.
      int cx = int(std::floor(gx)), cy = int(std::floor(gy));
      // The offset depends on the cell alone, so a grain keeps its place on the body from frame to
      // frame. The differing last arguments keep the x and y shifts from being the same number.
      float ox = Hash01(cx, cy, 7) * 0.4f - 0.2f, oy = Hash01(cx, cy, 9) * 0.4f - 0.2f;
      float fx = gx - cx - 0.5f - ox, fy = gy - cy - 0.5f - oy;
      // Weighting y by 2.2 flattens the grain. Its white core reaches 0.3 cells sideways but about
      // 0.2 cells up and down, and the darker ring outside it separates neighbouring grains.
      float d = std::sqrt(fx * fx * 1.0f + fy * fy * 2.2f);
      return d < 0.3f ? Hex(0xffffff) : (d < 0.42f ? Hex(0xe2d9c0) : look.body);
    }
    case Skin::Lava: {
      // Adding 100 keeps the noise coordinates positive over the whole body; x = -1.05 becomes 58.
      float n = ValueNoise(p.x * 40 + 100, p.y * 40 + 100, 9, 0, 31);
      // Folds the noise so that its middle value becomes a ridge: n = 0.5 gives 1, while 0.42 and
      // 0.58 both give 0.84. The glow starts at 0.86, so just thin winding lines light up.
      float crack = 1 - std::fabs(2 * n - 1);
      float glow = SmoothStep(0.86f, 0.96f, crack);
      // The rock darkens towards the top, reaching a half mix at y = 1.6.
      Rgba base = Mix(look.body, Hex(0x8e1f16), Clamp01(p.y / 1.6f) * 0.5f);
      return Mix(base, Hex(0xffd03a), glow);
    }
    case Skin::Squirrel: {
      // The pale patch sits right of centre, on the side the face looks towards.
      float belly = SdEllipse(p, {0.35f, 0.5f}, 0.48f, 0.42f);
      return belly < 0 ? Hex(0xf8dcae) : look.body;
    }
    default: return look.body;
  }
}

void DrawBody(Canvas& cv, const ArtXform& xf, Skin s) {
  Look look = LookOf(s);
  const float ppu = xf.PxPerUnit();
  const P lightOff{-0.16f, 0.14f};
  // Points deeper than the nudge cannot be in the shadow rim, so the second distance is only
  // taken near the edge.
  const float rimPx = Len(lightOff) * ppu * 1.25f + 2;
  // The distance handed to the colour function is in pixels, while SdBody returns body units; that
  // is why rimPx and the second distance are multiplied by ppu. At 44 pixels per unit the nudge is
  // about 9.4 pixels long and rimPx about 13.7, which leaves slack beyond the nudge itself.
  DrawOutlinedShaded(cv, xf, kBodyRect, SdBody, kLinePx, kInk, [&](P p, float d) {
    Rgba c = BodyColour(s, look, p);
    // Lower-right rim in shadow: inside the body but outside a copy nudged towards the light.
    float sh = d < -rimPx ? 0.0f : Clamp01(0.5f + SdBody(p - lightOff) * ppu * 0.5f);
    // Rainbow darkens its own stripe colour, so the hues survive in the shadow where one shared
    // shadow colour would flatten them.
    if (s == Skin::Rainbow) return Mix(c, Tone(c, 0.72f), sh);
    // Sushi takes a weaker shadow, which lets the rice grains show through the rim.
    return Mix(c, look.shadow, sh * (s == Skin::Sushi ? 0.7f : 1.0f));
  });
  // Highlight: a soft oval and a dot, upper left.
  Rgba hl = WithAlpha(look.light, s == Skin::Black ? 0.7f : 0.9f);
  FillShape(cv, xf, {-0.8f, 0.95f, -0.1f, 1.5f},
            [](P p) { return SdEllipse(p, {-0.45f, 1.22f}, 0.24f, 0.12f); },
            [hl](P, float) { return hl; });
  FillShape(cv, xf, {-0.9f, 0.8f, -0.6f, 1.1f}, [](P p) { return SdCircle(p, {-0.74f, 0.95f}, 0.07f); },
            [hl](P, float) { return hl; });
}

// Distance to half a ring of radius r and half-thickness t. In the chosen half it measures to the
// circle; in the other half it measures to the nearer end point, which gives the stroke round
// ends. For the mouth, r = 0.13 and t = 0.035, so the point 0.13 below the centre yields -0.035,
// the middle of the stroke.
float SdArcBand(P p, P c, float r, float t, bool upper) {
  bool inHalf = upper ? p.y >= c.y : p.y <= c.y;
  if (inHalf) return std::fabs(Len(p - c) - r) - t;
  return std::min(Len(p - P{c.x - r, c.y}), Len(p - P{c.x + r, c.y})) - t;
}

// Features sit right of centre and the eyes look right, so the gelmo faces the wall it grips. Eyes
// come first, then cheeks, then the mouth, with the bunny's teeth laid over the mouth.
void DrawFace(Canvas& cv, const ArtXform& xf, Skin s, const Pose& pose) {
  const float eyeY = 0.92f;
  DrawEye(cv, xf, {0.12f, eyeY}, 0.2f, 1.0f, pose.eyes, 3.0f);
  DrawEye(cv, xf, {0.6f, eyeY}, 0.2f, 1.0f, pose.eyes, 3.0f);
  // Cheeks.
  Rgba blush = s == Skin::Lava ? Hex(0xffb040, 0.6f) : Hex(0xff6f8f, 0.45f);
  if (s != Skin::Black) {
    Fill(cv, xf, {-0.3f, 0.5f, 0.05f, 0.75f}, [](P p) { return SdEllipse(p, {-0.12f, 0.64f}, 0.13f, 0.08f); },
         blush);
    Fill(cv, xf, {0.7f, 0.5f, 1.0f, 0.75f}, [](P p) { return SdEllipse(p, {0.84f, 0.64f}, 0.11f, 0.08f); }, blush);
  }
  if (s == Skin::Smile) {
    // A big open grin with a tongue.
    auto grin = [](P p) {
      // The second term is negative below y = 0.7, so the intersection keeps the lower half of the
      // circle.
      return OpIntersect(SdCircle(p, {0.38f, 0.7f}, 0.3f), p.y - 0.7f);
    };
    DrawOutlinedShaded(cv, xf, {0.0f, 0.35f, 0.75f, 0.75f}, grin, 3.0f, kInk, [](P p, float) {
      return SdCircle(p, {0.38f, 0.36f}, 0.2f) < 0 ? Hex(0xff6f7d) : Hex(0x8a1d2e);
    });
    // The grin replaces the other mouths, so on this skin the pose's mood changes the eyes alone.
    return;
  }
  bool open = pose.eyes == EyeMood::Fierce || pose.eyes == EyeMood::Hurt;
  if (open) {
    DrawOutlined(cv, xf, {0.2f, 0.45f, 0.55f, 0.75f}, [](P p) { return SdEllipse(p, {0.38f, 0.6f}, 0.1f, 0.08f); },
                 2.5f, kInk, Hex(0x8a1d2e));
  } else {
    Fill(cv, xf, {0.15f, 0.5f, 0.6f, 0.75f}, [](P p) { return SdArcBand(p, {0.38f, 0.7f}, 0.13f, 0.035f, false); },
         kInk);
  }
  if (s == Skin::Bunny) {
    DrawOutlined(cv, xf, {0.3f, 0.38f, 0.5f, 0.6f}, [](P p) { return SdRoundRect(p, {0.4f, 0.52f}, 0.06f, 0.06f, 0.02f); },
                 2.0f, kInk, kWhite);
  }
}

// Grip and Reach put both hands on the right, one above the other. Tuck and Spread put hand 0 on
// the right and hand 1 on the left. Hand 0 is the one DrawHands leaves out while a fist is shown,
// so it has to stay on the right.
P HandPos(Hands h, int which) {
  switch (h) {
    case Hands::Grip: return which == 0 ? P{1.0f, 0.35f} : P{0.9f, 1.15f};
    case Hands::Tuck: return which == 0 ? P{0.85f, 0.3f} : P{-0.85f, 0.3f};
    case Hands::Reach: return which == 0 ? P{1.15f, 0.55f} : P{1.05f, 0.95f};
    case Hands::Spread: return which == 0 ? P{1.1f, 0.7f} : P{-1.1f, 0.7f};
  }
  return {};
}

void DrawHands(Canvas& cv, const ArtXform& xf, Skin s, const Pose& pose) {
  Look look = LookOf(s);
  // Rainbow's base colour is plain white, so its hands borrow a stripe colour. Lava uses a
  // brighter red than its body.
  Rgba c = s == Skin::Rainbow ? kRainbow[4] : (s == Skin::Lava ? Hex(0xe0502a) : look.body);
  for (int i = 0; i < 2; ++i) {
    if (pose.fist >= 0 && i == 0) continue;  // that hand is the fist
    P h = HandPos(pose.hands, i);
    DrawOutlined(cv, xf, {h.x - 0.2f, h.y - 0.2f, h.x + 0.2f, h.y + 0.2f},
                 [h](P p) { return SdEllipse(p, h, 0.15f, 0.13f); }, 3.0f, kInk, c);
  }
}

// The punching fist: an arm of jelly from the shoulder up to a big round fist.
void DrawFist(Canvas& cv, const ArtXform& xf, Skin s, const Pose& pose, bool armOnly) {
  Look look = LookOf(s);
  Rgba c = s == Skin::Rainbow ? kRainbow[0] : (s == Skin::Lava ? Hex(0xe0502a) : look.body);
  P shoulder{0.65f, 0.95f};
  // Slides the fist from beside the body to above it. At 0 it is at (1.0, 0.6), at 1 it is at
  // (0.6, 1.72), and the last attack frame's 0.45 puts it at about (0.82, 1.10).
  P fist{Lerp(1.0f, 0.6f, pose.fist), Lerp(0.6f, 1.72f, pose.fist)};
  // DrawFrame calls this twice per punching frame. The arm goes down before the body, which then
  // hides the shoulder end; the fist comes last, over the face and accessories.
  if (armOnly) {
    DrawOutlined(cv, xf, {-0.2f, 0.3f, 1.4f, 2.4f}, [&](P p) { return SdSegment(p, shoulder, fist, 0.1f); }, 3.0f,
                 kInk, c);
    return;
  }
  float r = 0.3f;
  DrawOutlinedShaded(cv, xf, {fist.x - 0.4f, fist.y - 0.4f, fist.x + 0.4f, fist.y + 0.4f},
                     [&](P p) { return SdRoundRect(p, fist, r, r * 0.9f, 0.2f); }, 3.5f, kInk, [&](P p, float) {
                       return p.x > fist.x + 0.12f || p.y < fist.y - 0.15f ? look.shadow : c;
                     });
  // Knuckle creases.
  for (int k = 0; k < 3; ++k) {
    float y = fist.y + 0.2f - k * 0.14f;
    Fill(cv, xf, {fist.x - 0.1f, y - 0.05f, fist.x + 0.3f, y + 0.05f},
         [&](P p) { return SdSegment(p, {fist.x + 0.05f, y}, {fist.x + 0.22f, y}, 0.018f); }, kInk);
  }
  if (pose.impact) {
    // The star lies up and right of the fist, at about (1.22, 2.02) when the arm is fully raised.
    P sc{fist.x + 0.62f, fist.y + 0.3f};
    DrawOutlined(cv, xf, {sc.x - 0.5f, sc.y - 0.5f, sc.x + 0.5f, sc.y + 0.5f},
                 [&](P p) { return SdStar(p, sc, 0.3f, 0.14f, 5, 0.3f); }, 3.0f, kInk, Hex(0xfff07a));
  }
}

void DrawSpeedLines(Canvas& cv, float strength) {
  if (strength <= 0) return;
  // Uses canvas pixels, so the streaks neither squash nor lean with the body. Local y points up,
  // so rows measured down from the canvas top are negated.
  ArtXform xf = ArtXform::At(0, 0, 1);
  const float ys[3] = {62, 80, 98};
  const float len[3] = {20, 28, 18};
  for (int i = 0; i < 3; ++i) {
    // The right end stays at x = 22 and strength stretches the line leftwards. A 28 pixel line at
    // strength 0.3 is 8.4 pixels long and starts at 13.6.
    float y = -ys[i], x1 = 22, x0 = x1 - len[i] * strength;
    Fill(cv, xf, {x0 - 4, y - 4, x1 + 4, y + 4}, [&](P p) { return SdSegment(p, {x0, y}, {x1, y}, 2.5f); },
         Hex(0xffffff, 0.85f));
  }
}

// ---- accessories -----------------------------------------------------------------------------------

void DrawBunnyEars(Canvas& cv, const ArtXform& xf) {
  for (int i = 0; i < 2; ++i) {
    float bx = i == 0 ? -0.35f : 0.18f, tilt = i == 0 ? 0.35f : 0.12f;
    ArtXform e = xf;
    // Moves the origin to the root of the ear before rotating, so the ear tilts about its root and
    // not about the body's base. The root is looked up through xf, so it follows the body's squash
    // and lean. Feather, crown and crystals use the same steps.
    e.ox = xf.ToPixel({bx, 1.4f}).x;
    e.oy = xf.ToPixel({bx, 1.4f}).y;
    e = e.Rotated(tilt);
    // The ellipse starts 0.05 below the root. The body is painted afterwards and covers the join.
    DrawOutlinedShaded(cv, e, {-0.3f, -0.1f, 0.3f, 1.0f}, [](P p) { return SdEllipse(p, {0, 0.45f}, 0.2f, 0.5f); },
                       kLinePx, kInk, [](P p, float) {
                         return SdEllipse(p, {0.02f, 0.42f}, 0.09f, 0.34f) < 0 ? Hex(0xffa6c4) : Hex(0xf7f2fb);
                       });
  }
}

void DrawSquirrelTail(Canvas& cv, const ArtXform& xf) {
  // A bushy S-curl behind the body: a fat blob with a curl at its top.
  auto tail = [](P p) {
    float a = SdEllipse(p, {-1.05f, 0.7f}, 0.38f, 0.62f);
    float b = SdCircle(p, {-1.1f, 1.45f}, 0.36f);
    float c = SdCircle(p, {-0.75f, 1.62f}, 0.22f);
    // The main mass and the upper curl blend first, then the small tip joins with a tighter radius
    // so it stays distinct.
    return OpSmoothUnion(OpSmoothUnion(a, b, 0.2f), c, 0.15f);
  };
  DrawOutlinedShaded(cv, xf, {-1.55f, 0.0f, -0.45f, 1.9f}, tail, kLinePx, kInk, [](P p, float) {
    float stripe = SdEllipse(p, {-1.12f, 0.95f}, 0.16f, 0.7f);
    return stripe < 0 ? Hex(0xf3c28a) : Hex(0xc86f2e);
  });
  // Ears with tufts.
  for (int i = 0; i < 2; ++i) {
    float x = i == 0 ? -0.3f : 0.35f;
    P a{x - 0.2f, 1.38f}, b{x + 0.18f, 1.42f}, c{x - 0.05f, 1.85f};
    // Subtracting 0.04 from the distance grows the triangle by that much and rounds its corners.
    // The bow, spikes and beaks use the same trick.
    DrawOutlined(cv, xf, {x - 0.35f, 1.3f, x + 0.3f, 1.95f}, [=](P p) { return SdTriangle(p, a, b, c) - 0.04f; },
                 kLinePx, kInk, Hex(0xd9843a));
  }
}

void DrawFeather(Canvas& cv, const ArtXform& xf) {
  ArtXform e = xf;
  P base = xf.ToPixel({-0.2f, 1.45f});
  e.ox = base.x, e.oy = base.y;
  e = e.Rotated(0.45f);
  auto vane = [](P p) {
    float body = SdEllipse(p, {0, 0.55f}, 0.2f, 0.6f);
    return OpSubtract(body, SdCircle(p, {0.32f, 1.0f}, 0.14f));  // a notch in the vane
  };
  DrawOutlinedShaded(cv, e, {-0.3f, -0.1f, 0.3f, 1.2f}, vane, kLinePx, kInk, [](P p, float) {
    // std::fmod keeps the sign of its first argument, so adding 10 keeps the result positive below
    // y = 0. At y = 0.45 the remainder is 0.05, a dark bar; at 0.6 it is 0.2, light vane.
    float band = std::fmod(p.y + 10.0f, 0.26f);
    return band < 0.1f ? Hex(0x7b4d2a) : Hex(0xe8d2a8);
  });
  Fill(cv, e, {-0.05f, -0.1f, 0.05f, 1.1f}, [](P p) { return SdSegment(p, {0, -0.05f}, {0, 1.05f}, 0.025f); },
       kInk);
}

void DrawCrown(Canvas& cv, const ArtXform& xf) {
  ArtXform e = xf;
  P base = xf.ToPixel({0.05f, 1.5f});
  e.ox = base.x, e.oy = base.y;
  e = e.Rotated(-0.12f);
  // The points run around the outline in order: the two base corners, then spikes and dips from
  // right to left. Reordering them would make the edges cross.
  const P v[7] = {{-0.42f, 0.0f}, {0.42f, 0.0f}, {0.48f, 0.5f}, {0.22f, 0.25f}, {0.0f, 0.6f}, {-0.22f, 0.25f},
                  {-0.48f, 0.5f}};
  DrawOutlinedShaded(cv, e, {-0.55f, -0.05f, 0.55f, 0.65f}, [&](P p) { return SdPolygon(p, v); }, kLinePx, kInk,
                     [](P p, float) { return p.y < 0.12f ? Hex(0xe7a21a) : Hex(0xffd54a); });
  const P gems[3] = {{-0.48f, 0.52f}, {0.0f, 0.62f}, {0.48f, 0.52f}};
  // Gems are drawn after the crown so they cap the tips of its spikes.
  for (const P& g : gems)
    DrawOutlined(cv, e, {g.x - 0.12f, g.y - 0.12f, g.x + 0.12f, g.y + 0.12f},
                 [g](P p) { return SdCircle(p, g, 0.07f); }, 2.5f, kInk, Hex(0xff4d6d));
  DrawOutlined(cv, e, {-0.12f, 0.0f, 0.12f, 0.25f}, [](P p) { return SdCircle(p, {0, 0.12f}, 0.08f); }, 2.5f, kInk,
               Hex(0x4fd1ff));
}

void DrawBow(Canvas& cv, const ArtXform& xf) {
  P c{-0.4f, 1.42f};
  auto bow = [c](P p) {
    // Both loops share the corner c and meet there; the round knot drawn afterwards hides the
    // meeting point.
    float l = SdTriangle(p, c, {c.x - 0.42f, c.y + 0.26f}, {c.x - 0.38f, c.y - 0.24f}) - 0.05f;
    float r = SdTriangle(p, c, {c.x + 0.4f, c.y + 0.3f}, {c.x + 0.38f, c.y - 0.2f}) - 0.05f;
    return OpUnion(l, r);
  };
  DrawOutlined(cv, xf, {c.x - 0.55f, c.y - 0.4f, c.x + 0.55f, c.y + 0.45f}, bow, kLinePx, kInk, Hex(0xff3f7a));
  DrawOutlined(cv, xf, {c.x - 0.15f, c.y - 0.15f, c.x + 0.15f, c.y + 0.15f}, [c](P p) { return SdCircle(p, c, 0.1f); },
               3.0f, kInk, Hex(0xff85ad));
}

void DrawIceCrystals(Canvas& cv, const ArtXform& xf) {
  const float xs[3] = {-0.45f, 0.0f, 0.42f};
  const float hs[3] = {0.35f, 0.55f, 0.3f};
  const float tilt[3] = {0.35f, 0.0f, -0.35f};
  for (int i = 0; i < 3; ++i) {
    ArtXform e = xf;
    // Follows the curve of the head: the middle crystal uses 1.6 and the left one about 1.40. The
    // base is then set 0.12 lower, so no gap opens between crystal and body.
    float y = 1.6f - std::fabs(xs[i]) * 0.45f;
    P base = xf.ToPixel({xs[i], y - 0.12f});
    e.ox = base.x, e.oy = base.y;
    e = e.Rotated(tilt[i]);
    float h = hs[i];
    const P v[4] = {{-0.12f, 0}, {0.12f, 0}, {0.05f, h}, {-0.02f, h + 0.08f}};
    DrawOutlinedShaded(cv, e, {-0.2f, -0.05f, 0.2f, h + 0.15f}, [&](P p) { return SdPolygon(p, v); }, 3.0f, kInk,
                       [](P p, float) { return p.x < 0.0f ? Hex(0xffffff) : Hex(0x9fe3ff); });
  }
  // Frost streaks on the body.
  Fill(cv, xf, {-0.8f, 0.3f, -0.3f, 0.9f}, [](P p) { return SdSegment(p, {-0.75f, 0.45f}, {-0.45f, 0.8f}, 0.035f); },
       Hex(0xffffff, 0.8f));
}

void DrawLavaFlames(Canvas& cv, const ArtXform& xf) {
  const float xs[3] = {-0.35f, 0.05f, 0.45f};
  const float hs[3] = {0.38f, 0.55f, 0.32f};
  for (int i = 0; i < 3; ++i) {
    float y0 = 1.52f - std::fabs(xs[i]) * 0.4f;
    P c{xs[i], y0};
    float h = hs[i];
    auto flame = [c, h](P p) {
      // A round base blended with a very thin segment makes a teardrop, whose tip leans 0.05 to
      // the left.
      return OpSmoothUnion(SdCircle(p, {c.x, c.y + 0.1f}, 0.14f),
                           SdSegment(p, {c.x, c.y + 0.1f}, {c.x - 0.05f, c.y + h}, 0.01f), 0.14f);
    };
    DrawOutlinedShaded(cv, xf, {c.x - 0.3f, c.y - 0.1f, c.x + 0.3f, c.y + h + 0.2f}, flame, 3.0f, kInk,
                       [c](P p, float) { return SdCircle(p, {c.x, c.y + 0.08f}, 0.08f) < 0 ? Hex(0xfff07a) : Hex(0xff8a1f); });
  }
}

void DrawSushiTopping(Canvas& cv, const ArtXform& xf) {
  // A salmon slice draped over the top of the rice, with a nori band at the back.
  auto slice = [](P p) { return OpIntersect(SdBody(p) - 0.06f, 1.08f + 0.06f * std::sin(p.x * 5.0f) - p.y); };
  // The slice is the body grown by 0.06 and kept only above a wavy line near y = 1.08, so it
  // follows the body's outline and overhangs it slightly.
  DrawOutlinedShaded(cv, xf, {-1.1f, 0.9f, 1.1f, 1.75f}, slice, kLinePx, kInk, [](P p, float) {
    float stripe = std::fmod(p.x * 0.8f + p.y * 0.6f + 10.0f, 0.3f);
    return stripe < 0.06f ? Hex(0xffe0cc) : Hex(0xff7f50);
  });
  auto nori = [](P p) { return OpIntersect(SdBody(p) - 0.07f, SdRoundRect(p, {-0.55f, 0.9f}, 0.14f, 1.0f, 0.0f)); };
  DrawOutlined(cv, xf, {-0.8f, -0.1f, -0.3f, 1.8f}, nori, 3.0f, kInk, Hex(0x24402f));
}

void DrawGoldSparkles(Canvas& cv, const ArtXform& xf, int frame) {
  const P at[3] = {{-0.95f, 1.55f}, {1.05f, 1.35f}, {-1.15f, 0.4f}};
  for (int i = 0; i < 3; ++i) {
    // The radius steps through 0.16, 0.22 and 0.28, with each sparkle one step ahead of the one
    // before it, so they twinkle out of turn. The 0.3 half-size of the rectangle below must stay
    // above the largest radius.
    float r = 0.16f + 0.06f * float((frame + i) % 3);
    P c = at[i];
    Fill(cv, xf, {c.x - 0.3f, c.y - 0.3f, c.x + 0.3f, c.y + 0.3f},
         [=](P p) { return SdStar(p, c, r, r * 0.25f, 4, 0); }, Hex(0xfff6b0));
  }
}

// Holds the accessories whose lower parts the body must cover. Skins not listed have nothing
// behind them.
void DrawBack(Canvas& cv, const ArtXform& xf, Skin s) {
  switch (s) {
    case Skin::Bunny: DrawBunnyEars(cv, xf); break;
    case Skin::Squirrel: DrawSquirrelTail(cv, xf); break;
    case Skin::Feather: DrawFeather(cv, xf); break;
    default: break;
  }
}

void DrawFront(Canvas& cv, const ArtXform& xf, Skin s, int frame) {
  switch (s) {
    case Skin::Crown: DrawCrown(cv, xf); break;
    case Skin::Pink: DrawBow(cv, xf); break;
    case Skin::Ice: DrawIceCrystals(cv, xf); break;
    case Skin::Lava: DrawLavaFlames(cv, xf); break;
    case Skin::Gold: DrawGoldSparkles(cv, xf, frame); break;
    default: break;
  }
}

void DrawFrame(Canvas& cv, Skin s, const Pose& pose, int frame) {
  // The lift moves the origin in unsquashed units, so dy = 0.18 is about 7.9 pixels whatever the
  // squash. It is subtracted because canvas y grows downwards.
  ArtXform xf = ArtXform::At(kBaseX, kBaseY - pose.dy * kUnitPx, kUnitPx).Scaled(pose.kx, pose.ky).Rotated(pose.lean);
  DrawSpeedLines(cv, pose.speed);
  DrawBack(cv, xf, s);
  if (pose.fist >= 0) DrawFist(cv, xf, s, pose, true);
  DrawBody(cv, xf, s);
  // Drawn here and not in DrawFront because the eyes reach up to the slice's wavy edge and must
  // lie over it.
  if (s == Skin::Sushi) DrawSushiTopping(cv, xf);
  DrawFace(cv, xf, s, pose);
  DrawHands(cv, xf, s, pose);
  DrawFront(cv, xf, s, frame);
  if (pose.fist >= 0) DrawFist(cv, xf, s, pose, false);
}

}  // namespace

// Draws skins first to end-1, which must be valid Skin values because the cast checks nothing. The
// shared outline sprite is drawn on every call, even for an empty range.
void DrawGelmoArt(int first, int end) {
  for (int skin = first; skin < end; ++skin) {
    for (int f = 0; f < kGelmoFamilyCount; ++f) {
      for (int k = 0; k < kGelmoFrames; ++k) {
        Canvas cv(kW, kH);
        // Rows of kPoses are matched to GelmoFamily by number, so the two orders must agree, and
        // the table must grow along with either count.
        DrawFrame(cv, Skin(skin), kPoses[size_t(f)][size_t(k)], k);
        Put(GelmoSpriteName(skin, GelmoFamily(f), k), cv, kGelmoPixelsPerUnit);
      }
    }
  }
  // The invulnerability outline of players who turned the blinking off: a bright band with an
  // ink edge just outside the resting body, on the frames' own canvas so it sits on the gelmo.
  Canvas cv(kW, kH);
  ArtXform xf = ArtXform::At(kBaseX, kBaseY, kUnitPx);
  const Rect around{kBodyRect.x0 - 0.4f, kBodyRect.y0 - 0.4f, kBodyRect.x1 + 0.4f, kBodyRect.y1 + 0.4f};
  // The inner distance is zero along a curve 0.27 units outside the body, and the band reaches
  // 0.07 to either side. It therefore covers 0.20 to 0.34 units, about 9 to 15 pixels from the
  // edge, inside the 0.4 margin of the rectangle.
  DrawOutlined(cv, xf, around, [](P p) { return std::fabs(SdBody(p) - 0.27f) - 0.07f; }, 2.5f, kInk,
               Hex(0xfff07a));
  Put(kGelmoOutlineSprite, cv, kGelmoPixelsPerUnit);
}

}  // namespace gelmo::art
// clang-format on
