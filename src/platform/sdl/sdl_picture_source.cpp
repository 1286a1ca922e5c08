/*
 * Answers questions about sprites and labels by asking the sprite and text caches and copying the
 * results into the caller's structs. A null from a cache becomes false, and `out` is then left as
 * it was.
 */
#include "platform/sdl/sdl_picture_source.hpp"

namespace gelmo {
namespace {

bool Facts(SdlSpriteCache::Picture* t, PlanPicture& out) {
  if (!t) return false;
  // The handle is the cache's own Picture, not a copy, whereas a label's handle is its texture.
  out.handle = t;
  out.width = t->width;
  out.height = t->height;
  out.opaque = t->opaque;
  out.banded = t->banded;
  out.firstBand = t->firstBand;
  out.bandCount = t->bandCount;
  return true;
}

}  // namespace

bool SdlPictureSource::Sprite(SpriteId id, PlanSprite& out) {
  const SdlSpriteCache::Source* s = _sprites.Get(id);
  if (!s) return false;
  out.width = s->base.width;
  out.height = s->base.height;
  out.opaque = s->base.opaque;
  out.pixelsPerUnit = s->pixelsPerUnit;
  out.pivot = s->pivot;
  return true;
}

bool SdlPictureSource::Picture(SpriteId id, int w, int h, bool flipX, bool flipY, PlanPicture& out) {
  SdlSpriteCache::Picture* t = _sprites.Ready(id, w, h, flipX, flipY);
  // The order matters: each lookup is tried only when the one before it gave null, so Prepared is
  // the last resort.
  if (!t) t = _sprites.Near(id, w, h, flipX, flipY);
  if (!t) t = _sprites.Prepared(id, w, h, flipX, flipY);
  return Facts(t, out);
}

bool SdlPictureSource::Whole(SpriteId id, int w, int h, PlanPicture& out) {
  // Goes directly to Prepared, unflipped and with its last argument true, unlike the fallback in
  // Picture.
  return Facts(_sprites.Prepared(id, w, h, false, false, true), out);
}

bool SdlPictureSource::Base(SpriteId id, PlanPicture& out) {
  return Facts(_sprites.Base(id), out);
}

bool SdlPictureSource::Label(const UiDraw& d, PlanLabel& out) {
  const SdlTextCache::Entry* e = _text.Get(d, _frame);
  if (!e) return false;
  out.handle = e->texture;
  out.revision = e->revision;
  out.width = e->width;
  out.height = e->height;
  out.drawnWidth = e->drawnWidth;
  out.drawnHeight = e->drawnHeight;
  out.outlineWidth = e->outlineWidth;
  return true;
}

}  // namespace gelmo
