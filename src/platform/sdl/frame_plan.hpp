// A frame as a list of draws: every draw the renderer will make, in order, with the picture it
// copies, where, its tint, and every pixel it may touch. FramePlan turns a RenderFrame into that
// list, in the game's screen pixels (top-left origin): the background fill (left out under an
// opaque sprite that covers the screen), the world's sprites placed by the camera, the UI scaled
// from its logical pixels, and nothing under the last draw that paints the whole screen opaque.
// The pictures come from a PictureSource (the sprite and text caches behind it), which hands
// out plain facts and an opaque handle: nothing here touches SDL, so the plan is tested with a
// source of made-up pictures. The plan's list is what the frame diff compares between frames,
// what the CPU compositor composes the bottom of, and what the SDL renderer replays.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render.hpp"
#include "platform/sdl/sdl_mapping.hpp"
#include "platform/sprite.hpp"

namespace gelmo {

struct PlanRect {
  float x = 0, y = 0, w = 0, h = 0;
};
struct PlanPoint {
  float x = 0, y = 0;
};

// One draw of a frame: what the renderer needs to draw it, and every pixel it may touch. Two
// frames draw the same there when their records are the same (handles are compared, never
// followed once their frame is over).
struct PlannedDraw {
  enum class Kind : uint8_t { Fill, Picture, Tile, Scaled, Turned, Text };
  // Scaled, Turned: how the picture is mirrored (the same bits as SDL_RendererFlip).
  static constexpr uint8_t kFlipX = 1, kFlipY = 2;
  Kind kind = Kind::Fill;
  bool blend = false;              // Fill: blended over, or not (the background, an opaque UI fill)
  bool plain = false;              // Scaled: neither flip
  uint8_t flip = 0;                // Scaled, Turned: kFlipX | kFlipY
  uint32_t tint = 0;               // packed RGBA: the colour of a fill, the modulation of a picture
  uint64_t key = 0;                // what it draws (a sprite, a label), to pair the draws of two frames
  const void* what = nullptr;      // the picture, or a label's texture (the source's handle)
  uint32_t revision = 0;           // Text: the label's revision drawn
  int x = 0, y = 0, w = 0, h = 0;  // Picture, Tile: its top-left and the rect it fills
  PlanRect dst;                    // Fill, Scaled, Turned, Text
  PlanPoint center;                // Turned
  float angle = 0;
  PixelRect bounds;                       // in the game's screen
  bool banded = false;                    // Picture, Tile: only its bands are drawn
  uint32_t firstBand = 0, bandCount = 0;  // into the bands handed to MarkChangedDraws
  // Picture, Tile: the picture's own size and whether every pixel of it is opaque (what follows
  // from `what`, so two frames' draws are never told apart by these).
  int pictureW = 0, pictureH = 0;
  bool opaque = false;
};

// A packed RGBA colour (red in the low byte), each channel rounded from 0..1.
uint32_t PackTint(const Color& c);

// What the plan knows of a picture the source hands out.
struct PlanPicture {
  const void* handle = nullptr;
  int width = 0, height = 0;
  bool opaque = false;
  bool banded = false;
  uint32_t firstBand = 0, bandCount = 0;
};
// What the plan knows of a sprite: its picture's own size and where it is held.
struct PlanSprite {
  int width = 0, height = 0;
  bool opaque = false;
  float pixelsPerUnit = 100;
  Vector2 pivot{0.5f, 0.5f};
};
// A label rendered for a UI text draw.
struct PlanLabel {
  const void* handle = nullptr;
  uint32_t revision = 0;
  int width = 0, height = 0;            // the text's own box, which the alignment places
  int drawnWidth = 0, drawnHeight = 0;  // the picture drawn, outline included
  int outlineWidth = 0;
};

// Where the plan gets its pictures. Each call fills `out` and says whether there is one.
class PictureSource {
 public:
  virtual ~PictureSource() = default;
  virtual bool Sprite(SpriteId id, PlanSprite& out) = 0;
  // A picture to copy 1:1 into a w x h rect: made at that size or at a neighbouring one (the
  // copy makes up the difference); otherwise the one at that size is asked for and none given.
  virtual bool Picture(SpriteId id, int w, int h, bool flipX, bool flipY, PlanPicture& out) = 0;
  // The whole picture at w x h, unflipped, for a draw SDL turns.
  virtual bool Whole(SpriteId id, int w, int h, PlanPicture& out) = 0;
  // The sprite's own picture, for a draw SDL scales.
  virtual bool Base(SpriteId id, PlanPicture& out) = 0;
  // The label for a text draw already in screen pixels.
  virtual bool Label(const UiDraw& d, PlanLabel& out) = 0;
};

// The pictures a frame asks to have made: a sprite at a pixel size, with its flips.
struct WantedPicture {
  SpriteId id = kNoSprite;
  int width = 0, height = 0;
  bool flipX = false, flipY = false;
  bool whole = false;  // every pixel in the texture, never packed in bands (for turned draws)
};

class FramePlan {
 public:
  // Past this many pixels on screen, a draw SDL scales from a sprite's own picture is counted
  // (largeScaledDraws): it costs a slow pass over its pixels in every frame it lasts.
  static constexpr size_t kMostScaledPixels = 256 * 256;
  // Sprites up to this size on screen have their mirror image made ahead as well.
  static constexpr size_t kMirroredAheadPixels = 300 * 300;

  // The draws of `frame` on a screen of w x h pixels seen through `view`, from `source`.
  // Allocates only while its list grows.
  void Make(const RenderFrame& frame, const WorldView& view, int w, int h, PictureSource& source);
  const std::vector<PlannedDraw>& draws() const { return _draws; }
  std::vector<PlannedDraw>& draws() { return _draws; }

  // Draws SDL is asked to scale over kMostScaledPixels, over every frame planned, and the
  // sprite of the last.
  uint64_t largeScaledDraws() const { return _largeScaledDraws; }
  SpriteId lastLargeScaled() const { return _lastLargeScaled; }

  // The pictures at the sizes `frame` draws them (its sprites and UI pictures), and those the
  // scene may show later (every sprite in `sceneSprites` where it would stand, its hidden UI
  // pictures), on a w x h screen.
  static void PicturesDrawn(const RenderFrame& frame, const WorldView& view, int w, int h,
                            PictureSource& source, std::vector<WantedPicture>& out);
  static void PicturesLater(const RenderFrame& frame, const std::vector<SpriteUse>& sceneSprites,
                            const WorldView& view, int w, int h, PictureSource& source,
                            std::vector<WantedPicture>& out);

 private:
  void Sprites(const RenderFrame& frame, const WorldView& view, int w, int h, PictureSource& source);
  void Ui(const RenderFrame& frame, int w, int h, PictureSource& source);
  void Copy(PlannedDraw::Kind kind, uint64_t key, const PlanPicture& p, uint32_t tint, int x, int y, int w,
            int h);
  void NoteScaled(SpriteId id, const PlanRect& dst);

  std::vector<PlannedDraw> _draws;
  uint64_t _largeScaledDraws = 0;
  SpriteId _lastLargeScaled = kNoSprite;
};

// Whether the draw paints every pixel of a w x h screen, opaque.
bool CoversScreen(const PlannedDraw& d, int w, int h);
// Leaves out the draws under the last one that covers the screen.
void DropCovered(std::vector<PlannedDraw>& draws, int w, int h);
// Whether two rects share a pixel.
bool Meet(const PixelRect& a, const PixelRect& b);

// A frame just like the one kept (the same screen, camera, sprites and UI draws) draws the same
// picture: where the output holds it still, it need not be drawn again.
class KeptFrame {
 public:
  bool Same(const RenderFrame& frame) const;
  // Keeps what `frame` draws; the lists keep their storage, so no allocation once grown.
  void Keep(const RenderFrame& frame);
  void Forget() { _valid = false; }

 private:
  RenderFrame _kept;
  bool _valid = false;
};

}  // namespace gelmo
