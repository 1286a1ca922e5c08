/*
 * Registers art and sounds, side by side or in turn, on the calling thread or a background one.
 */
#include "scenes/content.hpp"

#include <thread>

#include "art/art.hpp"
#include "sound/sound.hpp"

namespace gelmo {

void BuildContent() {
  // An unknown thread count is reported as 0 and takes the sequential path.
  if (std::thread::hardware_concurrency() > 1) {
    std::thread sound([] { RegisterSounds(); });
    RegisterArt();
    sound.join();
  } else {
    RegisterArt();
    RegisterSounds();
  }
}

ContentBuild::ContentBuild() : _thread([] { BuildContent(); }) {}

void ContentBuild::Wait() {
  // A joined thread is no longer joinable, so the destructor may follow an explicit Wait.
  if (_thread.joinable()) _thread.join();
}

}  // namespace gelmo
