// Sprite names, registration and the art sheet. The name helpers are the single place where the
// catalogue's spelling lives; `ArtSpriteNames` lists it in the order the drawings register it.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "art/art_draw.hpp"
#include "platform/worker_pool.hpp"

namespace gelmo {
namespace {

std::string Num(int v) {
  return std::to_string(v);
}

// One row per clip a boss has. BossFrameCount and ArtSpriteNames both read these rows, so a frame
// count changed here reaches both.
struct BossAnimSpec {
  BossKind kind;
  BossAnim anim;
  int frames;
};
// clang-format off
constexpr BossAnimSpec kBossAnims[] = {
    {BossKind::Owl, BossAnim::Idle, 4},      {BossKind::Owl, BossAnim::Attack, 3},
    {BossKind::Owl, BossAnim::Hurt, 1},      {BossKind::Squirrel, BossAnim::Idle, 4},
    {BossKind::Squirrel, BossAnim::Jump, 3}, {BossKind::Squirrel, BossAnim::Hurt, 1},
    {BossKind::Pigeon, BossAnim::Idle, 4},   {BossKind::Pigeon, BossAnim::Defence, 2},
    {BossKind::Pigeon, BossAnim::Attack, 3}, {BossKind::Pigeon, BossAnim::Hurt, 1},
};
// clang-format on

}  // namespace

const char* GelmoFamilyName(GelmoFamily f) {
  switch (f) {
    case GelmoFamily::Idle: return "idle";
    case GelmoFamily::Jump: return "jump";
    case GelmoFamily::Cross: return "cross";
    case GelmoFamily::Attack: return "attack";
  }
  return "?";
}
// The row's art name is a literal, so its characters end in a NUL.
const char* BossKindName(BossKind k) {
  return BossOf(k).artName.data();
}
const char* BossAnimName(BossAnim a) {
  switch (a) {
    case BossAnim::Idle: return "idle";
    case BossAnim::Attack: return "attack";
    case BossAnim::Hurt: return "hurt";
    case BossAnim::Jump: return "jump";
    case BossAnim::Defence: return "defence";
  }
  return "?";
}

std::string GelmoSpriteName(int skin, GelmoFamily family, int frame) {
  return "gelmo/" + Num(skin) + "/" + GelmoFamilyName(family) + "/" + Num(frame);
}
std::string WallSpriteName(int setting, bool left) {
  return "wall/" + Num(setting) + (left ? "/left" : "/right");
}
std::string BackgroundSpriteName(int setting) {
  return "background/" + Num(setting);
}
std::string LayerSpriteName(int setting, int layer) {
  return "layer/" + Num(setting) + "/" + Num(layer);
}
std::string MovingSpikeSpriteName(bool city, int frame) {
  return std::string(city ? "hazard/moving_spike_city/" : "hazard/moving_spike/") + Num(frame);
}
std::string PigeonBulletSpriteName(int frame) {
  return "hazard/bullet_sin_pigeon/" + Num(frame);
}
std::string BulletSplitSpriteName(int frame) {
  return "hazard/bullet_split/" + Num(frame);
}
std::string PowerSpriteName(int frame) {
  return "pickup/power/" + Num(frame);
}
int BossFrameCount(BossKind kind, BossAnim anim) {
  for (const auto& s : kBossAnims)
    if (s.kind == kind && s.anim == anim) return s.frames;
  return 0;
}
std::string BossSpriteName(BossKind kind, BossAnim anim, int frame) {
  return std::string("boss/") + BossKindName(kind) + "/" + BossAnimName(anim) + "/" + Num(frame);
}
std::string ArrowSpriteName(int arrowType) {
  static const char* const kNames[4] = {"arrow/right_up", "arrow/right_down", "arrow/left_up",
                                        "arrow/left_down"};
  return kNames[std::clamp(arrowType, 0, 3)];
}
std::string LifeSpriteName(int level) {
  return "ui/life/" + Num(level);
}

std::vector<std::string> ArtSpriteNames() {
  std::vector<std::string> n;
  for (int s = 0; s < kSkinCount; ++s)
    for (int f = 0; f < kGelmoFamilyCount; ++f)
      for (int k = 0; k < kGelmoFrames; ++k) n.push_back(GelmoSpriteName(s, GelmoFamily(f), k));
  for (int s = 0; s < kSettingCount; ++s) {
    n.push_back(WallSpriteName(s, true));
    n.push_back(WallSpriteName(s, false));
    n.push_back(BackgroundSpriteName(s));
    n.push_back(LayerSpriteName(s, 0));
    n.push_back(LayerSpriteName(s, 1));
  }
  n.push_back(kSpikeSprite);
  for (int k = 0; k < kMovingSpikeFrames; ++k) n.push_back(MovingSpikeSpriteName(false, k));
  for (int k = 0; k < kMovingSpikeFrames; ++k) n.push_back(MovingSpikeSpriteName(true, k));
  n.push_back(kBulletSprite);
  n.push_back(kBulletSmallSprite);
  n.push_back(kBulletSinSprite);
  for (int k = 0; k < kPigeonBulletFrames; ++k) n.push_back(PigeonBulletSpriteName(k));
  for (int k = 0; k < kBulletSplitFrames; ++k) n.push_back(BulletSplitSpriteName(k));
  for (int k = 0; k < kPowerFrames; ++k) n.push_back(PowerSpriteName(k));
  for (const auto& s : kBossAnims)
    for (int k = 0; k < s.frames; ++k) n.push_back(BossSpriteName(s.kind, s.anim, k));
  n.push_back(kPigeonHandSprite);
  for (int a = 0; a < 4; ++a) n.push_back(ArrowSpriteName(a));
  for (const char* ui :
       {kUiPause, kUiShot, kUiMusicOn, kUiMusicOff, kUiSoundOn, kUiSoundOff, kUiVibrationOn, kUiVibrationOff,
        kUiLock, kUiSelect, kUiFinger, kUiFingerUp, kUiFingerRight, kUiHeart})
    n.push_back(ui);
  for (int l = 0; l < kLifeLevels; ++l) n.push_back(LifeSpriteName(l));
  n.push_back(kUiCoin);
  n.push_back(kUiButton);
  n.push_back(kUiPanel);
  n.push_back(kGelmoOutlineSprite);
  for (const char* ui :
       {kUiTile, kUiMenu, kUiTrophy, kUiArrowLeft, kUiArrowRight, kUiSidePanel, kUiBoard, kUiPodium})
    n.push_back(ui);
  return n;
}

namespace art {

namespace {
// Set on the threads RegisterArt draws on: their pictures wait there to be registered in order.
thread_local std::vector<SpriteInfo>* t_staged = nullptr;
}  // namespace

void Put(const std::string& name, const Canvas& canvas, float pixelsPerUnit) {
  SpriteInfo info;
  info.name = name;
  if (Sprites::keepsPixels()) {
    info.image = canvas.ToImage();
    // Trimmed here, on the thread that drew it: the whole picture is never held beyond this.
    if (Sprites::trimsPixels()) Sprites::Trim(info);
  } else {
    // Without stored pixels the size is still recorded.
    info.image.width = canvas.Width();
    info.image.height = canvas.Height();
  }
  info.pixelsPerUnit = pixelsPerUnit;
  // While RegisterArt draws, the thread's own list takes the sprite, so Sprites::Add is not
  // entered from several threads at once.
  if (t_staged) t_staged->push_back(std::move(info));
  else Sprites::Add(std::move(info));
}

float SdStar(P p, P c, float rOuter, float rInner, int points, float rotation) {
  // Distance to the star polygon built on the fly (at most 8 points, 16 vertices).
  P v[16];
  // Outer and inner corners alternate, so 5 points need 10 vertices; the cap at 8 points keeps n
  // within v.
  int n = std::min(points, 8) * 2;
  for (int i = 0; i < n; ++i) {
    // Corners lie pi / points apart, and the pi / 2 start puts the first tip straight up when
    // rotation is 0. With 4 points the step is 45 degrees.
    float a = rotation + kPi / 2 + float(i) * kPi / float(n / 2);
    float r = (i % 2 == 0) ? rOuter : rInner;
    v[i] = {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
  }
  return SdPolygon(p, v, n);
}

void DrawEye(Canvas& cv, const ArtXform& xf, P c, float r, float lookX, EyeMood mood, float linePx) {
  Rect box{c.x - r * 1.6f, c.y - r * 1.6f, c.x + r * 1.6f, c.y + r * 1.8f};
  switch (mood) {
    case EyeMood::Open:
    case EyeMood::Fierce: {
      DrawOutlined(
          cv, xf, box, [=](P p) { return SdEllipse(p, c, r * 0.78f, r); }, linePx, kInk, kWhite);
      P pc{c.x + lookX * r * 0.28f, c.y - r * 0.08f};
      Fill(
          cv, xf, box, [=](P p) { return SdEllipse(p, pc, r * 0.48f, r * 0.6f); }, kInk);
      Fill(
          cv, xf, box,
          [=](P p) {
            return SdCircle(p, {pc.x - r * 0.18f, pc.y + r * 0.25f}, r * 0.2f);
          },
          kWhite);
      if (mood == EyeMood::Fierce) {
        // A brow slanting down towards the front.
        P a{c.x - r * 0.9f, c.y + r * 1.25f}, b{c.x + r * 0.9f, c.y + r * 0.95f};
        Fill(
            cv, xf, box, [=](P p) { return SdSegment(p, a, b, r * 0.16f); }, kInk);
      }
      break;
    }
    case EyeMood::Blink:
      Fill(
          cv, xf, box,
          [=](P p) {
            return SdSegment(p, {c.x - r * 0.7f, c.y}, {c.x + r * 0.7f, c.y}, r * 0.16f);
          },
          kInk);
      break;
    case EyeMood::Happy:
      Fill(
          cv, xf, box,
          [=](P p) {
            bool upper = p.y >= c.y - r * 0.3f;
            P cc{c.x, c.y - r * 0.3f};
            if (upper) return std::fabs(Len(p - cc) - r * 0.6f) - r * 0.17f;
            return std::min(Len(p - P{cc.x - r * 0.6f, cc.y}), Len(p - P{cc.x + r * 0.6f, cc.y})) - r * 0.17f;
          },
          kInk);
      break;
    case EyeMood::Hurt:
      Fill(
          cv, xf, box,
          [=](P p) {
            float k = r * 0.6f;
            return std::min(SdSegment(p, {c.x - k, c.y - k}, {c.x + k, c.y + k}, r * 0.16f),
                            SdSegment(p, {c.x - k, c.y + k}, {c.x + k, c.y - k}, r * 0.16f));
          },
          kInk);
      break;
  }
}

}  // namespace art

void RegisterArt() {
  // The drawings are independent, so they are made on several threads; each keeps its pictures
  // apart, and they are registered in this order, so ids come out as from one thread. The gelmo's
  // skins are most of the work and are split in four.
  using Part = void (*)();
  static constexpr Part kParts[] = {
      [] { art::DrawGelmoArt(0, 4); },
      [] { art::DrawGelmoArt(4, 7); },
      [] { art::DrawGelmoArt(7, 10); },
      [] { art::DrawGelmoArt(10, kSkinCount); },
      art::DrawWorldArt,
      art::DrawHazardArt,
      art::DrawBossArt,
      art::DrawUiArt,
      art::DrawMenuArt,
  };
  constexpr size_t kCount = std::size(kParts);
  std::vector<std::vector<SpriteInfo>> staged(kCount);
  auto work = [&](size_t i) {
    art::t_staged = &staged[i];
    kParts[i]();
    art::t_staged = nullptr;
  };
  // Without pixels to keep there is little to gain and a canvas per thread to hold.
  WorkerPool::Shared().ForEach(kCount, work, Sprites::keepsPixels() ? -1 : 0);
  for (auto& part : staged)
    for (SpriteInfo& info : part) Sprites::Add(std::move(info));
}

Image ComposeArtSheet() {
  // Shelf layout: a new row whenever the group (the first name part; gelmo skins and bosses one
  // row each) changes or the
  // row is full. Big pictures are reduced by a whole factor so the sheet stays readable.
  constexpr int kSheetWidth = 2480, kGap = 8, kMaxSide = 520;
  struct Item {
    const SpriteInfo* info;
    int scale, x, y;
  };
  std::vector<Item> items;
  int x = kGap, y = kGap, rowH = 0;
  std::string group;
  for (const std::string& name : ArtSpriteNames()) {
    const SpriteInfo* info = Sprites::Get(Sprites::Find(name));
    if (!info || info->image.width == 0) continue;
    size_t a = name.find('/');
    size_t b = a == std::string::npos ? a : name.find('/', a + 1);
    bool perKind = name.rfind("gelmo/", 0) == 0 || name.rfind("boss/", 0) == 0;
    std::string g = name.substr(0, perKind ? b : a);
    int scale = 1;
    while (std::max(info->image.width, info->image.height) / scale > kMaxSide) ++scale;
    int w = info->image.width / scale, h = info->image.height / scale;
    if ((g != group && !items.empty()) || x + w + kGap > kSheetWidth) {
      x = kGap;
      y += rowH + kGap;
      rowH = 0;
    }
    group = g;
    items.push_back({info, scale, x, y});
    x += w + kGap;
    rowH = std::max(rowH, h);
  }
  int height = y + rowH + kGap;
  Image sheet(kSheetWidth, height);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < kSheetWidth; ++i)
      sheet.at(i, j) = ((i / 16 + j / 16) % 2) ? PackRGBA(150, 150, 156) : PackRGBA(120, 120, 126);
  for (const Item& it : items) {
    const Image& im = it.info->image;
    int w = im.width / it.scale, h = im.height / it.scale;
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        // Box filter over the reduced block (straight alpha, weighted by alpha).
        float r = 0, g = 0, bl = 0, al = 0;
        for (int v = 0; v < it.scale; ++v)
          for (int u = 0; u < it.scale; ++u) {
            int sy = j * it.scale + v;
            uint32_t p = im.at(i * it.scale + u, sy);
            float pa = float(p >> 24) / 255.0f;
            r += float(p & 255) * pa, g += float((p >> 8) & 255) * pa, bl += float((p >> 16) & 255) * pa,
                al += pa;
          }
        if (al <= 0) continue;
        float a = al / float(it.scale * it.scale);
        uint32_t& d = sheet.at(it.x + i, it.y + j);
        auto mix = [&](float src, int shift) {
          return uint8_t(std::clamp(src / al * a + float((d >> shift) & 255) * (1 - a), 0.0f, 255.0f));
        };
        d = PackRGBA(mix(r, 0), mix(g, 8), mix(bl, 16), 255);
      }
    }
  }
  return sheet;
}

}  // namespace gelmo
