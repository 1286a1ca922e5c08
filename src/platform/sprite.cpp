/*
 * Keeps a process-wide table of sprites, found by name or by an id that is the table index plus
 * one. Add settles each sprite's pixels on the way in: kept whole, trimmed to the non-zero run of
 * each row, or dropped, as the two switches stand at that moment. ReadPixels gives the full
 * picture back from either kept form. The revision moves on with every Add and Clear, so holders
 * of derived data can tell that the table changed.
 */
#include "platform/sprite.hpp"

#include <algorithm>
#include <deque>

namespace gelmo {
namespace {
struct Registry {
  std::deque<SpriteInfo> sprites;  // index id-1; deque keeps references stable
  uint64_t revision = 0;
  bool keepPixels = true;
  bool trimPixels = false;
};

bool AllOpaque(const std::vector<uint32_t>& pixels) {
  for (uint32_t p : pixels)
    if ((p >> 24) != 0xffu) return false;
  return !pixels.empty();
}

// Stores each row as one run, with its start column, length and offset into the shared pixels. A
// row 0 0 A B 0 0 gives first 2, length 2; a zero between two non-zero pixels stays in the run. In
// an all-zero row `a` reaches the width, leaving length 0.
TrimmedPixels TrimmedOf(const Image& image) {
  TrimmedPixels t;
  t.rows.resize(size_t(image.height));
  size_t kept = 0;
  for (int y = 0; y < image.height; ++y) {
    const uint32_t* row = image.pixels.data() + size_t(y) * size_t(image.width);
    int a = 0, b = image.width;
    // Only pixels that are zero in every byte go: a clear pixel's colour still shows where the
    // picture is scaled smoothly.
    while (a < b && row[a] == 0) ++a;
    while (b > a && row[b - 1] == 0) --b;
    t.rows[size_t(y)] = {uint32_t(kept), uint16_t(a), uint16_t(b - a)};
    kept += size_t(b - a);
  }
  t.pixels.resize(kept);
  // A second pass, because the total is known only once every row is measured; the pixels are then
  // allocated once at their exact size.
  for (int y = 0; y < image.height; ++y) {
    const TrimmedPixels::Row& r = t.rows[size_t(y)];
    const uint32_t* from = image.pixels.data() + size_t(y) * size_t(image.width) + r.first;
    std::copy(from, from + r.length, t.pixels.begin() + long(r.offset));
  }
  return t;
}
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

SpriteId Sprites::Add(SpriteInfo info) {
  auto& r = R();
  ++r.revision;
  const bool full = info.image.width > 0 && info.image.height > 0 &&
                    info.image.pixels.size() == size_t(info.image.width) * size_t(info.image.height);
  if (full) {
    info.opaque = AllOpaque(info.image.pixels);
    info.trimmed = TrimmedPixels();
  } else if (info.trimmed.rows.size() != size_t(info.image.height)) {
    info.opaque = false;
    info.trimmed = TrimmedPixels();
  }  // else trimmed already, with its opacity
  // Opacity was worked out above, so it outlives the pixels dropped here.
  if (!r.keepPixels) {
    std::vector<uint32_t>().swap(info.image.pixels);  // frees them: `= {}` would keep the memory
    info.trimmed = TrimmedPixels();
  } else if (r.trimPixels && full) {
    Trim(info);
  }
  // A known name keeps its slot and id, so ids already handed out show the new picture.
  for (size_t i = 0; i < r.sprites.size(); ++i) {
    if (r.sprites[i].name == info.name) {
      r.sprites[i] = std::move(info);
      return SpriteId(i + 1);
    }
  }
  r.sprites.push_back(std::move(info));
  return SpriteId(r.sprites.size());
}

SpriteId Sprites::Find(std::string_view name) {
  auto& r = R();
  for (size_t i = 0; i < r.sprites.size(); ++i)
    if (r.sprites[i].name == name) return SpriteId(i + 1);
  return kNoSprite;
}

// The pointer survives later Adds, though an Add under the same name changes what it points at.
// Clear ends it.
const SpriteInfo* Sprites::Get(SpriteId id) {
  auto& r = R();
  if (id == kNoSprite || id > r.sprites.size()) return nullptr;
  return &r.sprites[id - 1];
}

uint32_t Sprites::Count() {
  return uint32_t(R().sprites.size());
}

Vector2 Sprites::WorldSize(SpriteId id) {
  const SpriteInfo* s = Get(id);
  if (!s || s->pixelsPerUnit <= 0) return {};
  // Uses the stored width and height, which remain when the pixels are trimmed or dropped.
  return {float(s->image.width) / s->pixelsPerUnit, float(s->image.height) / s->pixelsPerUnit};
}

uint64_t Sprites::Revision() {
  return R().revision;
}

void Sprites::SetKeepPixels(bool keep) {
  R().keepPixels = keep;
}
bool Sprites::keepsPixels() {
  return R().keepPixels;
}
void Sprites::SetTrimPixels(bool trim) {
  R().trimPixels = trim;
}
bool Sprites::trimsPixels() {
  return R().trimPixels;
}

void Sprites::Trim(SpriteInfo& info) {
  const Image& im = info.image;
  // Row starts and lengths are 16-bit, hence the width limit. A sprite already trimmed has no full
  // pixels and returns here unchanged.
  if (im.width <= 0 || im.height <= 0 || im.width > 0xffff ||
      im.pixels.size() != size_t(im.width) * size_t(im.height))
    return;
  info.opaque = AllOpaque(im.pixels);
  info.trimmed = TrimmedOf(im);
  std::vector<uint32_t>().swap(info.image.pixels);  // frees them: `= {}` would keep the memory
}

bool Sprites::HasPixels(const SpriteInfo& info) {
  if (info.image.width <= 0 || info.image.height <= 0) return false;
  return info.image.pixels.size() == size_t(info.image.width) * size_t(info.image.height) ||
         info.trimmed.rows.size() == size_t(info.image.height);
}

// `out` must have room for width x height pixels; it is left untouched when the sprite has none.
void Sprites::ReadPixels(const SpriteInfo& info, uint32_t* out) {
  const size_t w = size_t(info.image.width);
  if (!HasPixels(info)) return;
  if (!info.image.pixels.empty()) {
    std::copy(info.image.pixels.begin(), info.image.pixels.end(), out);
    return;
  }
  for (size_t y = 0; y < info.trimmed.rows.size(); ++y) {
    const TrimmedPixels::Row& r = info.trimmed.rows[y];
    uint32_t* row = out + y * w;
    // Both sides of the run are written as zeros, so `out` need not be cleared beforehand.
    std::fill(row, row + r.first, 0u);
    const uint32_t* from = info.trimmed.pixels.data() + r.offset;
    std::copy(from, from + r.length, row + r.first);
    std::fill(row + r.first + r.length, row + w, 0u);
  }
}

// Ids start again from 1, but the revision goes on counting, so one remembered from before does
// not match.
void Sprites::Clear() {
  R().sprites.clear();
  ++R().revision;
}

}  // namespace gelmo
