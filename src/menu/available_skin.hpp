// The lock marker on a skin button of the shop: shown while that skin is not owned. It
// refreshes like the selection highlight (SkinBuy, its start, and any event joined through
// Listen) and stays subscribed while hidden, so it can show itself again. The button's "OWNED"
// badge, if it has one, follows the other way.
#pragma once

#include "platform/object.hpp"
#include "platform/ui.hpp"
#include "progress/component_event.hpp"

namespace gelmo {

class AvailableSkin : public Component {
 public:
  GELMO_COMPONENT(AvailableSkin)
  int skinIndex = 0;
  // Shown exactly while the marker is hidden: the "OWNED" badge of the same button (optional).
  Ref<SceneObject> ownedBadge;

  void OnStart() override;
  void OnDestroyed() override;
  void ChangeState();
  void Listen(ComponentEvent& event);

 private:
  ComponentEvent* _extra = nullptr;
};

}  // namespace gelmo
