#include "app/bot.hpp"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <typeinfo>

#include "app/bot_tutorial.hpp"
#include "bosses/boss.hpp"
#include "bosses/boss_squirrel.hpp"
#include "hazards/bullet.hpp"
#include "hazards/bullet_sin.hpp"
#include "hazards/bullet_split.hpp"
#include "hazards/power.hpp"
#include "platform/app.hpp"
#include "platform/physics.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "player/player_controller.hpp"
#include "run/camera_controller.hpp"
#include "run/shake_controller.hpp"
#include "scenes/scenes.hpp"
#include "stage/main_controller.hpp"

namespace gelmo {

namespace {
constexpr int64_t kBotFinger = 7101;                                   // a finger id no real device uses
constexpr float kSwipePixels = 3 * PlayerController::kSwipeThreshold;  // one frame's movement: well past it
constexpr float kRiseSpeed = ShakeController::kRiseSpeed;              // the camera
constexpr float kShiftSpeed = PlayerController::kShiftSpeed;
constexpr float kHorizon = 1.5f;      // real seconds looked ahead
constexpr float kSample = 1.0f / 30;  // real seconds between looks along a plan
constexpr float kMargin = 0.05f;      // added around the gelmo's box
constexpr float kHopTurn = 0.2f;      // where a hop turns back (distance from the centre line)
constexpr float kDelays[] = {0, 0.1f, 0.2f, 0.35f};

bool Near(float a, float b, float eps) {
  return std::fabs(a - b) <= eps;
}

void Bounds(const TriggerBox& box, float& minX, float& maxX, float& minY, float& maxY) {
  Vector2 c[4];
  box.WorldCorners(c);
  minX = maxX = c[0].x;
  minY = maxY = c[0].y;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, c[i].x);
    maxX = std::max(maxX, c[i].x);
    minY = std::min(minY, c[i].y);
    maxY = std::max(maxY, c[i].y);
  }
}

TriggerBox* BoxOf(const SceneObject& o) {
  for (const auto& c : o.components())
    if (auto* b = dynamic_cast<TriggerBox*>(c.get())) return b;
  return nullptr;
}
}  // namespace

Bot::Bot(const BotOptions& options) : _options(options), _rng(options.seed ^ 0x9e3779b97f4a7c15ull) {
  if (_rng == 0) _rng = 1;
}

uint64_t Bot::NextRandom() {
  // splitmix64: small, fast and independent of the game's own generator.
  uint64_t z = (_rng += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

void Bot::Feed(World& world, TouchTracker& tracker, int sw, int sh) {
  ++_frame;
  RunSteps(tracker);
  double now = Time::realTimeAsDouble();
  int loads = Scenes::loadCount();
  if (loads != _seenLoads) {
    // A new scene: look at it for a moment before touching anything, as a person would.
    _seenLoads = loads;
    _sceneSince = now;
    _waitUntil = now + 0.4 + 0.8 * RandomUnit();
    _nextPress = 0;
    _halted = false;
  }
  if (_stepCount > 0) return;  // a gesture is under way
  if (_ads.CardUp()) {
    // A video is on screen: watch it to its end, then close it.
    Vector2 close;
    if (_ads.WantsTap(sw, sh, close) && now >= _nextPress) {
      Tap(tracker, close);
      _nextPress = now + 0.5;
    }
    return;
  }
  int scene = Scenes::currentIndex();
  if (scene == kMenuScene) PlayMenu(world, tracker, sw, sh, now);
  else if (scene == kRunScene) PlayRun(world, tracker, sw, sh, now);
}

void Bot::RunSteps(TouchTracker& tracker) {
  int keep = 0;
  for (int i = 0; i < _stepCount; ++i) {
    const Step& s = _steps[size_t(i)];
    if (s.frame > _frame) {
      _steps[size_t(keep++)] = s;
      continue;
    }
    _finger = s.position;
    if (s.kind == Step::Move) tracker.Move(kBotFinger, s.position);
    else tracker.Up(kBotFinger, s.position);
  }
  _stepCount = keep;
}

void Bot::Tap(TouchTracker& tracker, Vector2 at) {
  tracker.Down(kBotFinger, at);
  _finger = at;
  _steps[0] = {_frame + 1, Step::Up, at};
  _stepCount = 1;
  ++_gestures;
}

void Bot::Swipe(TouchTracker& tracker, Vector2 from, Vector2 direction) {
  // Down, one frame's movement, then the lift where the finger stopped: the frame of the lift
  // shows no movement, and the move the swipe began has already set the gelmo's block by then.
  Vector2 to = from + direction * kSwipePixels;
  tracker.Down(kBotFinger, from);
  _finger = from;
  _steps[0] = {_frame + 1, Step::Move, to};
  _steps[1] = {_frame + 2, Step::Up, to};
  _stepCount = 2;
  ++_gestures;
}

bool Bot::Press(World& world, TouchTracker& tracker, const char* name, int sw, int sh) {
  SceneObject* o = world.FindNamed(name);
  if (!o || !o->shown()) return false;
  UiRect* r = o->Find<UiRect>();
  if (!r) return false;
  ScreenRect rect = r->ComputeScreenRect(sw, sh);
  Tap(tracker, {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f});
  ++_presses;
  return true;
}

void Bot::PlayRun(World& world, TouchTracker& tracker, int sw, int sh, double now) {
  MainController* main = MainController::instance.get();
  PlayerController* p = main ? main->PlayerController() : nullptr;
  if (!p) return;

  if (main->pause < 0.5f) {
    // The run is over (the popup) or paused: wait a moment, then leave or resume.
    if (!_halted) {
      _halted = true;
      _waitUntil = std::max(_waitUntil, now + 0.8 + 0.8 * RandomUnit());
    }
    if (now < _waitUntil || now < _nextPress) return;
    if (p->AdditionPower() == 0 && _ads.WantsContinue(world) &&
        Press(world, tracker, BotAds::kContinueOffer, sw, sh)) {
      _ads.Continued();
      _nextPress = now + 1.0;
      return;
    }
    Press(world, tracker, p->AdditionPower() == 0 ? "PopupMenuButton" : "CloseButton", sw, sh);
    _nextPress = now + 1.0;
    return;
  }
  _halted = false;
  if (now < _waitUntil) return;
  if (TutorialAsk ask = ReadTutorialAsk(); ask != TutorialAsk::None) {
    // A tutorial step waits: answer what it asks, once the gelmo is free to move.
    if (p->_block || now < _nextPress) return;
    Vector2 at{float(sw) * 0.5f, float(sh) * 0.4f};
    if (ask == TutorialAsk::SwipeRight) Swipe(tracker, at, {1, 0});
    else if (ask == TutorialAsk::Tap) Tap(tracker, at);
    else if (ask == TutorialAsk::SwipeUp) Swipe(tracker, at, {0, 1});
    else if (ask == TutorialAsk::Continue) Press(world, tracker, "TapToContinue", sw, sh);
    else if (ask == TutorialAsk::Shot && Press(world, tracker, "ShotButton", sw, sh)) ++_shots;
    _nextPress = now + 0.5;
    return;
  }
  if (_options.giveUpAfter > 0 && now - _sceneSince > _options.giveUpAfter) return;

  CameraController* cam = p->_camera.get();
  float cameraY = cam ? cam->transform().WorldPosition().y : 0.0f;
  TrackBoss(world, cameraY);

  // Only a gelmo at rest on a wall takes a new move; a move under way runs to its end.
  float x = p->transform().position.x;
  float wall = p->_isRight ? p->rightPosition : p->leftPosition;
  float oy = p->offsetY();
  bool settled = !p->_block && !p->_inShoot && !p->_inShootSquirrel && Near(x, wall, 0.01f) &&
                 (oy <= 0.001f || oy >= 1.999f);
  if (!settled) return;

  float gamePerReal = Time::scale() * main->pause;
  if (gamePerReal < 0.01f) return;
  float crossSpeed = PlayerController::kCrossingFactor * p->_speed * main->pause;  // on real time
  float hopSpeed = p->_speed * gamePerReal;

  _playerHalf = {0.35f + kMargin, 0.35f + kMargin};
  if (TriggerBox* box = BoxOf(p->owner())) {
    float minX, maxX, minY, maxY;
    Bounds(*box, minX, maxX, minY, maxY);
    _playerHalf = {(maxX - minX) * 0.5f + kMargin, (maxY - minY) * 0.5f + kMargin};
  }
  Look(world, cameraY, gamePerReal);

  Vector2 centre{float(sw) * 0.5f, float(sh) * 0.4f};
  if (SceneObject* bossObject = _boss.Get(world)) {
    if (auto* q = bossObject->Find<BossSquirrel>()) {
      // Facing the squirrel across the shaft at its height: a swipe towards it is a dash.
      float bx = bossObject->transform().WorldPosition().x;
      if (q->right != p->_isRight && q->up == p->_isUp && std::fabs(bx) > 1.5f && (bx > 0) == q->right) {
        Swipe(tracker, centre, {q->right ? 1.0f : -1.0f, 0});
        return;
      }
    } else if (Boss* boss = bossObject->Find<Boss>()) {
      TriggerBox* box = BoxOf(*bossObject);
      if (box && !boss->isDefence && std::fabs(p->cooldown) < 0.0001f) {
        float minX, maxX, minY, maxY;
        Bounds(*box, minX, maxX, minY, maxY);
        // Over the middle of the shaft and low enough for the punch (it rises 5 units from
        // 1.5 below the camera) to reach it by the time it gets there.
        bool reachable = minX < 0.6f && maxX > -0.6f && minY - cameraY < 6.5f && maxY - cameraY > -1.0f;
        // From the lower position the gelmo first rises, unprotected: that part must be safe.
        bool safe =
            p->_isUp || Evaluate(Move::Up, 0, x, oy, gamePerReal, crossSpeed, hopSpeed).firstHit > 0.6f;
        if (reachable && safe && Press(world, tracker, "ShotButton", sw, sh)) {
          ++_shots;
          return;
        }
      }
    }
  }

  Outcome stay = Evaluate(Move::Stay, 0, x, oy, gamePerReal, crossSpeed, hopSpeed);
  Move best = Move::Stay;
  float bestDelay = 0;
  if (stay.firstHit >= kHorizon) {
    // Nothing threatens: go for a power-up if a move now picks one up safely.
    int most = stay.pickups;
    for (Move m : {Move::Hop, Move::Cross}) {
      Outcome o = Evaluate(m, 0, x, oy, gamePerReal, crossSpeed, hopSpeed);
      if (o.firstHit >= kHorizon && o.pickups > most) most = o.pickups, best = m;
    }
  } else {
    // Something will hit: the safest plan, preferring power-ups, then moving now.
    auto value = [](const Outcome& o, float delay) {
      return std::min(o.firstHit, kHorizon) * 10.0f + float(o.pickups) + (delay == 0 ? 0.5f : 0.0f);
    };
    float bestValue = value(stay, 0);
    for (Move m : {Move::Up, Move::Down, Move::Hop, Move::Cross}) {
      if (m == Move::Up && oy >= 1.999f) continue;
      if (m == Move::Down && oy <= 0.001f) continue;
      for (float d : kDelays) {
        Outcome o = Evaluate(m, d, x, oy, gamePerReal, crossSpeed, hopSpeed);
        // A hair of noise from the bot's own generator settles ties differently per seed.
        float v = value(o, d) + float(RandomUnit()) * 0.01f;
        if (v > bestValue) bestValue = v, best = m, bestDelay = d;
      }
    }
  }
  if (best == Move::Stay || bestDelay > 0) return;  // later is better: look again next frame
  float toOther = p->_isRight ? -1.0f : 1.0f;
  switch (best) {
    case Move::Hop: Tap(tracker, centre); break;
    case Move::Cross: Swipe(tracker, centre, {toOther, 0}); break;
    case Move::Up: Swipe(tracker, centre, {0, 1}); break;
    case Move::Down: Swipe(tracker, centre, {0, -1}); break;
    case Move::Stay: break;
  }
}

void Bot::TrackBoss(World& world, float cameraY) {
  SceneObject* boss = _boss.Get(world);
  if (!boss) {
    _bossSerial = 0;
    return;
  }
  Vector3 at = boss->transform().WorldPosition();
  Vector2 here{at.x, at.y - cameraY};
  double now = Time::gameTimeAsDouble();
  if (boss->serial() != _bossSerial) {
    _bossSerial = boss->serial();
    _bossSince = now;
    _bossAt = here;
    _bossVelocity = {0, 0};
    return;
  }
  double span = now - _bossSince;
  if (span < 0.1) return;
  _bossVelocity = {float((here.x - _bossAt.x) / span), float((here.y - _bossAt.y) / span)};
  _bossAt = here;
  _bossSince = now;
}

void Bot::Look(World& world, float cameraY, float gamePerReal) {
  _thingCount = 0;
  world.ForEachObject([&](SceneObject& o) {
    if (o.HasTag("Enemy")) AddThing(o, cameraY, gamePerReal, false);
    else if (o.HasTag("Boss")) AddThing(o, cameraY, gamePerReal, true);
    else if (SceneObject* parent = o.parent(); parent && parent->HasTag("Boss"))
      AddThing(o, cameraY, gamePerReal, true);  // a boss's hand
  });
}

void Bot::AddThing(SceneObject& o, float cameraY, float gamePerReal, bool withBoss) {
  if (_thingCount >= int(_things.size()) || !o.shown()) return;
  TriggerBox* box = nullptr;
  DynamicObject* dyn = nullptr;
  for (const auto& c : o.components()) {
    if (!box) box = dynamic_cast<TriggerBox*>(c.get());
    if (!dyn) dyn = dynamic_cast<DynamicObject*>(c.get());
  }
  if (!box || !box->IsActive()) return;
  float minX, maxX, minY, maxY;
  Bounds(*box, minX, maxX, minY, maxY);
  Thing t;
  t.cx = (minX + maxX) * 0.5f;
  t.cy = (minY + maxY) * 0.5f - cameraY;
  t.hx = (maxX - minX) * 0.5f;
  t.hy = (maxY - minY) * 0.5f;
  t.vy = -kRiseSpeed;
  const std::type_info& type = dyn ? typeid(*dyn) : typeid(void);
  if (withBoss) {
    t.motion = Thing::Linear;
    t.vx = _bossVelocity.x;
    t.vy = _bossVelocity.y;
  } else if (type == typeid(Power)) {
    t.kind = Thing::Pickup;
  } else if (type == typeid(BulletSin)) {
    auto* s = static_cast<BulletSin*>(dyn);
    t.motion = Thing::Sine;
    t.amplitude = (s->IsRight() ? 1.0f : -1.0f) * s->coefficientSin;
    t.vy = -s->Speed() - kRiseSpeed;
    // Along the curve x changes by up to |amplitude| x |vy| per game second.
    t.hx += std::fabs(t.amplitude * t.vy) * gamePerReal * kSample * 0.5f;
  } else if (type == typeid(Bullet) || type == typeid(BulletSplit)) {
    Vector3 up = o.transform().up();
    t.motion = Thing::Linear;
    t.vx = -up.x * dyn->Speed();
    t.vy = -up.y * dyn->Speed() - kRiseSpeed;
  }
  // Grown by half a sample's travel so that nothing slips between two looks.
  t.hx += std::fabs(t.vx) * gamePerReal * kSample * 0.5f;
  t.hy += std::fabs(t.vy) * gamePerReal * kSample * 0.5f;
  _things[size_t(_thingCount++)] = t;
}

Bot::Outcome Bot::Evaluate(Move move, float delay, float x0, float oy0, float g, float crossSpeed,
                           float hopSpeed) const {
  Outcome out;
  std::bitset<96> picked;
  float side = x0 > 0 ? 1.0f : -1.0f;
  float wall = std::fabs(x0);
  float hopOut = (wall - kHopTurn) / std::max(hopSpeed, 0.01f);
  const int samples = int(kHorizon / kSample) + 1;
  for (int k = 0; k < samples; ++k) {
    float t = float(k) * kSample;
    float px = x0, poy = oy0;
    if (t > delay) {
      float u = t - delay;
      switch (move) {
        case Move::Stay: break;
        case Move::Hop:
          px = u < hopOut ? side * (wall - hopSpeed * u)
                          : side * std::min(wall, kHopTurn + hopSpeed * (u - hopOut));
          break;
        case Move::Cross: px = side * std::max(-wall, wall - crossSpeed * u); break;
        case Move::Up: poy = std::min(2.0f, oy0 + kShiftSpeed * g * u); break;
        case Move::Down: poy = std::max(0.0f, oy0 - kShiftSpeed * g * u); break;
      }
    }
    float py = poy - 3.5f;
    float gt = t * g;
    for (int i = 0; i < _thingCount; ++i) {
      const Thing& h = _things[size_t(i)];
      float cy = h.cy + h.vy * gt;
      if (std::fabs(cy - py) >= h.hy + _playerHalf.y) continue;
      float cx = h.cx;
      if (h.motion == Thing::Linear) cx += h.vx * gt;
      else if (h.motion == Thing::Sine) cx = h.amplitude * std::sin(cy - 1.0f);
      if (std::fabs(cx - px) >= h.hx + _playerHalf.x) continue;
      if (h.kind == Thing::Danger) {
        out.firstHit = t;
        return out;
      }
      if (!picked[size_t(i)]) picked[size_t(i)] = true, ++out.pickups;
    }
  }
  return out;
}

}  // namespace gelmo
