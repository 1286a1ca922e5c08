// Gathers the clip families into the catalogue. The music loops are the largest family, so on a
// machine with a second core they are synthesized on a worker thread while this thread makes the
// effects and the ambience; every family is deterministic on its own, so the result is the same
// either way.
#include "sound/sound.hpp"

#include <system_error>
#include <thread>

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
  std::thread worker;
  if (std::thread::hardware_concurrency() > 1) {
    try {
      worker = std::thread([&music] { sound::AddMusic(music); });
    } catch (const std::system_error&) {
      // No thread to be had: make the music here after the rest.
    }
  }
  sound::AddPlayerEffects(clips);
  sound::AddCreatureEffects(clips);
  sound::AddAmbience(clips);
  if (worker.joinable()) {
    worker.join();
  } else {
    sound::AddMusic(music);
  }
  for (ClipData& c : music) clips.push_back(std::move(c));
  return clips;
}

void RegisterSounds() {
  for (ClipData& clip : SynthesizeSounds()) ClipBank::Add(std::move(clip));
}

}  // namespace gelmo
