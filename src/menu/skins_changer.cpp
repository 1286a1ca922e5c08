#include "menu/skins_changer.hpp"

#include "data/counts.hpp"
#include "player/animation_controller.hpp"
#include "progress/save_keys.hpp"

namespace gelmo {

namespace {
int32_t Ownership(int id) {
  return Store::GetInt(SaveKeys::SkinKey(id), SaveKeys::kSkinFallback);
}
}  // namespace

bool SkinsChanger::HasMoreThanOneSkin() const {
  for (int id = 0; id < kSkinCount; ++id)
    if (id != SaveKeys::kDefaultSkin && Ownership(id) == 1) return true;
  return false;
}

void SkinsChanger::SetSkin(int value) {
  if (!HasMoreThanOneSkin()) return;
  if (value > kSkinCount - 1) value = 0;
  if (value < 0) value = kSkinCount - 1;
  int found = -1;
  if (Ownership(value) != 0) {
    found = value;
  } else {
    // One turn of the thirteen ids at most. The default skin is never given up, so a second
    // owned skin always exists here; should the save say otherwise, nothing changes.
    for (int step = 0; step < kSkinCount && found < 0; ++step) {
      int id = (value + step) % kSkinCount;
      if (id != _skin && Ownership(id) != 0) found = id;
    }
  }
  if (found < 0) return;
  _skin = found;
  if (SceneObject* g = Gelmo.get())
    if (auto* a = g->Find<AnimationController>()) a->ShowSkin(found);
  SaveKeys::Write(SaveKeys::KeySkin, found);
}

}  // namespace gelmo
