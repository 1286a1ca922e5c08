// The built-in player (--bot). Every frame, before input is latched, it looks at the scene the
// way a person looks at the screen and answers only with what a person could do: finger
// gestures fed into the TouchTracker (a tap, a swipe spread over frames, a press on a button's
// screen rect). It never calls the game's operations and never draws from gelmo::Random, so a
// seed plays the same game with or without it watching; it has its own seeded generator for
// its small choices (how long to linger in the menu, ties between equally good moves).
//
// How it plays: once the gelmo is at rest on a wall it predicts, over the next second and a
// half, where every hazard's box will be relative to the camera (spikes and power-ups stand
// still while the camera rises 5 u/s, projectiles fall along their up axis, sine projectiles
// follow their curve, a boss keeps its place on the screen) and where the gelmo would be for
// each move it could make now or a little later: stay, hop, cross, shift up or down. It keeps
// still while staying is safe, takes the move that is safe (and picks up a power-up if one is
// on the way), waits when only a later move is safe, punches a boss that sits over the middle
// of the shaft when the cooldown is over, and dashes at the squirrel when it faces it. Once per
// run, when it is over and a video is ready, it watches one to continue (app/bot_ads.hpp).
//
// The per-frame work uses fixed arrays only: the bot itself allocates nothing in steady state.
#pragma once

#include <array>
#include <cstdint>

#include "app/bot_ads.hpp"
#include "app/cached_find.hpp"
#include "platform/input.hpp"
#include "platform/math.hpp"

namespace gelmo {

class World;
class PlayerController;
class SceneObject;

struct BotOptions {
  uint64_t seed = 1;
  // Real seconds into a run after which the bot stops dodging, so that a long session is made
  // of many whole runs (0: it plays each run as well as it can).
  double giveUpAfter = 0;
  // Whether it spends coins on the pre-game bonuses (off: the coins only ever grow).
  bool buysBonuses = true;
};

class Bot {
 public:
  explicit Bot(const BotOptions& options = {});

  // Looks at the scene and feeds this frame's events. Call from App::onFrameStart.
  void Feed(World& world, TouchTracker& tracker, int screenWidth, int screenHeight);

  // What it did, for tools and tests.
  uint64_t gestures() const { return _gestures; }
  uint64_t shots() const { return _shots; }
  // Presses of UI buttons; the click itself lands in the frame after the press began.
  uint64_t presses() const { return _presses; }

  // The moves the planner weighs.
  enum class Move : uint8_t { Stay, Hop, Cross, Up, Down };

 private:
  // A box of the shaft, relative to the camera at the moment of the look, and how it moves.
  struct Thing {
    enum Kind : uint8_t { Danger, Pickup } kind = Danger;
    enum Motion : uint8_t { Still, Linear, Sine, WithCamera } motion = Still;
    float cx = 0, cy = 0;  // centre, camera-relative
    float hx = 0, hy = 0;  // half extents (grown a little for the sampling step)
    float vx = 0, vy = 0;  // game units per game second, camera-relative (Linear)
    float amplitude = 0;   // Sine: x = amplitude * sin(cy - 1)
  };
  struct Step {
    uint64_t frame = 0;
    enum Kind : uint8_t { Move, Up } kind = Up;
    Vector2 position;
  };
  struct Outcome {
    float firstHit = 1e9f;  // real seconds until the first contact with a danger
    int pickups = 0;        // power-ups touched before that
  };

  void PlayMenu(World& world, TouchTracker& tracker, int sw, int sh, double now);
  void PlayRun(World& world, TouchTracker& tracker, int sw, int sh, double now);
  void Look(World& world, float cameraY, float gamePerReal);
  void AddThing(SceneObject& o, float cameraY, float gamePerReal, bool withBoss);
  Outcome Evaluate(Move move, float delay, float x, float offsetY, float gamePerReal, float crossSpeed,
                   float hopSpeed) const;
  bool Press(World& world, TouchTracker& tracker, const char* name, int sw, int sh);
  void Tap(TouchTracker& tracker, Vector2 at);
  void Swipe(TouchTracker& tracker, Vector2 from, Vector2 direction);
  void RunSteps(TouchTracker& tracker);
  uint64_t NextRandom();
  double RandomUnit() { return double(NextRandom() >> 11) * (1.0 / 9007199254740992.0); }

  BotOptions _options;
  uint64_t _rng;
  uint64_t _frame = 0;
  std::array<Step, 4> _steps{};
  int _stepCount = 0;
  Vector2 _finger;

  int _seenLoads = -1;     // the scene load the bot last saw
  double _sceneSince = 0;  // real time the current scene was first seen
  double _waitUntil = 0;   // real time before which the bot leaves buttons alone
  double _nextPress = 0;   // retry time for a press that did not take
  std::array<Thing, 96> _things{};
  int _thingCount = 0;
  // The boss's motion against the camera, measured over a tenth of a second of game time:
  // bosses keep their own ways of moving, so the bot watches rather than assumes.
  uint64_t _bossSerial = 0;
  CachedTagged _boss{"Boss"};
  double _bossSince = 0;
  Vector2 _bossAt, _bossVelocity;
  void TrackBoss(World& world, float cameraY);
  bool _halted = false;  // the run was seen stopped (over or paused)
  Vector2 _playerHalf{0.4f, 0.4f};
  // The menu visit planned for the current load (bot_menu.cpp): the buttons to press in turn.
  void PlanMenuVisit();
  std::array<const char*, 10> _menuPlan{};
  int _menuPlanCount = 0;
  int _menuStep = 0;
  int _menuPlanLoad = -1;

  BotAds _ads;  // the continue offer, once per run, and the video cards

  uint64_t _gestures = 0;
  uint64_t _shots = 0;
  uint64_t _presses = 0;
};

}  // namespace gelmo
