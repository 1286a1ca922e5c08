#include "run/main_controller.hpp"

namespace gelmo {

void MainController::OnCreate() {
  // Always the newest: a controller of an earlier run scene is gone or about to be.
  if (instance != this) instance = this;
}

}  // namespace gelmo
