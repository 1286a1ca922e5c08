#include "scenes/scenes_strip.hpp"

#include <cmath>

#include "run/game_controller.hpp"

namespace gelmo {

void StripTiler::OnStart() {
  for (int i = 0; i < tileCount; ++i) {
    SceneObject* tile = CreateObject(owner().name() + "Tile", &transform());
    tile->transform().scale = {tileScale.x, tileScale.y, 1};
    _tiles.push_back(tile->Add<SpriteView>(bySetting.empty() ? kNoSprite : bySetting[0], drawOrder));
  }
  OnAfterFrame();
}

void StripTiler::OnAfterFrame() {
  Camera* cam = Camera::Current();
  if (!cam || _tiles.empty() || tileHeight <= 0) return;
  float stripY = transform().WorldPosition().y;
  float viewBottom = cam->transform().WorldPosition().y - cam->halfHeight;
  // The first repeat whose top is above the view's bottom edge.
  float first = std::floor((viewBottom - stripY) / tileHeight);
  SpriteId sprite = kNoSprite;
  if (!bySetting.empty()) {
    int setting = game ? game->GameState() : 0;
    sprite = bySetting[size_t(setting) < bySetting.size() ? size_t(setting) : 0];
  }
  for (size_t i = 0; i < _tiles.size(); ++i) {
    SpriteView* r = _tiles[i];
    r->sprite = sprite;
    r->transform().position = {0, (first + float(i)) * tileHeight + tileHeight * 0.5f, 0};
  }
}

void StripTiler::ListSprites(std::vector<SpriteChoice>& out) const {
  // The setting shown and the one a beaten boss leads to: a setting further on is listed when
  // it becomes the next one (the world controller says so), which keeps a third of these large
  // pictures out of memory.
  if (bySetting.empty()) return;
  const size_t setting = size_t(game ? game->GameState() : 0) % bySetting.size();
  for (const SpriteView* tile : _tiles) {
    out.push_back({tile, bySetting[setting]});
    out.push_back({tile, bySetting[(setting + 1) % bySetting.size()]});
  }
}

}  // namespace gelmo
