#include "platform/sprite.hpp"

#include <deque>

namespace gelmo {
namespace {
struct Registry {
  std::deque<SpriteInfo> sprites;  // index id-1; deque keeps references stable
  uint64_t revision = 0;
  bool keepPixels = true;
};
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

SpriteId Sprites::Add(SpriteInfo info) {
  auto& r = R();
  ++r.revision;
  if (!r.keepPixels) info.image.pixels = {};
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

const SpriteInfo* Sprites::Get(SpriteId id) {
  auto& r = R();
  if (id == kNoSprite || id > r.sprites.size()) return nullptr;
  return &r.sprites[id - 1];
}

uint32_t Sprites::Count() { return uint32_t(R().sprites.size()); }

Vector2 Sprites::WorldSize(SpriteId id) {
  const SpriteInfo* s = Get(id);
  if (!s || s->pixelsPerUnit <= 0) return {};
  return {float(s->image.width) / s->pixelsPerUnit, float(s->image.height) / s->pixelsPerUnit};
}

uint64_t Sprites::Revision() { return R().revision; }

void Sprites::SetKeepPixels(bool keep) { R().keepPixels = keep; }
bool Sprites::keepsPixels() { return R().keepPixels; }

void Sprites::Clear() {
  R().sprites.clear();
  ++R().revision;
}

}  // namespace gelmo
