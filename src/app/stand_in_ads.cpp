/*
 * Owns the ad network and the card renderer that draws it, so this object must outlive whatever
 * still draws through the pointer WrapRenderer returned.
 */
#include "app/stand_in_ads.hpp"

namespace gelmo {

namespace {
StandInAdSettings SettingsFor(AdFill fill) {
  StandInAdSettings s;
  s.fill = fill;
  return s;
}
}  // namespace

StandInAds::StandInAds(AdFill fill) : _network(SettingsFor(fill)) {
  AdNetwork::Install(&_network);
}

StandInAds::~StandInAds() {
  Detach();
  AdNetwork::Install(nullptr);
}

IRenderer* StandInAds::WrapRenderer(IRenderer* inner) {
  if (!inner) return nullptr;
  _card = std::make_unique<AdCardRenderer>(inner, &_network);
  return _card.get();
}

void StandInAds::Attach(App& app) {
  // The callback keeps a reference to the app, which would dangle if it were still set after the
  // app is gone.
  _network.onInterrupted = [&app](bool up) {
    app.PostEvent(up ? AppEvent::FocusLost : AppEvent::FocusGained);
  };
}

void StandInAds::Detach() {
  _network.onInterrupted = nullptr;
}

void StandInAds::FrameStart(TouchTracker* tracker, int sw, int sh) {
  if (tracker) _network.TakeInput(*tracker, sw, sh);
}

void StandInAds::FrameEnd(double realTime) {
  _network.Advance(realTime);
}

}  // namespace gelmo
