/*
 * Keeps sound clips in one process-wide list and hands out ids that are list positions plus one,
 * leaving 0 for kNoClip. Lookups by name are linear scans.
 */
#include "platform/audio_clip.hpp"

#include <deque>

namespace gelmo {
namespace {
std::deque<ClipData>& R() {
  static std::deque<ClipData> clips;
  return clips;
}
}  // namespace

AudioClipId AudioClips::Add(ClipData clip) {
  auto& r = R();
  for (size_t i = 0; i < r.size(); ++i) {
    if (r[i].name == clip.name) {
      // Replacing in place keeps the id, so holders of it get the new sound.
      r[i] = std::move(clip);
      return AudioClipId(i + 1);
    }
  }
  // Appending to a deque leaves pointers returned earlier by Get valid.
  r.push_back(std::move(clip));
  return AudioClipId(r.size());
}

AudioClipId AudioClips::Find(std::string_view name) {
  auto& r = R();
  for (size_t i = 0; i < r.size(); ++i)
    if (r[i].name == name) return AudioClipId(i + 1);
  return kNoClip;
}

const ClipData* AudioClips::Get(AudioClipId id) {
  auto& r = R();
  if (id == kNoClip || id > r.size()) return nullptr;
  return &r[id - 1];
}

float AudioClips::Length(AudioClipId id) {
  const ClipData* c = Get(id);
  return c ? c->LengthSeconds() : 0.0f;
}

uint32_t AudioClips::Count() { return uint32_t(R().size()); }
void AudioClips::Clear() { R().clear(); }

}  // namespace gelmo
