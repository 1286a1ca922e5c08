/*
 * Passes frames straight to the inner renderer until the network is showing a card. Then it copies
 * the game's frame, appends the card after the game's own UI draws and renders the copy. The card
 * is rebuilt for each such frame, with its animation computed from the network's video time and
 * not from stored positions; of the card itself, only the countdown's wording and revision carry
 * over from one frame to the next.
 */
#include "platform/ad_card_renderer.hpp"

#include <cmath>
#include <cstdio>

#include "platform/ui.hpp"

namespace gelmo {

namespace {

// Text keys of the card's labels: far above the ones UiText hands out, so no label of the game
// shares a texture with them.
constexpr uint64_t kTitleKey = 0xad00000000000001ull;
constexpr uint64_t kCountdownKey = 0xad00000000000002ull;
constexpr uint64_t kCloseKey = 0xad00000000000003ull;
constexpr uint64_t kBrandKey = 0xad00000000000004ull;

UiDraw Box(float x, float y, float w, float h, Color c) {
  UiDraw d;
  d.kind = UiDrawKind::Image;
  d.x = x, d.y = y, d.w = w, d.h = h;
  d.color = c;
  return d;
}

UiDraw Label(float x, float y, float w, float h, const std::string& text, uint64_t key, uint32_t revision,
             float size, Color c) {
  UiDraw d;
  d.kind = UiDrawKind::Text;
  d.x = x, d.y = y, d.w = w, d.h = h;
  // Only the address is kept, so the string must live until the draw has been rendered. AppendCard
  // passes members of the renderer, not temporaries.
  d.text = &text;
  d.textKey = key;
  d.textRevision = revision;
  d.fontSize = size;
  d.color = c;
  d.align = TextAlign::Center;
  return d;
}

}  // namespace

void AdCardRenderer::Render(const RenderFrame& frame) {
  if (!_inner) return;
  if (!_network || !_network->showing()) {
    _inner->Render(frame);
    return;
  }
  // The incoming frame is const, so the card goes into a copy; assign lets the vectors reuse the
  // storage they already have.
  CopyFrameSettings(frame, _frame);
  _frame.sprites.assign(frame.sprites.begin(), frame.sprites.end());
  _frame.ui.assign(frame.ui.begin(), frame.ui.end());
  AppendCard(frame.screenWidth, frame.screenHeight, _frame.ui);
  _inner->Render(_frame);
}

void AdCardRenderer::AppendCard(int sw, int sh, std::vector<UiDraw>& out) {
  if (!_network || !_network->showing()) return;
  const float W = float(sw), H = float(sh);
  const float s = UiRect::ScaleFor(sw, sh);
  const float t = float(_network->videoTime());

  // The countdown's text changes once a second; its label is redrawn only then.
  int seconds = int(std::ceil(_network->secondsLeft()));
  bool ended = _network->videoEnded();
  // 4.2 seconds left counts as 5. The ended flag is compared too, because the wording must switch
  // even if the number stays the same. The key never changes, so the raised revision is what marks
  // the text as new.
  if (seconds != _shownSeconds || ended != _shownEnded) {
    _shownSeconds = seconds;
    _shownEnded = ended;
    char buffer[48];
    if (ended)
      std::snprintf(buffer, sizeof buffer, "Reward earned\nclose the video");  // two lines: fits 540 wide
    else std::snprintf(buffer, sizeof buffer, "Reward in %d", seconds);
    _countdown.assign(buffer);
    ++_countdownRevision;
  }

  // Backdrop over the whole screen.
  out.push_back(Box(0, 0, W, H, {0.07f, 0.05f, 0.12f, 1}));

  // The "video": a sky of bands, a sun going down, hills rolling by and a hopping blob.
  const float vx = 60 * s, vw = W - 120 * s, vh = vw * 1.2f;
  // Centres the picture vertically: with W 1080, H 1920 and s 1 it is 960 by 1152 and starts at y
  // 384.
  const float vy = (H - vh) * 0.5f;
  const int bands = 8;
  for (int i = 0; i < bands; ++i) {
    float k = float(i) / float(bands - 1);
    Color c{0.98f - 0.45f * k, 0.62f - 0.25f * k + 0.1f * std::sin(t + k), 0.38f + 0.45f * k, 1};
    // The extra unit of height makes neighbouring bands overlap, so rounding leaves no gap between
    // them.
    out.push_back(Box(vx, vy + vh * float(i) / float(bands), vw, vh / float(bands) + 1, c));
  }
  // Sinks by a twentieth of the picture's height per second: from 0.75 at the start to 0.5 after
  // five seconds.
  float sun = vh * (0.75f - 0.05f * t);
  out.push_back(Box(vx + vw * 0.62f, vy + sun, vw * 0.18f, vw * 0.18f, {1, 0.9f, 0.45f, 1}));
  for (int i = 0; i < 4; ++i) {
    // The hills share one four-second cycle, a quarter of it apart, so they are spread across the
    // picture.
    float phase = std::fmod(t * 0.25f + float(i) * 0.25f, 1.0f);
    float hx = vx + vw * (1.0f - phase * 1.3f);
    float hw = vw * 0.45f, hh = vh * (0.18f + 0.06f * float(i % 2));
    // Cuts the hill at the picture's edges, as nothing else clips it. At phase 0.8 it begins 0.04
    // vw left of the picture, so only 0.41 vw is drawn; at phase 0 nothing remains and the box is
    // skipped.
    float left = std::max(hx, vx), right = std::min(hx + hw, vx + vw);
    if (right > left)
      out.push_back(Box(left, vy, right - left, hh, {0.22f, 0.5f - 0.06f * float(i), 0.3f, 1}));
  }
  // The absolute value turns the sine's lower half into another hop, so the blob never sinks below
  // its resting height.
  float hop = std::fabs(std::sin(t * 3.0f)) * vh * 0.18f;
  float blob = vw * 0.16f;
  out.push_back(Box(vx + vw * 0.3f, vy + vh * 0.2f + hop, blob, blob * 0.85f, {0.55f, 0.95f, 0.55f, 1}));
  out.push_back(Box(vx + vw * 0.3f + blob * 0.6f, vy + vh * 0.2f + hop + blob * 0.5f, blob * 0.14f,
                    blob * 0.14f, {0.1f, 0.1f, 0.15f, 1}));
  out.push_back(Label(vx, vy + vh * 0.82f, vw, 120 * s, _brand, kBrandKey, 1, 70 * s, {1, 1, 1, 1}));

  // Title, countdown and progress.
  out.push_back(Label(0, H - 230 * s, W, 100 * s, _title, kTitleKey, 1, 52 * s, {0.85f, 0.82f, 0.95f, 1}));
  out.push_back(Label(0, vy - 200 * s, W, 150 * s, _countdown, kCountdownKey, _countdownRevision, 56 * s,
                      {1, 1, 1, 1}));
  float barY = vy - 40 * s;
  out.push_back(Box(vx, barY, vw, 18 * s, {0.25f, 0.22f, 0.32f, 1}));
  out.push_back(Box(vx, barY, vw * float(_network->progress()), 18 * s, {0.99f, 0.84f, 0.35f, 1}));

  // The close control.
  ScreenRect c = StandInAdNetwork::CloseControl(sw, sh);
  // The rectangle comes from the network's class and is not worked out here, so the drawn control
  // follows that class if its place changes.
  out.push_back(
      Box(c.x, c.y, c.w, c.h, ended ? Color{0.99f, 0.84f, 0.35f, 1} : Color{0.3f, 0.28f, 0.38f, 1}));
  out.push_back(Label(c.x, c.y, c.w, c.h, _close, kCloseKey, 1, 80 * s,
                      ended ? Color{0.16f, 0.13f, 0.22f, 1} : Color{1, 1, 1, 1}));
}

}  // namespace gelmo
