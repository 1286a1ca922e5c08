#include "run/wall.hpp"

#include <string>

#include "platform/assert.hpp"
#include "platform/render.hpp"
#include "run/game_controller.hpp"

namespace gelmo {

void Wall::Start() {
  StartCoroutine(DestroyControl());
}

Routine Wall::DestroyControl() {
  for (;;) {
    co_yield WaitSeconds(1);
    Camera* camera = Camera::main();
    GELMO_ASSERT(camera, "walls measure against the main camera");
    if (transform().position().y < camera->transform().position().y - kRemoveDistance) {
      if (gameObject().name().find("Left") != std::string::npos) {
        GameController* world = camera->gameObject().GetComponent<GameController>();
        GELMO_ASSERT(world, "the world controller sits on the main camera's object");
        world->CreateWalls();
      }
      Destroy(&gameObject());
      co_return;
    }
  }
}

}  // namespace gelmo
