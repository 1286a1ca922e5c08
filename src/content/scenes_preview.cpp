// The preview scene. Everything moves from one director component so the scene needs no
// game code; objects are recycled rather than spawned, and every sprite id is looked up when
// the scene is built, so a frame allocates nothing.
#include "content/scenes_preview.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/art.hpp"
#include "platform/app.hpp"
#include "platform/render.hpp"
#include "platform/services.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"

namespace gelmo {
namespace {

constexpr float kViewWidth = 5.625f;  // world units across, on every screen shape
constexpr float kWallX = 2.75f;       // wall centres; the shaft's faces are at +-2.5
// The repeat distance shared by the wall tiles and the parallax layers: both recycling steps in
// Update move pictures by whole multiples of it, which keeps the joins in place.
constexpr float kWallTile = 10.24f;
constexpr float kRise = 1.0f;         // camera speed, units per second
// Three copies make a stack 30.72 units high. A wall that falls out of view jumps by that whole
// height and so lands exactly on top of the other two.
constexpr int kWallCopies = 3;

SpriteId Id(const std::string& name) { return Sprites::Find(name); }

// Passing kNoSprite is normal here: those objects get their picture later, from ApplySetting or
// from the first Update.
SceneObject* SpriteObject(const char* name, SpriteId sprite, int order, Vector3 pos, Vector3 euler = {},
                          Vector3 scale = {1, 1, 1}) {
  SceneObject* o = CreateObject(name);
  o->transform().localPosition = pos;
  o->transform().localEulerAngles = euler;
  o->transform().localScale = scale;
  o->AddComponent<SpriteRenderer>(sprite, order);
  return o;
}

SceneObject* UiObject(const char* name, const UiRectSettings& s, Transform* parent = nullptr) {
  SceneObject* o = CreateObject(name, parent);
  o->AddComponent<UiRect>(s);
  return o;
}

// Holds plain pointers to the objects of the scene and drives all of them from Update. Update uses
// them unchecked, so BuildPreviewScene has to fill every pointer and sprite table before the first
// frame; only `label` may be null.
class PreviewDirector : public Component {
 public:
  GELMO_COMPONENT(PreviewDirector)

  struct Setting {
    SpriteId wallLeft = 0, wallRight = 0, background = 0;
    // Index 0 is the far layer and 1 the near one, matching the halves of the director's own
    // `layers` array.
    std::array<SpriteId, 2> layers{};
  };
  // Sprite tables, filled when the scene is built.
  std::array<Setting, kSettingCount> settings{};
  std::array<std::array<SpriteId, kGelmoFrames>, kSkinCount> idle{}, jump{};
  std::array<SpriteId, kPowerFrames> power{};
  std::array<SpriteId, kMovingSpikeFrames> movingSpike{};
  std::array<SpriteId, kBulletSplitFrames> split{};
  std::array<SpriteId, 4> owlIdle{};
  std::array<std::string, kSettingCount> labels;

  SceneObject* camera = nullptr;
  SceneObject* background = nullptr;
  std::array<SceneObject*, 4> layers{};  // two copies of each of the two layers
  std::array<SceneObject*, kWallCopies> leftWalls{}, rightWalls{};
  SceneObject *gelmoRight = nullptr, *gelmoLeft = nullptr;
  SceneObject *spikeRight = nullptr, *spikeLeft = nullptr, *movingSpikeObj = nullptr;
  SceneObject *bullet = nullptr, *bulletSin = nullptr, *powerUp = nullptr, *splitObj = nullptr, *owl = nullptr;
  UiText* label = nullptr;
  int setting = 0;

  // Steps through the settings in a ring: 0, 1, 2 and back to 0.
  void NextSetting() {
    setting = (setting + 1) % kSettingCount;
    ApplySetting();
  }

  // Copies the pictures of the current setting onto the objects. Positions are left alone, so a
  // switch in the middle of scrolling causes no jump.
  void ApplySetting() {
    const Setting& s = settings[size_t(setting)];
    for (auto* w : leftWalls) w->GetComponent<SpriteRenderer>()->sprite = s.wallLeft;
    for (auto* w : rightWalls) w->GetComponent<SpriteRenderer>()->sprite = s.wallRight;
    background->GetComponent<SpriteRenderer>()->sprite = s.background;
    // Copies 0 and 1 take the far picture and copies 2 and 3 the near one, as i / 2 gives 0, 0, 1,
    // 1.
    for (size_t i = 0; i < layers.size(); ++i) layers[i]->GetComponent<SpriteRenderer>()->sprite = s.layers[i / 2];
    if (label) label->SetText(labels[size_t(setting)]);
  }

  // The camera moves first, and everything else is then placed from the new camY. Placing an
  // object before that would leave it one frame behind the view.
  void Update() override {
    float t = Time::time();
    float camY = camera->transform().localPosition.y + kRise * Time::deltaTime();
    camera->transform().localPosition.y = camY;
    float halfH = camera->GetComponent<Camera>()->orthographicSize;
    float bottom = camY - halfH;

    background->transform().localPosition.y = camY;
    // Parallax: each layer lags the camera, and its two copies leapfrog.
    for (size_t i = 0; i < layers.size(); ++i) {
      // The share of the camera's climb by which a layer slides down the view.
      float lag = i < 2 ? 0.5f : 0.25f;
      float base = camY * lag;
      // The slide is wrapped to one tile, so two copies are enough. At camY 30 with a lag of 0.5
      // the base is 15 and y is 4.76, which puts the copies at 25.24 and 35.48. When y wraps to 0
      // the lower copy takes the place the upper one had, and the jump can't be seen.
      float y = std::fmod(base, kWallTile);
      layers[i]->transform().localPosition.y = camY - y + (i % 2 ? kWallTile : 0.0f);
    }
    for (auto* walls : {&leftWalls, &rightWalls})
      for (SceneObject* w : *walls) {
        float& y = w->transform().localPosition.y;
        // A wall moves only when its top edge is under the view. The one that starts at 0 has its
        // top at 5.12; once the bottom passes that, it goes to 30.72, one tile above the copy at
        // 20.48.
        if (y + kWallTile * 0.5f < bottom) y += kWallTile * kWallCopies;
      }

    // The gelmos: a frame every 1/8 s, a new skin every second.
    int frame = int(t * 8.0f) % kGelmoFrames;
    // Changes once a second and is back at skin 0 after 13 seconds.
    int skin = int(t) % kSkinCount;
    gelmoRight->GetComponent<SpriteRenderer>()->sprite = idle[size_t(skin)][size_t(frame)];
    // The left gelmo runs five skins ahead, so the two never show the same one: skin 10 on the
    // right goes with (10 + 5) % 13 = 2 on the left.
    gelmoLeft->GetComponent<SpriteRenderer>()->sprite = jump[size_t((skin + 5) % kSkinCount)][size_t(frame)];
    gelmoRight->transform().localPosition.y = camY - 2.0f;
    // Bobs 0.15 units either way around a point slightly below the right gelmo.
    gelmoLeft->transform().localPosition.y = camY - 2.6f + 0.15f * std::sin(t * 3.0f);

    // Hazards stay put in the world and come round again once they leave the bottom.
    for (SceneObject* o : {spikeRight, spikeLeft, movingSpikeObj, powerUp, splitObj}) {
      // A reference into the transform, so the addition below moves the object itself.
      float& y = o->transform().localPosition.y;
      // One unit of margin on both sides hides the jump. With halfH 5 and the bottom at 10, a
      // hazard at 8.9 goes to 20.9, which is 0.9 above the top edge at 20.
      if (y < bottom - 1.0f) y += 2.0f * halfH + 2.0f;
    }
    movingSpikeObj->GetComponent<SpriteRenderer>()->sprite = movingSpike[size_t(int(t * 4.0f) % kMovingSpikeFrames)];
    powerUp->GetComponent<SpriteRenderer>()->sprite = power[size_t(int(t * 6.0f) % kPowerFrames)];
    splitObj->GetComponent<SpriteRenderer>()->sprite = split[size_t(int(t * 3.0f) % kBulletSplitFrames)];

    // Bullets are placed relative to the view, not the world. The fall runs from one unit above
    // the top to one unit below the bottom and starts over; with halfH 5 that is 12 units, or 4.8
    // s at 2.5 units a second.
    float fall = std::fmod(t * 2.5f, 2.0f * halfH + 2.0f);
    bullet->transform().localPosition.y = camY + halfH + 1.0f - fall;
    float sinY = std::fmod(t * 1.8f, 2.0f * halfH + 2.0f);
    bulletSin->transform().localPosition = {0.9f * std::sin(t * 2.0f), camY + halfH + 1.0f - sinY, 0};
    // A full turn takes 1.5 s; the wrap keeps the angle under 360.
    bulletSin->transform().localEulerAngles.z = std::fmod(t * 240.0f, 360.0f);

    owl->transform().localPosition = {0.8f * std::sin(t * 0.7f), camY + halfH - 1.8f, 0};
    owl->GetComponent<SpriteRenderer>()->sprite = owlIdle[size_t(int(t * 6.0f) % 4)];
    // The cosine has the sign of the sideways speed, since x follows the sine of the same angle.
    owl->transform().localScale.x = std::cos(t * 0.7f) >= 0 ? 1.0f : -1.0f;  // faces where it is going
  }
};

}  // namespace

// Builds in a fixed order: sprite tables, camera, world objects, UI, and last ApplySetting, which
// needs all the objects it gives pictures to.
void BuildPreviewScene() {
  SceneObject* root = CreateObject("PreviewDirector");
  auto* dir = root->AddComponent<PreviewDirector>();
  for (int s = 0; s < kSettingCount; ++s) {
    auto& st = dir->settings[size_t(s)];
    st.wallLeft = Id(WallSpriteName(s, true));
    st.wallRight = Id(WallSpriteName(s, false));
    st.background = Id(BackgroundSpriteName(s));
    st.layers = {Id(LayerSpriteName(s, 0)), Id(LayerSpriteName(s, 1))};
  }
  // Indexed by setting id, so the order has to follow the ids: 0 default, 1 autumn, 2 city.
  dir->labels = {"Setting: default", "Setting: autumn", "Setting: city"};
  for (int skin = 0; skin < kSkinCount; ++skin)
    for (int f = 0; f < kGelmoFrames; ++f) {
      dir->idle[size_t(skin)][size_t(f)] = Id(GelmoSpriteName(skin, GelmoFamily::Idle, f));
      dir->jump[size_t(skin)][size_t(f)] = Id(GelmoSpriteName(skin, GelmoFamily::Jump, f));
    }
  for (int f = 0; f < kPowerFrames; ++f) dir->power[size_t(f)] = Id(PowerSpriteName(f));
  for (int f = 0; f < kMovingSpikeFrames; ++f) dir->movingSpike[size_t(f)] = Id(MovingSpikeSpriteName(false, f));
  for (int f = 0; f < kBulletSplitFrames; ++f) dir->split[size_t(f)] = Id(BulletSplitSpriteName(f));
  for (int f = 0; f < 4; ++f) dir->owlIdle[size_t(f)] = Id(BossSpriteName(BossKind::Owl, BossAnim::Idle, f));

  // The camera shows the same shaft width on every screen shape.
  float aspect = float(Screen::width()) / float(Screen::height());
  SceneObject* cam = CreateObject("Main Camera");
  cam->transform().localPosition = {0, 5, -10};
  auto* camera = cam->AddComponent<Camera>();
  // The size is half the view's height. On a 9:16 screen the aspect is 0.5625 and 2.8125 / 0.5625
  // gives 5, a view 10 units high; a narrower screen sees more height, not less width.
  camera->orthographicSize = kViewWidth * 0.5f / aspect;
  camera->background = {0.05f, 0.06f, 0.09f, 1};
  dir->camera = cam;

  dir->background = SpriteObject("Background", kNoSprite, -100, {0, 5, 20});
  for (size_t i = 0; i < dir->layers.size(); ++i)
    dir->layers[i] = SpriteObject(i < 2 ? "LayerFar" : "LayerNear", kNoSprite, i < 2 ? -90 : -80, {0, 0, 15});
  for (int i = 0; i < kWallCopies; ++i) {
    // Starts the copies at 0, 10.24 and 20.48, the spacing the recycling in Update relies on.
    float y = float(i) * kWallTile;
    dir->leftWalls[size_t(i)] = SpriteObject("WallLeft", kNoSprite, 0, {-kWallX, y, 0});
    dir->rightWalls[size_t(i)] = SpriteObject("WallRight", kNoSprite, 0, {kWallX, y, 0});
  }
  // The gelmo pictures are stored upside down; the half turn about x shows them upright.
  dir->gelmoRight = SpriteObject("GelmoRight", kNoSprite, 10, {1.85f, 3, 2}, {180, 0, 0});
  // The negative x scale mirrors the picture for the left wall, as it does for the left spike
  // below.
  dir->gelmoLeft = SpriteObject("GelmoLeft", kNoSprite, 10, {-1.85f, 2.4f, 2}, {180, 0, 0}, {-1, 1, 1});

  dir->spikeRight = SpriteObject("SpikeRight", Id(kSpikeSprite), 5, {2.2f, 7.5f, 0});
  dir->spikeLeft = SpriteObject("SpikeLeft", Id(kSpikeSprite), 5, {-2.2f, 9.0f, 0}, {}, {-1, 1, 1});
  dir->movingSpikeObj = SpriteObject("MovingSpike", kNoSprite, 5, {1.86f, 11.0f, 0});
  dir->powerUp = SpriteObject("Power", kNoSprite, 6, {-0.6f, 6.5f, 0});
  dir->splitObj = SpriteObject("BulletSplit", kNoSprite, 6, {-1.2f, 10.5f, 0});
  // The heights of the two bullets and the owl are only placeholders: Update computes them afresh
  // each frame.
  dir->bullet = SpriteObject("Bullet", Id(kBulletSprite), 6, {0.7f, 10, 0});
  dir->bulletSin = SpriteObject("BulletSin", Id(kBulletSinSprite), 6, {0, 10, 0});
  dir->owl = SpriteObject("Owl", kNoSprite, 8, {0, 8, 0});

  // UI, anchored to the screen's edges.
  SceneObject* pause = UiObject("Pause", {{1, 1}, {1, 1}, {1, 1}, {-30, -30}, {140, 140}});
  pause->AddComponent<UiImage>(Id(kUiPause));
  SceneObject* shot = UiObject("Shot", {{1, 0}, {1, 0}, {1, 0}, {-40, 60}, {140, 140}});
  shot->AddComponent<UiImage>(Id(kUiShot));
  SceneObject* life = UiObject("Life", {{0, 1}, {0, 1}, {0, 1}, {30, -40}, {320, 80}});
  life->AddComponent<UiImage>(Id(LifeSpriteName(3)));
  SceneObject* coin = UiObject("CoinIcon", {{0.5f, 1}, {0.5f, 1}, {1, 1}, {-10, -40}, {80, 80}});
  coin->AddComponent<UiImage>(Id(kUiCoin));
  SceneObject* coins = UiObject("Coins", {{0.5f, 1}, {0.5f, 1}, {0, 1}, {10, -40}, {300, 80}});
  auto* coinText = coins->AddComponent<UiText>("001250", 56.0f, Color{1, 0.86f, 0.35f, 1});
  coinText->align = TextAlign::Left;

  // A translucent plain panel behind two texts: Cyrillic and several lines, left aligned.
  SceneObject* panel = UiObject("Panel", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -120}, {-120, 260}});
  panel->AddComponent<UiImage>(kNoSprite, Color{0, 0, 0, 0.45f});
  SceneObject* hello = UiObject("Hello", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 90}}, &panel->transform());
  hello->AddComponent<UiText>("Гелмо: привет, шахта!", 48.0f);
  SceneObject* help = UiObject("Help", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-60, 150}}, &panel->transform());
  auto* helpText = help->AddComponent<UiText>("Tap: hop\nSwipe: cross the shaft", 34.0f, Color{0.85f, 0.9f, 1, 1});
  helpText->align = TextAlign::Left;

  SceneObject* button = UiObject("SettingButton", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 240}, {420, 150}});
  button->AddComponent<UiImage>(Id(kUiButton));
  // The listener keeps a plain pointer to the director, so the button must not outlive it.
  button->AddComponent<UiButton>()->AddListener([dir] { dir->NextSetting(); });
  SceneObject* buttonLabel = UiObject("Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &button->transform());
  // Reads labels[0], so the labels must already be filled at this point.
  dir->label = buttonLabel->AddComponent<UiText>(dir->labels[0], 40.0f, Color{0.15f, 0.1f, 0.05f, 1});

  // Gives the walls, layers and background, all created without a picture, the sprites of setting
  // 0.
  dir->ApplySetting();
}

void RegisterPreviewScene(int index) { SceneManager::Register(index, [] { BuildPreviewScene(); }); }

}  // namespace gelmo
