#include "run/clear_controller.hpp"

#include "platform/physics.hpp"

namespace gelmo {

void ClearController::OnTriggerEnter2D(BoxCollider2D& other) {
  if (other.gameObject().CompareTag("Enemy")) Destroy(&other.gameObject());
}

}  // namespace gelmo
