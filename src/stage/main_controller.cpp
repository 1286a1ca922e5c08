#include "stage/main_controller.hpp"

#include "stage/run_seed.hpp"

namespace gelmo {

void MainController::OnCreate() {
  // Always the newest: a controller of an earlier run scene is gone or about to be.
  if (instance != this) instance = this;
  // The run's own random numbers start here, before any other part of the run is built.
  RunSeed::Begin();
}

}  // namespace gelmo
