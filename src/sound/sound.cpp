// Gathers the clip families into the catalogue. The music loops are the largest family, so on a
// machine with a second core they are synthesized on a helper while this thread makes the
// effects and the ambience; every family is deterministic on its own, so the result is the same
// either way.
#include "sound/sound.hpp"

#include "platform/worker_pool.hpp"
#include "sound/sound_recipes.hpp"

namespace gelmo {

std::string SoundVariantName(std::string_view base, int index) {
  std::string name(base);
  name += '/';
  name += std::to_string(index);
  return name;
}

std::vector<ClipData> SynthesizeSounds() {
  std::vector<ClipData> clips, music;
  clips.reserve(kSoundClipNames.size() + 16);
  // The music on a helper if one is free, else here after the rest.
  WorkerPool& pool = WorkerPool::Shared();
  WorkerPool::Group musicMade;
  pool.Post(
      musicMade, [](void* m) { sound::AddMusic(*static_cast<std::vector<ClipData>*>(m)); }, &music);
  sound::AddPlayerEffects(clips);
  sound::AddCreatureEffects(clips);
  sound::AddAmbience(clips);
  pool.Wait(musicMade);
  for (ClipData& c : music) clips.push_back(std::move(c));
  return clips;
}

void RegisterSounds() {
  for (ClipData& clip : SynthesizeSounds()) ClipBank::Add(std::move(clip));
}

}  // namespace gelmo
