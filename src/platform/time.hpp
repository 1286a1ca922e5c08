// The Time service: frame time, step time, game time, real time since start and the
// global time scale. The app advances it once per frame from the real elapsed time it is
// given, so a headless run (or a test) decides exactly how much real time a frame takes.
#pragma once

#include <cstdint>

namespace gelmo {

class Time {
 public:
  // Game time the current frame advanced (real delta x time scale). Inside a physics step
  // it returns the step time instead, as physics code expects.
  static float frameTime();
  // Game time of one physics step: always 0.02.
  static float stepTime() { return kStepTime; }
  // Real time the current frame took, unscaled.
  static float realFrameTime();
  // Game seconds since start (stands still while the time scale is 0).
  static float gameTime();
  static double gameTimeAsDouble();
  // Real seconds since the app started, unaffected by the time scale.
  static float realTime();
  static double realTimeAsDouble();
  static float scale();
  // Negative values are treated as 0.
  static void SetScale(float scale);
  static uint64_t frameNumber();
  static bool inStep();

  static constexpr float kStepTime = 0.02f;
  // A frame longer than this (a debugger stop, a suspended laptop) advances game time by
  // at most this much, which bounds the physics steps of one frame.
  static constexpr double kMaxFrameDelta = 1.0 / 3.0;

  // Engine side.
  struct State {
    double realTime = 0;
    double gameTime = 0;
    double realDelta = 0;
    double gameDelta = 0;
    float timeScale = 1;
    uint64_t frame = 0;
    bool inFixed = false;
  };
  static State& Mutable();
  static void Reset();
};

}  // namespace gelmo
