/*
 * Keeps the clips in one process-wide list, where an id is the position plus one and 0 stays free
 * for "no clip". Adding a known name overwrites that clip in place, so its id stays valid.
 */
#include "platform/clip_bank.hpp"

#include <deque>

namespace gelmo {
namespace {
// Appending to a deque does not move its elements, so pointers from Get survive new names being
// added, but not Clear.
std::deque<ClipData>& R() {
  static std::deque<ClipData> clips;
  return clips;
}
uint64_t g_revision = 0;
}  // namespace

ClipId ClipBank::Add(ClipData clip) {
  auto& r = R();
  ++g_revision;
  for (size_t i = 0; i < r.size(); ++i) {
    if (r[i].name == clip.name) {
      r[i] = std::move(clip);
      return ClipId(i + 1);
    }
  }
  r.push_back(std::move(clip));
  return ClipId(r.size());
}

ClipId ClipBank::Find(std::string_view name) {
  auto& r = R();
  for (size_t i = 0; i < r.size(); ++i)
    if (r[i].name == name) return ClipId(i + 1);
  return kNoClip;
}

const ClipData* ClipBank::Get(ClipId id) {
  auto& r = R();
  if (id == kNoClip || id > r.size()) return nullptr;
  return &r[id - 1];
}

float ClipBank::Length(ClipId id) {
  const ClipData* c = Get(id);
  return c ? c->LengthSeconds() : 0.0f;
}

uint32_t ClipBank::Count() {
  return uint32_t(R().size());
}
void ClipBank::Clear() {
  R().clear();
  ++g_revision;
}

uint64_t ClipBank::Revision() {
  return g_revision;
}

}  // namespace gelmo
