// Keeps a tall strip of a repeating picture covering the view with a handful of tiles. The
// strip itself (the object this sits on) moves however its owner moves it — the background
// layers drift and never wrap — while the tiles are placed after the frame's updates so that
// some copy of the picture always fills the camera's view. Purely a drawing aid: it changes
// nothing the game reads.
#pragma once

#include <vector>

#include "platform/object.hpp"
#include "platform/render.hpp"

namespace gelmo {

class GameController;

class StripTiler : public Component {
 public:
  GELMO_COMPONENT(StripTiler)
  float tileHeight = 10;  // world units between repeats
  int tileCount = 3;      // tiles kept around the view
  int drawOrder = 0;
  Vector2 tileScale{1, 1};
  std::vector<SpriteId> bySetting;  // picture per setting (one entry: always that one)
  Ref<GameController> game;         // whose setting picks the picture (optional)

  void OnStart() override;
  void OnAfterFrame() override;
  void ListSprites(std::vector<SpriteChoice>& out) const override;

 private:
  std::vector<SpriteView*> _tiles;
};

}  // namespace gelmo
