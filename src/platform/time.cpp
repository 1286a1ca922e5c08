#include "platform/time.hpp"

namespace gelmo {
namespace {
Time::State g_state;
}

Time::State& Time::Mutable() { return g_state; }
void Time::Reset() { g_state = State{}; }
float Time::deltaTime() { return g_state.inFixed ? kFixedStep : float(g_state.gameDelta); }
float Time::unscaledDeltaTime() { return float(g_state.realDelta); }
float Time::time() { return float(g_state.gameTime); }
double Time::timeAsDouble() { return g_state.gameTime; }
float Time::realtimeSinceStartup() { return float(g_state.realTime); }
double Time::realtimeAsDouble() { return g_state.realTime; }
float Time::timeScale() { return g_state.timeScale; }
void Time::SetTimeScale(float scale) { g_state.timeScale = scale > 0 ? scale : 0; }
uint64_t Time::frameCount() { return g_state.frame; }
bool Time::inFixedStep() { return g_state.inFixed; }

}  // namespace gelmo
