// The procedural art: every picture the game shows is drawn by code at start-up and registered in
// the sprite registry (platform/sprite.hpp) under the names below. Scene builders look sprites up
// by these names (use the helpers rather than spelling names by hand).
//
// Catalogue (sizes in pixels; world size = pixels / pixelsPerUnit; pivot is the centre unless
// noted):
//
//  World sprites, pixelsPerUnit 100 (kWorldPixelsPerUnit):
//   "gelmo/<skin>/<family>/<frame>"   skin 0..12, family idle|jump|cross|attack, frame 0..3.
//                                     144x128 at pixelsPerUnit 250 (kGelmoPixelsPerUnit): the
//                                     gelmo's object is scaled by 2.5 (with y negative and the
//                                     rotation (180, 0, 0), two flips that cancel), so in the game
//                                     it is 1.44 x 1.28 units and the body about 1 unit across.
//                                     Drawn upright, facing right, clinging to a wall on its right.
//   "wall/<setting>/left|right"       setting 0 default, 1 autumn, 2 city. 50x1024
//                                     (0.5 x 10.24): one wall slot; tiles vertically without a
//                                     seam. The left wall's shaft side is its right edge, the right
//                                     wall's its left edge.
//   "hazard/spike"                    60x56: a spike on the right wall pointing left; its base is
//                                     the picture's right edge.
//   "hazard/moving_spike/<f>"         f 0..3, 128x64: the strike, from retracted (0) to fully out
//   "hazard/moving_spike_city/<f>"    (3). Base on the right edge, striking left. City: a pigeon
//                                     pecking out of a hole in the brickwork.
//   "hazard/bullet"                   40x64: the straight projectile, falling (points down).
//   "hazard/bullet_small"             28x44: the copies a splitting projectile leaves behind.
//   "hazard/bullet_sin"               56x56: the sine-path projectile (a spinning leaf seed).
//   "hazard/bullet_sin_pigeon/<f>"    f 0..1, 72x56: its pigeon variant, a small flapping bird
//                                     flying left and down.
//   "hazard/bullet_split/<f>"         f 0..4, 80x80: 0 whole (before "Boom"), 1..4 the burst.
//   "pickup/power/<f>"                f 0..3, 80x80: the glowing power-up, a pulse.
//   "boss/owl/<anim>/<f>"             240x240, pixelsPerUnit 100 (2.4 units): idle 0..3, attack
//                                     0..2 (wings up, swoop, dive), hurt 0.
//   "boss/squirrel/<anim>/<f>"        240x240, pixelsPerUnit 200 (1.2 units at scale 1): the
//                                     squirrel's object is scaled by 2 (its directionX), so it
//                                     shows 2.4 units across. Sits on the right wall facing left
//                                     (positive scale); idle 0..3, jump 0..2, hurt 0.
//   "boss/pigeon/<anim>/<f>"          240x220 (2.4 x 2.2): idle 0..3, defence 0..1 (wings
//                                     folded as a shield), attack 0..2, hurt 0.
//   "boss/pigeon/hand"                72x72: the talon at the end of each reaching hand.
//
//  Background sprites, pixelsPerUnit 50 (kBackgroundPixelsPerUnit):
//   "background/<setting>"            300x525 (6 x 10.5 units): covers the 5.625 x 10 view.
//   "layer/<setting>/<0|1>"           300x512 (6 x 10.24): drifting decoration, mostly
//                                     transparent, tiles vertically. Layer 0 is the nearer one.
//
//  Screen sprites, pixelsPerUnit 1 (kUiPixelsPerUnit): one unit is one pixel of the 1080x1920
//  reference screen, so the world size of a UI sprite is its on-screen size there.
//   "arrow/right_up|right_down|left_up|left_down"  160x160 warning arrows pointing to that place.
//   "ui/pause" "ui/shot" "ui/music_on" "ui/music_off" "ui/sound_on" "ui/sound_off"
//   "ui/vibration_on" "ui/vibration_off" "ui/lock"                 140x140 icons.
//   "ui/select"                       160x160 selection ring, hollow in the middle.
//   "ui/finger"                       120x160 tutorial finger, fingertip at the top.
//   "ui/finger_up" "ui/finger_right"  120x120 hint chevrons.
//   "ui/heart"                        72x64: one life pip, meant to be repeated.
//   "ui/life/<n>"                     n 0..4, 320x80: the whole row, n of four pips lit (for
//                                     an indicator that swaps one picture per power level).
//   "ui/coin"                         96x96.
//   "ui/button"                       420x150 rounded button background.
//   "ui/panel"                        800x960 panel background.
#pragma once

#include <string>
#include <vector>

#include "data/bosses.hpp"
#include "data/counts.hpp"
#include "platform/sprite.hpp"

namespace gelmo {

constexpr float kWorldPixelsPerUnit = 100.0f;
// The gelmo's object carries a scale of 2.5, so its frames are denser to come out 1.44 units wide.
constexpr float kGelmoPixelsPerUnit = 250.0f;
constexpr float kBackgroundPixelsPerUnit = 50.0f;
constexpr float kUiPixelsPerUnit = 1.0f;
constexpr float kSquirrelPixelsPerUnit = 200.0f;

constexpr int kGelmoFrames = 4;  // per family
constexpr int kGelmoFrameWidth = 144;
constexpr int kGelmoFrameHeight = 128;
constexpr int kWallWidth = 50;
constexpr int kWallHeight = 1024;
constexpr int kBackgroundWidth = 300;
constexpr int kBackgroundHeight = 525;
constexpr int kLayerWidth = 300;
constexpr int kLayerHeight = 512;
constexpr int kMovingSpikeFrames = 4;
constexpr int kPigeonBulletFrames = 2;
constexpr int kBulletSplitFrames = 5;  // 0 whole, then the burst
constexpr int kPowerFrames = 4;
constexpr int kLifeLevels = 5;  // "ui/life/0" .. "ui/life/4"

// Skin ids, as in the shop's skin table.
enum class Skin : int {
  Black = 0,
  Bunny,
  Crown,
  Default,
  Feather,
  Gold,
  Ice,
  Lava,
  Pink,
  Rainbow,
  Smile,
  Squirrel,
  Sushi
};

// The clip families of the gelmo's animator: "Idle", "Jump", "Right"/"ContinueRight", "Attack".
enum class GelmoFamily : int { Idle = 0, Jump, Cross, Attack };
constexpr int kGelmoFamilyCount = 4;

// A boss is drawn under its row in the boss table: "boss/<its art name>/...".
using BossKind = BossId;
enum class BossAnim : int { Idle = 0, Attack, Hurt, Jump, Defence };

inline constexpr const char* kSpikeSprite = "hazard/spike";
inline constexpr const char* kBulletSprite = "hazard/bullet";
inline constexpr const char* kBulletSmallSprite = "hazard/bullet_small";
inline constexpr const char* kBulletSinSprite = "hazard/bullet_sin";
inline constexpr const char* kPigeonHandSprite = "boss/pigeon/hand";
inline constexpr const char* kUiPause = "ui/pause";
inline constexpr const char* kUiShot = "ui/shot";
inline constexpr const char* kUiMusicOn = "ui/music_on";
inline constexpr const char* kUiMusicOff = "ui/music_off";
inline constexpr const char* kUiSoundOn = "ui/sound_on";
inline constexpr const char* kUiSoundOff = "ui/sound_off";
inline constexpr const char* kUiVibrationOn = "ui/vibration_on";
inline constexpr const char* kUiVibrationOff = "ui/vibration_off";
inline constexpr const char* kUiLock = "ui/lock";
inline constexpr const char* kUiSelect = "ui/select";
inline constexpr const char* kUiFinger = "ui/finger";
inline constexpr const char* kUiFingerUp = "ui/finger_up";
inline constexpr const char* kUiFingerRight = "ui/finger_right";
inline constexpr const char* kUiHeart = "ui/heart";
inline constexpr const char* kUiCoin = "ui/coin";
inline constexpr const char* kUiButton = "ui/button";
inline constexpr const char* kUiPanel = "ui/panel";
// The gelmo's invulnerability outline (blinking turned off): on the gelmo frames' canvas and scale.
inline constexpr const char* kGelmoOutlineSprite = "fx/gelmo_outline";
// The menu's pictures (art_menu.cpp).
inline constexpr const char* kUiTile = "ui/tile";
inline constexpr const char* kUiMenu = "ui/menu";
inline constexpr const char* kUiTrophy = "ui/trophy";
inline constexpr const char* kUiArrowLeft = "ui/arrow_left";
inline constexpr const char* kUiArrowRight = "ui/arrow_right";
inline constexpr const char* kUiSidePanel = "ui/side_panel";
inline constexpr const char* kUiBoard = "ui/board";
inline constexpr const char* kUiPodium = "ui/podium";  // the side panel's BOARD control

const char* GelmoFamilyName(GelmoFamily f);  // "idle", "jump", "cross", "attack"
const char* BossKindName(BossKind k);        // the row's art name: "owl", "squirrel", "pigeon"
const char* BossAnimName(BossAnim a);        // "idle", "attack", "hurt", "jump", "defence"

std::string GelmoSpriteName(int skin, GelmoFamily family, int frame);
std::string WallSpriteName(int setting, bool left);
std::string BackgroundSpriteName(int setting);
std::string LayerSpriteName(int setting, int layer);
std::string MovingSpikeSpriteName(bool city, int frame);
std::string PigeonBulletSpriteName(int frame);
std::string BulletSplitSpriteName(int frame);
std::string PowerSpriteName(int frame);
// Frames a boss has for an animation; 0 when the boss has no such animation.
int BossFrameCount(BossKind kind, BossAnim anim);
std::string BossSpriteName(BossKind kind, BossAnim anim, int frame);
// arrowType in the order of the arrow enumeration: 0 RightUp, 1 RightDown, 2 LeftUp, 3 LeftDown.
std::string ArrowSpriteName(int arrowType);
std::string LifeSpriteName(int level);

// Every name of the catalogue, in registration order.
std::vector<std::string> ArtSpriteNames();

// Draws and registers every sprite of the catalogue (replacing earlier pictures of the same names).
void RegisterArt();

// All registered catalogue sprites on one picture, grouped in rows, on a grey checker, gelmo
// frames shown upright. Large pictures are shown reduced. For looking at the art, not for the game.
Image ComposeArtSheet();

// The game's icon, `size` pixels square (registers the art first if it is not there yet).
Image DrawGameIcon(int size);

}  // namespace gelmo
