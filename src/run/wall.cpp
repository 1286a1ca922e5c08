/*
 * Polls its own world height against the camera's from a routine that ends by destroying the
 * wall's object.
 */
#include "run/wall.hpp"

#include <string>

#include "platform/assert.hpp"
#include "platform/render.hpp"
#include "run/game_controller.hpp"

namespace gelmo {

void Wall::OnStart() {
  StartRoutine(DestroyControl());
}

Routine Wall::DestroyControl() {
  for (;;) {
    co_yield WaitSeconds(1);
    Camera* camera = Camera::Current();
    GELMO_ASSERT(camera, "walls measure against the main camera");
    if (transform().WorldPosition().y < camera->transform().WorldPosition().y - kRemoveDistance) {
      // Both walls of a pair run this check, so only the one with "Left" in its name asks for a
      // new pair; otherwise every pair removed would lay two.
      if (owner().name().find("Left") != std::string::npos) {
        GameController* world = camera->owner().Find<GameController>();
        GELMO_ASSERT(world, "the world controller sits on the main camera's object");
        world->CreateWalls();
      }
      Destroy(&owner());
      co_return;
    }
  }
}

}  // namespace gelmo
