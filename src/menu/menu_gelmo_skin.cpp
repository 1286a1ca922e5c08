/*
 * Registers with SkinBuy under its own pointer and removes that entry when destroyed.
 */
#include "menu/menu_gelmo_skin.hpp"

#include "menu/menu_audio_controller.hpp"
#include "player/animation_controller.hpp"
#include "progress/save_keys.hpp"

namespace gelmo {

void MenuGelmoSkin::OnStart() {
  MenuAudioController::SkinBuy.Add(this, [this] {
    if (auto* a = Find<AnimationController>()) a->ShowSkin(SaveKeys::Read(SaveKeys::KeySkin));
  });
}

void MenuGelmoSkin::OnDestroyed() {
  // The event is static and outlives this component, which the handler captures.
  MenuAudioController::SkinBuy.Remove(this);
}

}  // namespace gelmo
