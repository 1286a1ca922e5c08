/*
 * Registers the art and the sounds, side by side on two threads where possible, and returns after
 * both.
 */
#include "content/content.hpp"

#include <thread>

#include "content/art.hpp"
#include "content/sound.hpp"

namespace gelmo {

void BuildContent() {
  if (std::thread::hardware_concurrency() > 1) {
    std::thread sound([] { RegisterSounds(); });
    RegisterArt();
    sound.join();
  } else {
    RegisterArt();
    RegisterSounds();
  }
}

}  // namespace gelmo
