/*
 * Searches the world by object name on each call and caches nothing; a missing object or component
 * gives null, which Value turns into 0.
 */
#include "stage/run_score.hpp"

#include "platform/world.hpp"

namespace gelmo {

RunScore* RunScore::Current() {
  return In(World::Current());
}

RunScore* RunScore::In(const World& world) {
  SceneObject* o = world.FindNamed(kObjectName);
  return o ? o->Find<RunScore>() : nullptr;
}

int RunScore::Value() {
  const RunScore* counter = Current();
  return counter ? counter->score : 0;
}

}  // namespace gelmo
