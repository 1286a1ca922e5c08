// The selection highlight on a skin button of the shop: lit while that skin is the saved
// one. It refreshes when the shop selects or sells a skin (SkinBuy) and when it starts; a
// video that grants a skin raises its own event, which the highlight joins through Listen.
// A skin chosen with the carousel is saved at once but moves the highlight only at the next
// of those moments.
#pragma once

#include "platform/object.hpp"
#include "platform/ui.hpp"
#include "progress/component_event.hpp"

namespace gelmo {

class SelectSkin : public Component {
 public:
  GELMO_COMPONENT(SelectSkin)
  int skinIndex = 0;
  Ref<UiImage> currentImage;

  void OnStart() override;
  void OnDestroyed() override;
  void ChangeState();
  void Listen(ComponentEvent& event);

 private:
  ComponentEvent* _extra = nullptr;
};

}  // namespace gelmo
