/*
 * Keeps one process-wide clock state that the engine writes through Mutable() and the getters
 * read, narrowing doubles to float on return.
 */
#include "platform/time.hpp"

namespace gelmo {
namespace {
Time::State g_state;
}

Time::State& Time::Mutable() {
  return g_state;
}
void Time::Reset() {
  // Assigns in place, so references from Mutable() stay valid; the scale returns to 1.
  g_state = State{};
}
float Time::frameTime() {
  return g_state.inFixed ? kStepTime : float(g_state.gameDelta);
}
float Time::realFrameTime() {
  return float(g_state.realDelta);
}
float Time::gameTime() {
  return float(g_state.gameTime);
}
double Time::gameTimeAsDouble() {
  return g_state.gameTime;
}
float Time::realTime() {
  return float(g_state.realTime);
}
double Time::realTimeAsDouble() {
  return g_state.realTime;
}
float Time::scale() {
  return g_state.timeScale;
}
void Time::SetScale(float scale) {
  // NaN fails the comparison too, so it becomes 0.
  g_state.timeScale = scale > 0 ? scale : 0;
}
uint64_t Time::frameNumber() {
  return g_state.frame;
}
bool Time::inStep() {
  return g_state.inFixed;
}

}  // namespace gelmo
