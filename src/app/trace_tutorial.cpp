#include "app/trace_tutorial.hpp"

#include "platform/world.hpp"
#include "tutorial/tutorial_controller.hpp"
#include "tutorial/tutorial_data.hpp"

namespace gelmo {

void AppendTutorialTrace(std::string& out) {
  out += "\"tutorial\":";
  TutorialController* c = TutorialController::Instance.get();
  if (!c) {
    // In the frame the run scene loads, its controller is there but has not started yet.
    World::Current().ForEachObject([&c](SceneObject& o) {
      if (!c) c = o.Find<TutorialController>();
    });
  }
  if (!c) {
    out += "null";
    return;
  }
  auto flag = [&out](const char* key, bool value) {
    out += ",\"";
    out += key;
    out += "\":";
    out += value ? "true" : "false";
  };
  out += "{\"active\":";
  out += TutorialController::IsActive() ? "true" : "false";
  out += ",\"index\":";
  out += std::to_string(c->currentIndex);
  flag("complete", TutorialData::IsCompleteTutorial());
  flag("bossComplete", TutorialData::IsCompleteBossTutorial());
  out += '}';
}

}  // namespace gelmo
