/*
 * Keeps a strip of repeating sprites over the camera's view with a fixed set of tiles. Start
 * creates the tiles as children, and LateUpdate moves them to the repeats now in view and gives
 * them the current setting's sprite.
 */
#include "content/scenes_strip.hpp"

#include <cmath>

#include "run/game_controller.hpp"

namespace gelmo {

void StripTiler::Start() {
  for (int i = 0; i < tileCount; ++i) {
    SceneObject* tile = CreateObject(gameObject().name() + "Tile", &transform());
    tile->transform().localScale = {tileScale.x, tileScale.y, 1};
    _tiles.push_back(tile->AddComponent<SpriteRenderer>(bySetting.empty() ? kNoSprite : bySetting[0], sortingOrder));
  }
  LateUpdate();
}

void StripTiler::LateUpdate() {
  Camera* cam = Camera::main();
  if (!cam || _tiles.empty() || tileHeight <= 0) return;
  float stripY = transform().position().y;
  float viewBottom = cam->transform().position().y - cam->orthographicSize;
  // The first repeat whose top is above the view's bottom edge.
  float first = std::floor((viewBottom - stripY) / tileHeight);
  SpriteId sprite = kNoSprite;
  if (!bySetting.empty()) {
    int setting = game ? game->GameState() : 0;
    sprite = bySetting[size_t(setting) < bySetting.size() ? size_t(setting) : 0];
  }
  for (size_t i = 0; i < _tiles.size(); ++i) {
    SpriteRenderer* r = _tiles[i];
    r->sprite = sprite;
    // With tileHeight 10, the strip at 0 and the view's bottom at 23, `first` is 2 and tile 0 is
    // centred at 25, covering 20 to 30.
    r->transform().localPosition = {0, (first + float(i)) * tileHeight + tileHeight * 0.5f, 0};
  }
}

}  // namespace gelmo
