/*
 * Moves the layer by speed, time step and the controller's pause factor.
 */
#include "run/second_layer.hpp"

#include "platform/time.hpp"
#include "run/main_controller.hpp"

namespace gelmo {

void SecondLayer::FixedUpdate() {
  transform().localPosition.y -= kSpeed * Time::deltaTime() * MainController::instance->pause;
}

}  // namespace gelmo
