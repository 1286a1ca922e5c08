// Between the game and the renderer in a window: it keeps the last seconds of the run as they
// were drawn, plays them again over the run-over popup when REPLAY is pressed (at three
// quarters of the speed, the fatal hit marked, then the popup as it was), and draws the daily
// shaft's ghost: today's best attempt's gelmo, translucent, where it was at the same height.
//
// It only looks at what is drawn and never touches the game: the runs play the same with it
// (their replays check out without it). Keeping a frame copies its draw lists into slots made
// up front, so a steady frame allocates nothing and the popup opening costs nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render.hpp"

namespace gelmo {

// One frame of a ghost: the camera's height, where the gelmo stood relative to it and how it
// was drawn. A track is these in the order of the rising camera.
struct GhostSample {
  float cameraY = 0, x = 0, dy = 0;
  float a = 1, b = 0, c = 0, d = 1;
  uint32_t sprite = 0;
};
std::vector<uint8_t> EncodeGhost(const std::vector<GhostSample>& track);
// Empty for anything that is not a ghost track.
std::vector<GhostSample> DecodeGhost(const std::vector<uint8_t>& bytes);

class ReplayScreen final : public IRenderer {
 public:
  explicit ReplayScreen(IRenderer* inner);
  bool WantsFrame() const override { return _inner && _inner->WantsFrame(); }
  void Render(const RenderFrame& frame) override;

  // Whether the run is over and its last seconds are kept.
  bool CanWatchDeath() const;
  // Starts playing them (the game hears no input meanwhile); ends by itself.
  void WatchDeath();
  bool watching() const { return _watching; }

  // The ghost of the daily shaft of `date` (empty: none); another day's shaft shows none.
  void SetGhost(std::vector<GhostSample> track, std::string date);
  // The track of the daily run being played (or the last one).
  const std::vector<GhostSample>& track() const { return _track; }

  static constexpr double kSeconds = 6.0;      // kept before the fatal hit
  static constexpr double kSpeed = 0.75;       // played again at this speed
  static constexpr double kHoldSeconds = 1.0;  // the hit held, marked, before the popup is back

 private:
  struct Kept {
    double time = 0;
    float cameraX = 0, cameraY = 0, halfHeight = 5;
    Color background;
    float gelmoX = 0, gelmoY = 0;
    bool hasGelmo = false;
    std::vector<SpriteDraw> sprites;
    std::vector<UiDraw> ui;  // pictures only: a label's text is the live label's
  };
  void Keep(const RenderFrame& frame, const SpriteDraw* gelmo);
  void DrawWatched(const RenderFrame& live);
  void AddGhost(RenderFrame& frame, const SpriteDraw* gelmo);
  void Mark(RenderFrame& out, const Kept& k, int sw, int sh, float alpha);

  IRenderer* _inner;
  static constexpr size_t kSlots = 432;  // 7.2 s at 60 Hz
  std::vector<Kept> _kept;
  size_t _next = 0, _count = 0;
  double _playClock = 0;
  bool _runOver = false;
  int _seenLoads = -1;
  bool _watching = false;
  double _watchStart = 0, _from = 0, _to = 0;
  uint32_t _watchFrame = 0;
  RenderFrame _out;
  std::vector<GhostSample> _ghost, _track;
  std::string _ghostDate;
  size_t _ghostAt = 0;
  bool _trackDaily = false;
  bool _ghostToday = false;  // the ghost is of the shaft being played
};

}  // namespace gelmo
