// The bottom of a frame composed on the CPU, straight into 32-bit pixels (the window's surface
// SDL's software renderer draws into): plain fills, and pictures drawn 1:1 without a tint,
// opaque ones copied as memory, translucent ones blended with BlendRow (the same sums as SDL's
// blit), banded ones band by band from their packed pixels. The screen (or the parts of it
// drawn afresh) is cut into strips of kStripRows rows, shared between the caller and the pool's
// helpers; every draw is cut to the strip, so no pixel depends on which thread made it. Nothing
// here calls SDL: the renderer hands in the draws, their pixels and the target.
#pragma once

#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl/frame_diff.hpp"
#include "platform/worker_pool.hpp"

namespace gelmo {

// Where the game's screen lies in the target: its top-left pixel, the target's pitch (in
// pixels) and the screen's size there.
struct ComposeTarget {
  uint32_t* origin = nullptr;
  size_t pitch = 0;
  int w = 0, h = 0;
};

// What one draw composes from.
struct ComposedLayer {
  const uint32_t* pixels = nullptr;  // a picture's pixels (a banded one's packed bands)
  int pitch = 0;                     // in pixels
  int width = 0, height = 0;         // the picture's size on screen
  bool blend = false;                // blended over (not opaque)
  bool extend = false;               // a solid tile a pixel short: its last row and column again
  uint32_t fill = 0;                 // a fill's colour in the target's format
};

// Blends the bands [firstBand, firstBand + bandCount) of a picture with its top-left at (x, y)
// in the game's screen, from its packed pixels, cut to the screen and to `clip`.
void BlendBandsInto(const ComposeTarget& out, const std::vector<PictureBand>& bands, uint32_t firstBand,
                    uint32_t bandCount, const uint32_t* packed, int packedPitch, int x, int y,
                    const SDL_Rect& clip);

class CpuCompositor {
 public:
  // Rows of the screen a thread composes at a time.
  static constexpr int kStripRows = 64;
  // Pixels composed for each helper that joins the caller: a helper earns its wake-up, its
  // share of the caches and the wait for the last strip only over a large area.
  static constexpr size_t kPixelsPerHelper = 512 * 1024;

  // Composes draws[0, count), each from layers[i], into `target`, in `parts` (null: the whole
  // screen), on the caller and the pool's helpers. Allocates only while its strips grow.
  void Compose(const ComposeTarget& target, const PlannedDraw* draws, const ComposedLayer* layers,
               size_t count, const std::vector<PictureBand>& bands, const std::vector<PixelRect>* parts,
               WorkerPool& pool);

 private:
  void ComposeIn(const SDL_Rect& strip) const;
  static void Strip(void* self, size_t index);

  std::vector<SDL_Rect> _strips;
  // The composition under way.
  ComposeTarget _target;
  const PlannedDraw* _draws = nullptr;
  const ComposedLayer* _layers = nullptr;
  size_t _count = 0;
  const std::vector<PictureBand>* _bands = nullptr;
};

}  // namespace gelmo
