/*
 * Stands between the game and its renderer and adds two things to the picture. While a run plays,
 * Render copies each frame into a ring of slots, and once the run is over WatchDeath plays the
 * last seconds again from that ring instead of the live frame. In a daily run it also notes the
 * gelmo's place against the camera's height, and draws an earlier track with the same date as a
 * ghost. A newly loaded scene resets all of this, and EncodeGhost and DecodeGhost turn a track
 * into bytes and back.
 */
#include "replay/replay_screen.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "app/trace_replay.hpp"
#include "platform/app.hpp"
#include "platform/input.hpp"
#include "platform/time.hpp"
#include "player/player_controller.hpp"
#include "scenes/scenes.hpp"
#include "stage/main_controller.hpp"
#include "stage/run_seed.hpp"

namespace gelmo {
namespace {

constexpr char kGhostMark[8] = {'G', 'E', 'L', 'M', 'O', 'G', 'S', 'T'};
// Seven floats and the sprite number, four bytes each: 32 bytes. It must follow what EncodeGhost
// writes, because DecodeGhost checks the length with it.
constexpr size_t kGhostSampleBytes = 4 * 7 + 4;
constexpr size_t kMaxGhostSamples = 60u * 60u * 60u;  // an hour at 60 Hz
constexpr float kGhostAlpha = 0.4f;

const std::string& ReplayCaption() {
  // Static because the caption's draw holds a pointer to the string and not a copy.
  static const std::string text = "REPLAY";
  return text;
}

PlayerController* LivePlayer() {
  MainController* main = MainController::instance.get();
  return main ? main->PlayerController() : nullptr;
}

}  // namespace

// Writes the mark, the count and then the samples, numbers with their lowest byte first. Two
// samples take 8 + 4 + 64 = 76 bytes. A track over the limit loses its end.
std::vector<uint8_t> EncodeGhost(const std::vector<GhostSample>& track) {
  std::vector<uint8_t> out(kGhostMark, kGhostMark + sizeof kGhostMark);
  const size_t n = std::min(track.size(), kMaxGhostSamples);
  out.reserve(out.size() + 4 + n * kGhostSampleBytes);
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  u32(uint32_t(n));
  for (size_t i = 0; i < n; ++i) {
    const GhostSample& s = track[i];
    // DecodeGhost reads the floats in this same order; the two lists must change together.
    for (float f : {s.cameraY, s.x, s.dy, s.a, s.b, s.c, s.d}) u32(std::bit_cast<uint32_t>(f));
    u32(s.sprite);
  }
  return out;
}

// Gives an empty track for anything that does not fit the format exactly.
std::vector<GhostSample> DecodeGhost(const std::vector<uint8_t>& bytes) {
  std::vector<GhostSample> track;
  if (bytes.size() < sizeof kGhostMark + 4 || std::memcmp(bytes.data(), kGhostMark, sizeof kGhostMark) != 0)
    return track;
  size_t at = sizeof kGhostMark;
  auto u32 = [&]() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(bytes[at++]) << (8 * i);
    return v;
  };
  const uint32_t n = u32();
  // Checked before the resize, so a damaged count cannot ask for a huge amount of memory. As the
  // length must match to the byte, the reads below cannot run past the end.
  if (n > kMaxGhostSamples || bytes.size() - at != size_t(n) * kGhostSampleBytes) return track;
  track.resize(n);
  for (GhostSample& s : track) {
    for (float* f : {&s.cameraY, &s.x, &s.dy, &s.a, &s.b, &s.c, &s.d}) *f = std::bit_cast<float>(u32());
    s.sprite = u32();
  }
  return track;
}

ReplayScreen::ReplayScreen(IRenderer* inner) : _inner(inner), _kept(kSlots) {
  // A busy frame of a run draws about 45 sprites and 35 pictures of its UI: room for three times
  // that in each slot (about 5 MB in all), so keeping a frame never allocates.
  for (Kept& k : _kept) {
    k.sprites.reserve(128);
    k.ui.reserve(96);
  }
  _out.sprites.reserve(1024);
  _out.ui.reserve(256);
  // Room for 72000 samples, twenty minutes at 60 a second. Render stops adding when it is full, so
  // the track does not grow during play.
  _track.reserve(60 * 60 * 20);
}

// The date is compared when Render next sees a scene load, so a ghost for a new date has to be set
// before its run scene is first drawn.
void ReplayScreen::SetGhost(std::vector<GhostSample> track, std::string date) {
  _ghost = std::move(track);
  _ghostDate = std::move(date);
  _ghostAt = 0;
}

bool ReplayScreen::CanWatchDeath() const {
  return _runOver && _count > 1 && !_watching;
}

void ReplayScreen::WatchDeath() {
  if (!CanWatchDeath()) return;
  // _next is the slot to be written next, so the newest frame lies one before it and the oldest
  // _count before it. Adding kSlots first keeps the unsigned sum from dropping below zero: with
  // _next 2 and _count 5 the oldest is slot kSlots - 3.
  const Kept& last = _kept[(_next + kSlots - 1) % kSlots];
  const Kept& first = _kept[(_next + kSlots - _count) % kSlots];
  _to = last.time;
  // A run shorter than kSeconds is shown from its first kept frame.
  _from = std::max(first.time, _to - kSeconds);
  _watchStart = Time::realTimeAsDouble();  // the replay's own pace is real time
  _watching = true;
  _watchFrame = 0;
  // While it plays, the popup under it hears nothing.
  Input::SetCovered(true);
}

// Once the ring is full, each new frame takes the place of the oldest.
void ReplayScreen::Keep(const RenderFrame& frame, const SpriteDraw* gelmo) {
  Kept& k = _kept[_next];
  _next = (_next + 1) % kSlots;
  _count = std::min(_count + 1, kSlots);
  // The run's own clock: real time while it plays, so a pause on the way does not eat into the
  // seconds played again.
  _playClock += Time::realFrameTime();
  k.time = _playClock;
  k.cameraX = frame.cameraX;
  k.cameraY = frame.cameraY;
  k.halfHeight = frame.halfHeight;
  k.background = frame.background;
  k.hasGelmo = gelmo != nullptr;
  if (gelmo) {
    k.gelmoX = gelmo->x;
    k.gelmoY = gelmo->y;
  }
  k.sprites.assign(frame.sprites.begin(), frame.sprites.end());
  k.ui.clear();
  // Only images are kept. A text draw points at a string that may have changed or gone by the time
  // the frame is shown again. Images beyond the reserved room are dropped so that the list does
  // not grow.
  for (const UiDraw& u : frame.ui)
    if (u.kind == UiDrawKind::Image && k.ui.size() < k.ui.capacity()) k.ui.push_back(u);
}

void ReplayScreen::Mark(RenderFrame& out, const Kept& k, int sw, int sh, float alpha) {
  if (!k.hasGelmo || k.halfHeight <= 0) return;
  // Pixels per world unit. On a screen 1000 high with a half height of 5 this is 100, so a gelmo 2
  // units right of the camera sits 200 pixels right of the middle, in a square 150 wide with bars
  // 8 thick.
  const float ppu = float(sh) / (2 * k.halfHeight);
  const float cx = float(sw) * 0.5f + (k.gelmoX - k.cameraX) * ppu;
  const float cy = float(sh) * 0.5f + (k.gelmoY - k.cameraY) * ppu;
  const float half = 0.75f * ppu, thick = std::max(3.0f, 0.08f * ppu);
  const Color red{0.95f, 0.15f, 0.12f, alpha};
  auto bar = [&](float x, float y, float w, float h) {
    UiDraw d;
    d.kind = UiDrawKind::Image;
    d.sprite = kNoSprite;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    d.color = red;
    out.ui.push_back(d);
  };
  bar(cx - half, cy - half, 2 * half, thick);
  bar(cx - half, cy + half - thick, 2 * half, thick);
  bar(cx - half, cy - half, thick, 2 * half);
  bar(cx + half - thick, cy - half, thick, 2 * half);
}

void ReplayScreen::DrawWatched(const RenderFrame& live) {
  // Real time since the start, scaled to the run's clock. If kSpeed were 0.5, two real seconds
  // would move it on by one.
  const double clock = _from + (Time::realTimeAsDouble() - _watchStart) * kSpeed;
  // The hold is given in real seconds, so it is scaled the same way. When it is over, the live
  // frame is drawn in this same call and no frame is missed.
  if (clock > _to + kHoldSeconds * kSpeed) {
    _watching = false;
    Input::SetCovered(false);
    ReplayTraceState::Get().playing = false;
    _inner->Render(live);
    return;
  }
  // The newest kept frame not after the replay's clock.
  size_t pick = (_next + kSlots - _count) % kSlots;
  // Goes from oldest to newest, so the times rise and the search can stop at the first later one.
  // Past _to it stays on the newest frame, which gives the hold. The ring does not change
  // meanwhile, as Render keeps nothing while watching.
  for (size_t i = 0; i < _count; ++i) {
    const size_t at = (_next + kSlots - _count + i) % kSlots;
    if (_kept[at].time > clock) break;
    pick = at;
  }
  const Kept& k = _kept[pick];
  CopyFrameSettings(live, _out);
  _out.hasCamera = true;
  _out.cameraX = k.cameraX;
  _out.cameraY = k.cameraY;
  _out.halfHeight = k.halfHeight;
  _out.background = k.background;
  _out.sprites.assign(k.sprites.begin(), k.sprites.end());
  _out.ui.assign(k.ui.begin(), k.ui.end());
  const int sw = live.screenWidth, sh = live.screenHeight;
  // The hit: marked through the last second before it, then held.
  if (clock >= _to - 1.0) {
    // Changes every eighth of a second on the run's clock: 0.3 before the hit gives -2, even and
    // bright, and 0.2 before gives -1, dim. After the hit it stays bright.
    const bool blink = clock > _to || int((clock - _to) * 8) % 2 == 0;
    Mark(_out, k, sw, sh, blink ? 0.95f : 0.45f);
  }
  UiDraw caption;
  caption.kind = UiDrawKind::Text;
  caption.text = &ReplayCaption();
  caption.textKey = 0x5245504c4159ull;  // its own label
  caption.textRevision = 1;
  caption.fontSize = float(sh) * 0.045f;
  caption.x = float(sw) * 0.25f;
  caption.w = float(sw) * 0.5f;
  caption.h = float(sh) * 0.06f;
  caption.y = float(sh) * 0.86f;
  caption.color = {1, 1, 1, 0.9f};
  _out.ui.push_back(caption);
  ++_watchFrame;
  ReplayTraceState::Get().playing = true;
  ReplayTraceState::Get().frame = _watchFrame;
  _inner->Render(_out);
}

void ReplayScreen::AddGhost(RenderFrame& frame, const SpriteDraw* gelmo) {
  ReplayTraceState& trace = ReplayTraceState::Get();
  trace.ghost = false;
  if (_ghost.empty() || !gelmo) return;
  // The samples in the order of the rising camera: the last one not above the camera now.
  const float y = frame.cameraY;
  // The search goes on from the last sample found, and starts over only if the camera is now below
  // it.
  if (_ghostAt >= _ghost.size() || _ghost[_ghostAt].cameraY > y) _ghostAt = 0;
  while (_ghostAt + 1 < _ghost.size() && _ghost[_ghostAt + 1].cameraY <= y) ++_ghostAt;
  const GhostSample& s = _ghost[_ghostAt];
  // After the last sample the ghost stays for one more unit of height: with the track ending at 50
  // it is still drawn at 50.8 and gone at 51.2.
  if (s.cameraY > y || (_ghostAt + 1 == _ghost.size() && y - s.cameraY > 1.0f))
    return;  // not there yet, or gone
  SpriteDraw g = *gelmo;
  g.x = s.x;
  // The height is stored relative to the camera, so the ghost moves smoothly with it between two
  // samples.
  g.y = y + s.dy;
  g.a = s.a;
  g.b = s.b;
  g.c = s.c;
  g.d = s.d;
  g.color.a = gelmo->color.a * kGhostAlpha;
  // Just under the gelmo itself.
  auto at = std::find_if(frame.sprites.begin(), frame.sprites.end(), [&](const SpriteDraw& d) {
    return d.serial == gelmo->serial && d.sprite == gelmo->sprite;
  });
  // If the gelmo's draw is not found, the ghost goes to the end of the list. Inserting may move
  // the list's memory, so gelmo must not point into it.
  frame.sprites.insert(at, g);
  trace.ghost = true;
  trace.ghostX = g.x;
  trace.ghostY = g.y;
}

void ReplayScreen::Render(const RenderFrame& frame) {
  if (!_inner) return;
  const int loads = Scenes::loadCount();
  if (loads != _seenLoads) {
    // A scene built anew: nothing kept belongs to it.
    _seenLoads = loads;
    // Setting the count to zero is enough to forget the kept frames; the slots keep their memory
    // for the next run.
    _count = 0;
    _runOver = false;
    if (_watching) Input::SetCovered(false);
    _watching = false;
    _ghostAt = 0;
    _trackDaily = Scenes::currentIndex() == kRunScene && RunSeed::IsDaily();
    _ghostToday = _trackDaily && RunSeed::DailyDate() == _ghostDate;
    // Cleared only when a new daily run starts, so the last track can still be read after its
    // scene is left.
    if (_trackDaily) _track.clear();
    ReplayTraceState::Get() = {};
  }
  if (_watching) {
    DrawWatched(frame);
    return;
  }
  PlayerController* player = LivePlayer();
  const SpriteDraw* gelmo = nullptr;
  if (player && Scenes::currentIndex() == kRunScene) {
    const uint64_t serial = player->owner().serial();
    for (const SpriteDraw& d : frame.sprites)
      if (d.serial == serial) {
        gelmo = &d;
        break;
      }
    MainController* main = MainController::instance.get();
    // Despite its name, a pause value above 0.01 means the run is moving.
    const bool playing = main && main->pause > 0.01f;
    if (playing) {
      _runOver = false;
      Keep(frame, gelmo);
      // Only a camera higher than the last sample adds one, which gives AddGhost the rising order
      // its search relies on.
      if (_trackDaily && gelmo && (_track.empty() || frame.cameraY > _track.back().cameraY) &&
          _track.size() < _track.capacity())
        _track.push_back({frame.cameraY, gelmo->x, gelmo->y - frame.cameraY, gelmo->a, gelmo->b, gelmo->c,
                          gelmo->d, gelmo->sprite});
    } else if (player->AdditionPower() == 0) {
      // Stopped with no power left counts as the end of the run; stopped with power left is just a
      // pause.
      _runOver = true;
    }
  }
  // Without a ghost to draw, the frame goes on as it is and is not copied.
  if (!_ghostToday || _ghost.empty() || !gelmo) {
    ReplayTraceState::Get().ghost = false;
    _inner->Render(frame);
    return;
  }
  // A copy of the frame with the ghost in it; its lists keep their room from frame to frame.
  CopyFrameSettings(frame, _out);
  _out.sprites.assign(frame.sprites.begin(), frame.sprites.end());
  _out.ui.assign(frame.ui.begin(), frame.ui.end());
  const SpriteDraw* liveGelmo = nullptr;
  for (const SpriteDraw& d : _out.sprites)
    if (d.serial == gelmo->serial) {
      liveGelmo = &d;
      break;
    }
  // Copied out of the list because AddGhost inserts into that same list.
  SpriteDraw copy = liveGelmo ? *liveGelmo : *gelmo;
  AddGhost(_out, &copy);
  _inner->Render(_out);
}

}  // namespace gelmo
