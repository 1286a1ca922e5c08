#include "scenes/content.hpp"

#include "art/art.hpp"
#include "sound/sound.hpp"

namespace gelmo {

void BuildContent() {
  // The sounds on a helper if one is free, else here after the art.
  WorkerPool& pool = WorkerPool::Shared();
  WorkerPool::Group sound;
  pool.Post(
      sound, [](void*) { RegisterSounds(); }, nullptr);
  RegisterArt();
  pool.Wait(sound);
}

ContentBuild::ContentBuild() {
  WorkerPool::Shared().Post(
      _build, [](void*) { BuildContent(); }, nullptr);
}

void ContentBuild::Wait() {
  WorkerPool::Shared().Wait(_build);
}

}  // namespace gelmo
