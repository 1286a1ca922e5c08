// Screen art: the squirrel's warning arrows and the UI icons, drawn at their size on the
// 1080x1920 reference screen (one unit per pixel). Icons sit on a round badge so a set of
// toggles reads as one family; "off" states add a red slash across the same picture.
#include "art/art_draw.hpp"

// The drawing calls keep each shape's outline and fill on the lines where a reader looks for them,
// which the formatter would spread over a dozen.
// clang-format off

namespace gelmo::art {
namespace {

// Paints the screen pictures as layers of signed-distance shapes, where a negative value means
// inside: subtracting a number fattens a shape, and fabs(d) - w turns its edge into a band 2w
// wide. DrawUiArt drives it all, giving each picture a Canvas of its own, letting the helpers
// paint on it and handing the result to Put under a sprite name. Nothing is shared between
// pictures except constants. Within one picture the order of calls matters, since later shapes
// cover earlier ones: badge first, then glyph, then slash.
constexpr float kUiLine = 6.0f;
constexpr Rgba kBadge = Hex(0xffffff), kBadgeRim = Hex(0xdfe6f5), kGlyph = Hex(0x4b3f8f);

// Puts the origin in the middle of the canvas at scale 1, so shape coordinates are pixels from the
// centre, with y growing upwards.
ArtXform Centre(const Canvas& cv) { return ArtXform::At(cv.Width() * 0.5f, cv.Height() * 0.5f, 1); }

Canvas Badge(int size, Rgba top = kBadge, Rgba bottom = kBadgeRim) {
  Canvas cv(size, size);
  ArtXform xf = Centre(cv);
  // Leaves room for the rim plus 2 pixels: for size 140, r is 62, the rim reaches 68 and the
  // canvas ends at 70.
  float r = size * 0.5f - kUiLine - 2;
  DrawOutlinedShaded(cv, xf, {-r, -r, r, r}, [r](P p) { return SdCircle(p, {0, 0}, r); }, kUiLine, kInk,
                     [=](P p, float) { return p.y < -r * 0.35f ? bottom : top; });
  return cv;
}

void Slash(Canvas& cv) {
  ArtXform xf = Centre(cv);
  // Scales with the canvas: at width 140, k is 42, so the stroke runs from (-42, 42) at the upper
  // left to (42, -42), ending about 59 from the centre, within the badge's radius of 62.
  float k = cv.Width() * 0.3f;
  DrawOutlined(cv, xf, {-k - 10, -k - 10, k + 10, k + 10}, [k](P p) { return SdSegment(p, {-k, k}, {k, -k}, 7); }, 4,
               kInk, Hex(0xff4d5e));
}

void MusicGlyph(Canvas& cv) {
  ArtXform xf = Centre(cv);
  Fill(cv, xf, {-40, -40, 40, 40}, [](P p) {
    // The right head and stem sit 8 higher than the left ones, and the beam climbs the same 8 (34
    // to 42 along its top), so moving one note means moving the beam's corners too.
    float heads = std::min(SdEllipse(p, {-16, -20}, 13, 10), SdEllipse(p, {22, -12}, 13, 10));
    float stems = std::min(SdRoundRect(p, {-5, 5}, 3.5f, 26, 1), SdRoundRect(p, {33, 13}, 3.5f, 26, 1));
    const P beam[4] = {{-8, 34}, {36, 42}, {36, 28}, {-8, 20}};
    return std::min({heads, stems, SdPolygon(p, beam)});
  }, kGlyph);
}

void SoundGlyph(Canvas& cv, bool waves) {
  ArtXform xf = Centre(cv);
  Fill(cv, xf, {-40, -36, 10, 36}, [](P p) {
    const P cone[4] = {{-32, -12}, {-32, 12}, {4, 30}, {4, -30}};
    return SdPolygon(p, cone) - 3;
  }, kGlyph);
  if (!waves) return;
  for (int i = 0; i < 2; ++i) {
    // Radii 18 and 32 about (6, 0), near the mouth of the cone.
    float r = 18.0f + 14.0f * float(i);
    Fill(cv, xf, {0, -40, 50, 40}, [r](P p) {
      float ring = std::fabs(Len(p - P{6, 0}) - r) - 3.5f;
      // Keeps only the part of the ring where |y| < 1.1 * (x - 6), a wedge opening about 48
      // degrees either side of the x axis; without it full circles would run across the cone.
      return OpIntersect(ring, std::fabs(p.y) - (p.x - 6) * 1.1f);
    }, kGlyph);
  }
}

void PhoneGlyph(Canvas& cv, bool buzz) {
  ArtXform xf = Centre(cv);
  DrawOutlined(cv, xf, {-24, -38, 24, 38}, [](P p) { return SdRoundRect(p, {0, 0}, 18, 32, 6); }, 4, kGlyph,
               Hex(0x9fd8ff));
  Fill(cv, xf, {-6, -30, 6, -20}, [](P p) { return SdCircle(p, {0, -25}, 3); }, kGlyph);
  if (!buzz) return;
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 2; ++i) {
      // Bars stand at 30 and 39 on both sides; the outer one is shorter, spanning -8 to 8 instead
      // of -12 to 12, so the shaking seems to fade outwards.
      float x = side * (30 + 9 * float(i));
      Fill(cv, xf, {x - 8, -20, x + 8, 20}, [x, i](P p) {
        return SdSegment(p, {x, -12 + 4 * float(i)}, {x, 12 - 4 * float(i)}, 3);
      }, kGlyph);
    }
}

void DrawArrow(int type) {
  // 0 RightUp, 1 RightDown, 2 LeftUp, 3 LeftDown: a fat arrow pointing to that corner.
  Canvas cv(160, 160);
  float dx = (type < 2) ? 1.0f : -1.0f, dy = (type % 2 == 0) ? 1.0f : -1.0f;
  // The arrow is modelled pointing along +x and turned into place: type 1 gives dx = 1, dy = -1,
  // hence -45 degrees, and type 2 gives 135. The exclamation mark below uses the same transform
  // and turns with it.
  ArtXform xf = Centre(cv).Rotated(std::atan2(dy, dx));
  auto arrow = [](P p) {
    const P head[3] = {{60, 0}, {10, 42}, {10, -42}};
    return OpUnion(SdPolygon(p, head) - 4, SdRoundRect(p, {-22, 0}, 36, 16, 6));
  };
  DrawOutlinedShaded(cv, xf, {-62, -50, 66, 50}, arrow, kUiLine, kInk,
                     [](P p, float) { return p.y < -4 ? Hex(0xff7a1f) : Hex(0xffc23a); });
  Fill(cv, xf, {-6, -10, 6, 34}, [](P p) { return SdRoundRect(p, {0, 10}, 4, 18, 3); }, kInk);  // "!" bar
  Fill(cv, xf, {-6, -26, 6, -6}, [](P p) { return SdCircle(p, {0, -14}, 5); }, kInk);
  Put(ArrowSpriteName(type), cv, kUiPixelsPerUnit);
}

// Works in the caller's transform and leaves Put to the caller. The smooth union melts the thumb
// into the palm, so one outline runs round both with no seam between them.
void DrawFist(Canvas& cv, const ArtXform& xf) {
  auto fist = [](P p) {
    float palm = SdRoundRect(p, {0, -4}, 30, 26, 14);
    float thumb = SdEllipse(p, {-26, -14}, 12, 16);
    return OpSmoothUnion(palm, thumb, 4);
  };
  DrawOutlinedShaded(cv, xf, {-45, -40, 36, 30}, fist, 5, kInk, [](P p, float) {
    return p.y < -16 ? Hex(0x3e9e4e) : Hex(0x6cd46a);
  });
  for (int i = 0; i < 3; ++i) {
    float x = -12 + 14 * float(i);
    Fill(cv, xf, {x - 3, 4, x + 3, 24}, [x](P p) { return SdSegment(p, {x, 8}, {x, 20}, 2); }, kInk);
  }
}

void DrawFinger(Canvas& cv) {
  // The middle of the 120x160 canvas its caller makes, written as numbers; a change of that size
  // must be repeated here.
  ArtXform xf = ArtXform::At(60, 80, 1);
  auto hand = [](P p) {
    // The finger's top is at 30 + 44 = 74, and with the 6 pixel outline it reaches 80, the canvas
    // edge, so it can't grow longer without being cut.
    float finger = SdRoundRect(p, {-6, 30}, 14, 44, 13);
    float palm = SdRoundRect(p, {6, -34}, 36, 36, 18);
    return OpSmoothUnion(finger, palm, 10);
  };
  DrawOutlinedShaded(cv, xf, {-32, -74, 48, 78}, hand, kUiLine, kInk, [](P p, float) {
    return p.x > 22 ? Hex(0xe8b48e) : Hex(0xffd7b5);
  });
  Fill(cv, xf, {-16, 54, 4, 72}, [](P p) { return SdEllipse(p, {-6, 62}, 8, 7); }, Hex(0xfff0e4));  // nail
  for (int i = 0; i < 2; ++i) {
    float y = -16 - 14 * float(i);
    Fill(cv, xf, {10, y - 3, 40, y + 3}, [y](P p) { return SdSegment(p, {16, y}, {36, y}, 2); }, Hex(0xc9957a));
  }
}

// At angle 0 the chevrons point up; a negative angle turns them clockwise, so -kPi / 2 points
// right.
void DrawChevron(const char* name, float angle) {
  Canvas cv(120, 120);
  ArtXform xf = Centre(cv).Rotated(angle);
  for (int i = 0; i < 2; ++i) {
    // The trailing chevron, at y = -14, is drawn first and fainter; the leading one, at 12, is
    // opaque and lies over it where their outlines meet.
    float y = -14 + 26 * float(i);
    Rgba c = WithAlpha(Hex(0xffffff), i == 0 ? 0.7f : 1.0f);
    DrawOutlined(cv, xf, {-44, y - 30, 44, y + 30}, [y](P p) {
      return OpUnion(SdSegment(p, {-32, y - 14}, {0, y + 16}, 8), SdSegment(p, {32, y - 14}, {0, y + 16}, 8));
    }, kUiLine, kInk, c);
  }
  Put(name, cv, kUiPixelsPerUnit);
}

float SdHeart(P p, float s) {
  // Folding x with fabs lets a single lobe serve both halves. The shape is built at unit size and
  // its distance multiplied back by s, so outlines keep their width in pixels whatever the heart's
  // size.
  P q{std::fabs(p.x) / s, p.y / s};
  float lobe = SdCircle(q, {0.5f, 0.25f}, 0.5f);
  const P tri[3] = {{0, -0.95f}, {0.93f, 0.05f}, {-0.93f, 0.05f}};
  return std::min(lobe, SdPolygon(q, tri) - 0.02f) * s;
}

// An unlit heart is flat grey with no highlight; a lit one is darker at the lower right and has a
// glint at the upper left.
void DrawHeart(Canvas& cv, P c, float s, bool lit) {
  ArtXform xf = ArtXform::At(c.x, c.y, 1);
  DrawOutlinedShaded(cv, xf, {-s * 1.1f, -s * 1.1f, s * 1.1f, s * 0.9f}, [s](P p) { return SdHeart(p, s); }, 5, kInk,
                     [lit, s](P p, float) {
                       if (!lit) return Hex(0x6f6a80);
                       return p.x > s * 0.35f && p.y < 0 ? Hex(0xd42a4a) : Hex(0xff4d6d);
                     });
  if (lit)
    Fill(cv, xf, {-s, 0, 0, s}, [s](P p) { return SdEllipse(p, {-s * 0.5f, s * 0.35f}, s * 0.18f, s * 0.12f); },
         Hex(0xffffff, 0.85f));
}

}  // namespace

void DrawUiArt() {
  for (int a = 0; a < 4; ++a) DrawArrow(a);
  {
    Canvas cv = Badge(140);
    ArtXform xf = Centre(cv);
    for (float x : {-14.0f, 14.0f})
      Fill(cv, xf, {x - 12, -32, x + 12, 32}, [x](P p) { return SdRoundRect(p, {x, 0}, 8, 28, 4); }, kGlyph);
    Put(kUiPause, cv, kUiPixelsPerUnit);
  }
  {
    Canvas cv = Badge(140, Hex(0xffe27a), Hex(0xffb43a));
    DrawFist(cv, Centre(cv));
    Put(kUiShot, cv, kUiPixelsPerUnit);
  }
  for (int on = 1; on >= 0; --on) {
    Canvas music = Badge(140);
    MusicGlyph(music);
    // The slash goes on after the glyph, so the off picture is the on picture's badge crossed out;
    // sound and vibration also drop their waves and buzz bars.
    if (!on) Slash(music);
    Put(on ? kUiMusicOn : kUiMusicOff, music, kUiPixelsPerUnit);
    Canvas sound = Badge(140);
    SoundGlyph(sound, on);
    if (!on) Slash(sound);
    Put(on ? kUiSoundOn : kUiSoundOff, sound, kUiPixelsPerUnit);
    Canvas vib = Badge(140);
    PhoneGlyph(vib, on);
    if (!on) Slash(vib);
    Put(on ? kUiVibrationOn : kUiVibrationOff, vib, kUiPixelsPerUnit);
  }
  {
    Canvas cv(140, 140);
    ArtXform xf = Centre(cv);
    // The shackle is a ring cut to y > 10. The body drawn next reaches up to y = 16 and hides the
    // cut ends, so the two must stay in this order.
    DrawOutlined(cv, xf, {-40, 0, 40, 60}, [](P p) {
      return OpIntersect(std::fabs(Len(p - P{0, 14}) - 24) - 7, -(p.y - 10));
    }, kUiLine, kInk, Hex(0xb9c2d6));
    DrawOutlinedShaded(cv, xf, {-44, -50, 44, 18}, [](P p) { return SdRoundRect(p, {0, -16}, 40, 32, 10); }, kUiLine,
                       kInk, [](P p, float) { return p.y < -30 ? Hex(0xe39a14) : Hex(0xffc93c); });
    Fill(cv, xf, {-10, -40, 10, 0}, [](P p) {
      return std::min(SdCircle(p, {0, -10}, 7), SdRoundRect(p, {0, -22}, 3.5f, 10, 2));
    }, kInk);
    Put(kUiLock, cv, kUiPixelsPerUnit);
  }
  {
    Canvas cv(160, 160);
    ArtXform xf = Centre(cv);
    // Only a band 14 wide is painted, from 55 to 69 along the sides; the middle stays transparent
    // so that what is selected shows through.
    DrawOutlinedShaded(cv, xf, {-80, -80, 80, 80}, [](P p) { return std::fabs(SdRoundRect(p, {0, 0}, 62, 62, 24)) - 7; },
                       4, kInk, [](P p, float) { return p.y > 0 ? Hex(0xfff27a) : Hex(0xffc23a); });
    for (int i = 0; i < 4; ++i) {
      // The low bit of i picks the side and the next bit the row: i = 2 gives (-62, 62).
      P c{(i % 2 ? 1.0f : -1.0f) * 62, (i / 2 ? 1.0f : -1.0f) * 62};
      Fill(cv, xf, {c.x - 16, c.y - 16, c.x + 16, c.y + 16}, [c](P p) { return SdStar(p, c, 13, 4, 4, 0); },
           Hex(0xffffff));
    }
    Put(kUiSelect, cv, kUiPixelsPerUnit);
  }
  {
    Canvas cv(120, 160);
    DrawFinger(cv);
    Put(kUiFinger, cv, kUiPixelsPerUnit);
  }
  DrawChevron(kUiFingerUp, 0);
  DrawChevron(kUiFingerRight, -kPi / 2);
  {
    Canvas cv(72, 64);
    DrawHeart(cv, {36, 34}, 26, true);
    Put(kUiHeart, cv, kUiPixelsPerUnit);
  }
  for (int level = 0; level < kLifeLevels; ++level) {
    Canvas cv(320, 80);
    // Hearts stand 80 apart and light up from the left: level 2 lights those at 40 and 120, and
    // level 0 leaves all four grey.
    for (int i = 0; i < 4; ++i) DrawHeart(cv, {40 + 80 * float(i), 42}, 28, i < level);
    Put(LifeSpriteName(level), cv, kUiPixelsPerUnit);
  }
  {
    Canvas cv(96, 96);
    ArtXform xf = Centre(cv);
    DrawOutlinedShaded(cv, xf, {-44, -44, 44, 44}, [](P p) { return SdCircle(p, {0, 0}, 40); }, 5, kInk,
                       [](P p, float) {
                         float r = Len(p);
                         if (r > 31) return p.x + p.y > 0 ? Hex(0xffd54a) : Hex(0xe39a14);
                         return p.x + p.y > 10 ? Hex(0xffe98a) : Hex(0xffc93c);
                       });
    // This thin ring straddles radius 31, where the shading switches from rim to face, and covers
    // the seam.
    Fill(cv, xf, {-34, -34, 34, 34}, [](P p) { return std::fabs(SdCircle(p, {0, 0}, 31)) - 1.5f; }, Hex(0xb8700c));
    Fill(cv, xf, {-20, -24, 20, 24}, [](P p) { return SdStar(p, {0, 0}, 19, 8, 5, 0); }, Hex(0xfff6c8));
    Put(kUiCoin, cv, kUiPixelsPerUnit);
  }
  {
    Canvas cv(420, 150);
    ArtXform xf = Centre(cv);
    DrawOutlinedShaded(cv, xf, {-210, -75, 210, 75}, [](P p) { return SdRoundRect(p, {0, 0}, 200, 64, 40); }, kUiLine,
                       kInk, [](P p, float) {
                         if (p.y < -40) return Hex(0x3e9e4e);
                         return p.y > 28 ? Hex(0x9ae88f) : Hex(0x6cd46a);
                       });
    Put(kUiButton, cv, kUiPixelsPerUnit);
  }
  {
    Canvas cv(800, 960);
    ArtXform xf = Centre(cv);
    DrawOutlinedShaded(cv, xf, {-400, -480, 400, 480}, [](P p) { return SdRoundRect(p, {0, 0}, 388, 468, 56); }, 8,
                       kInk, [](P p, float) {
                         // The frame comes from shading alone: points outside this inner rectangle
                         // take the border colour, which leaves a border 388 - 360 = 28 wide along
                         // the sides.
                         float inner = SdRoundRect(p, {0, 0}, 360, 440, 40);
                         return inner < 0 ? Hex(0xfff8ec) : Hex(0xffc26a);
                       });
    Put(kUiPanel, cv, kUiPixelsPerUnit);
  }
}

}  // namespace gelmo::art
// clang-format on
