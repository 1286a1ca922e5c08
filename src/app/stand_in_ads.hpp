// The stand-in ad network of a desktop, screenshot or headless run, wired into the app: it is
// installed as the game's network, its card is drawn over the game's picture and takes the
// input while it is up, it interrupts the game as a loss of focus does, and it is moved on once
// per frame after the frame has ended.
#pragma once

#include <memory>

#include "platform/ad_card_renderer.hpp"
#include "platform/app.hpp"
#include "platform/stand_in_ad_network.hpp"

namespace gelmo {

class StandInAds {
 public:
  explicit StandInAds(AdFill fill);
  ~StandInAds();
  StandInAds(const StandInAds&) = delete;
  StandInAds& operator=(const StandInAds&) = delete;

  // The renderer to give the app: `inner` with the card drawn on top while it is up.
  IRenderer* WrapRenderer(IRenderer* inner);
  // From now on the card's coming and going reaches `app` as a loss and a return of focus.
  void Attach(App& app);
  // Before the app is destroyed.
  void Detach();
  // At the start of each frame, after tools fed their input and before the app latches it.
  void FrameStart(TouchTracker* tracker, int screenWidth, int screenHeight);
  // After each frame.
  void FrameEnd(double realTime);

  StandInAdNetwork& network() { return _network; }

 private:
  StandInAdNetwork _network;
  std::unique_ptr<AdCardRenderer> _card;
};

}  // namespace gelmo
