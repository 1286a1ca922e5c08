/*
 * Destroys the whole object that owns the entering box, not just the box.
 */
#include "run/clear_controller.hpp"

#include "platform/physics.hpp"

namespace gelmo {

void ClearController::OnContactBegin(TriggerBox& other) {
  if (other.owner().HasTag("Enemy")) Destroy(&other.owner());
}

}  // namespace gelmo
