// What the two audio back ends keep alike: the slots of the engine's channels, and the pool of
// extra voices the one-shots of every sound player share (IAudioOut::PlayOnce). Plain C++: the
// back end says what a voice is.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gelmo {

// The index of the first slot not `used`, a new one appended when every slot is.
template <class Slot>
size_t FreeSlot(std::vector<Slot>& slots) {
  for (size_t i = 0; i < slots.size(); ++i)
    if (!slots[i].used) return i;
  slots.push_back({});
  return slots.size() - 1;
}

struct OneShotVoice {
  int voice = -1;  // the back end's own voice (a mixer channel)
  int owner = -1;  // engine channel, or -1 when free
  float scale = 1;
  uint32_t started = 0;  // play order, to reuse the oldest when every voice is busy
};

// The voice for a new one-shot: a free or silent one, else a new one while the pool holds fewer
// than `most` (its voice from `reserve()`), else the one that started first gives way.
template <class Sounding, class Reserve>
OneShotVoice& PickOneShotVoice(std::vector<OneShotVoice>& pool, size_t most, Sounding sounding,
                               Reserve reserve) {
  for (OneShotVoice& v : pool)
    if (v.owner < 0 || !sounding(v.voice)) return v;
  if (pool.size() < most || pool.empty()) {
    pool.push_back({});
    pool.back().voice = reserve();
    return pool.back();
  }
  return *std::min_element(pool.begin(), pool.end(), [](const OneShotVoice& a, const OneShotVoice& b) {
    return a.started < b.started;
  });
}

}  // namespace gelmo
