// Draws the stand-in network's video card over the game's picture: a renderer that sits in
// front of the real one and, while a card is up, hands it the game's frame with the card added
// on top. The card is drawn from plain rectangles and text: a backdrop, a small animated scene
// standing in for the video, the countdown, a progress bar and the close control.
#pragma once

#include <string>

#include "platform/render.hpp"
#include "platform/stand_in_ad_network.hpp"

namespace gelmo {

class AdCardRenderer : public IRenderer {
 public:
  AdCardRenderer(IRenderer* inner, const StandInAdNetwork* network) : _inner(inner), _network(network) {}
  bool WantsFrame() const override { return _inner && _inner->WantsFrame(); }
  void Render(const RenderFrame& frame) override;

  // The card's draws for a screen of that size, appended to `out` (for tests and tools).
  void AppendCard(int screenWidth, int screenHeight, std::vector<UiDraw>& out);

 private:
  IRenderer* _inner;
  const StandInAdNetwork* _network;
  RenderFrame _frame;  // the game's frame plus the card; its storage is kept between frames
  std::string _title = "SPONSORED VIDEO";
  std::string _countdown;
  std::string _close = "X";
  std::string _brand = "GELMO FRIENDS";
  int _shownSeconds = -1;
  bool _shownEnded = false;
  uint32_t _countdownRevision = 1;
};

}  // namespace gelmo
