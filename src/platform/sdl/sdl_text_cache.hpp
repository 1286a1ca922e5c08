// Text labels rendered with SDL2_ttf into textures, one per label (UiDraw::textKey), and
// rendered again only when the label's revision changes: typing into a label costs one
// render per change, while a label that stays the same costs a map lookup per frame.
// Text is rendered in the label's colour, together with an outline of the same glyphs that is
// drawn behind it in black (or white behind dark text): a label then stands out from whatever
// the world shows behind it. Both are rendered in their colours rather than tinted when drawn:
// a blit without colour modulation takes the software renderer's fast blending path. One face, the bold one,
// at every size, so a label keeps its weight when the window is resized. The font file is read once through
// SDL_RWops and each size is opened from memory. Labels that stop being drawn are dropped after a while. If
// the font cannot be read the cache says so once on the log and hands out nothing, so the game runs on
// without text.
//
// Rendering a label takes a while, so a frame of play renders at most kRendersPerFrame labels
// that changed; the others keep showing their last picture until their turn, oldest change
// first, so none waits for ever. A label never rendered yet (or drawn at a new size) is rendered
// at once, since there is nothing to show instead. A scene load renders all of its labels
// before its first frame is drawn (PrepareLabels), outside that bound, the labels of each font
// size on a thread of their own (fonts are opened on the main thread, one at a time, and each
// size's pair of fonts is used by one thread only).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render.hpp"
#include "platform/worker_pool.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace gelmo {

class SdlTextCache {
 public:
  struct Entry {
    // The glyphs on their outline (the glyphs grown by `outlineWidth`), one picture.
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;            // the glyphs alone: what the label is laid out by
    int drawnWidth = 0, drawnHeight = 0;  // the texture: the glyphs plus the outline each way
    int outlineWidth = 0;                 // pixels
    uint32_t revision = 0;
    float fontSize = 0;  // a resized window changes the size without a new revision
    uint32_t rgb = 0;    // the colour the glyphs were rendered in (drawn without colour modulation)
    uint64_t lastUsed = 0;
    uint64_t waitingSince = 0;  // the frame its change was first put off, 0 when up to date
    uint64_t scene = 0;         // rendered for this scene (see NewScene): kept while it lasts
  };

  // `fontPath` is the TrueType file (the game ships DejaVu Sans Bold in its data folder).
  // Labels of a scene load are rendered on the pool's helpers.
  SdlTextCache(SDL_Renderer* renderer, std::string fontPath, WorkerPool& pool);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  // The texture for a text draw, rendered if the label is new or its revision changed (within
  // the frame's bound; until its turn the last picture stays). Null when there is nothing to
  // draw (no font, empty text, a failed render). `frame` numbers the frames drawn.
  const Entry* Get(const UiDraw& draw, uint64_t frame);
  // Renders every label of `ui` that is new or changed, whatever the bound: a scene's first
  // frame calls it before drawing. `scale` takes the draws' logical pixels to real ones.
  void PrepareLabels(const std::vector<UiDraw>& ui, float scale, uint64_t frame);
  // A scene load: labels rendered for it from now on (PrepareLabels, PrepareAhead) are kept
  // while it lasts, however long they go undrawn (a menu screen visited again); those of the
  // last scene are dropped as any others.
  void NewScene();
  // Every label the scene can show that is not rendered yet (a hidden panel's), its text copied:
  // rendered a few a frame in later frames (RenderAhead), so that none is rendered inside the
  // frame that first shows it.
  void PrepareAhead(const std::vector<UiDraw>& ui, float scale);
  // This frame's share of the labels asked for ahead (call once a frame drawn).
  void RenderAhead(uint64_t frame);
  static constexpr int kAheadPerFrame = 2;
  // Labels asked for ahead and not rendered yet.
  size_t waitingAhead() const { return _ahead.size() - _aheadNext; }
  // Drops labels not drawn for a while (call once a frame; it only walks the map now and then).
  void Sweep(uint64_t frame);
  // Forgets every texture (after a render device reset they are gone anyway).
  void Clear();

  int renderCount() const { return _renders; }
  // Whether the last frame drawn put off a changed label (it waits for a frame that is drawn).
  bool labelsPutOff() const { return _putOffFrame != 0 && _putOffFrame == _boundFrame; }
  size_t size() const { return _entries.size(); }
  bool fontAvailable();

  // The outline's width for a size in pixels: thick enough to read over any sky or wall.
  static int OutlineWidthFor(float pixelSize);
  // The outline's colour for a text colour: black behind light text, white behind dark text.
  // Either way the two differ by at least 4.5:1 in contrast.
  static Color OutlineColorFor(const Color& text);
  static constexpr uint64_t kKeepFrames = 120;
  // Changed labels rendered in one frame of play, at most.
  static constexpr int kRendersPerFrame = 2;

 private:
  TTF_Font* Font(float pixelSize, int outline);
  bool LoadFontFile();
  SDL_Texture* Upload(SDL_Surface* surface);
  static uint32_t PackedRgb(const Color& c);
  // A label's rendering, in three steps: the fonts and the entry (main thread), the pictures
  // (any thread that has the two fonts to itself), the texture (main thread).
  struct Job {
    UiDraw draw;
    Entry* entry = nullptr;
    TTF_Font* font = nullptr;
    TTF_Font* outlined = nullptr;
    uint32_t ringRgb = 0;
    SDL_Surface* fill = nullptr;
    SDL_Surface* ring = nullptr;
  };
  // False when there is nothing to render (no font, no text): the entry is left empty.
  bool BeginRender(const UiDraw& draw, Entry& e, Job& job);
  static void RenderSurfaces(Job& job);
  void FinishRender(Job& job);
  void Render(const UiDraw& draw, Entry& e);
  bool Stale(const UiDraw& draw, const Entry& e) const;
  // Starts a frame's bound: which of the labels put off get the first renders.
  void BeginFrame(uint64_t frame);
  // Whether a changed label may be rendered now, counting it against the frame's bound.
  bool TakeTurn(Entry& e, uint64_t frame);

  SDL_Renderer* _renderer;
  std::string _fontPath;
  WorkerPool& _pool;
  std::vector<unsigned char> _fontBytes;  // the open fonts read from here
  std::unordered_map<uint64_t, Entry> _entries;
  std::map<std::pair<int, int>, TTF_Font*> _fonts;  // pixel size, outline width
  bool _ttfReady = false;
  bool _fontFailed = false;
  int _renders = 0;
  uint64_t _boundFrame = 0;  // the frame the bound below counts for
  int _rendersLeft = kRendersPerFrame;
  uint64_t _turnUpTo = 0;     // labels put off since this frame or earlier have the first turns
  int _reserved = 0;          // renders of this frame kept for them
  int _waiting = 0;           // labels put off, not yet rendered
  uint64_t _putOffFrame = 0;  // the last frame that put one off
  uint64_t _scene = 0;        // scenes begun (NewScene)
  // Labels to render ahead, each with its own copy of the text (the draw's points at it).
  struct Ahead {
    UiDraw draw;
    std::string text;
  };
  std::vector<Ahead> _ahead;
  size_t _aheadNext = 0;
};

}  // namespace gelmo
