/*
 * Moves the layer down each step; a pause factor of 0 stops it.
 */
#include "run/first_layer.hpp"

#include "platform/time.hpp"
#include "stage/main_controller.hpp"

namespace gelmo {

void FirstLayer::OnStep() {
  transform().position.y -= kSpeed * Time::frameTime() * MainController::instance->pause;
}

}  // namespace gelmo
