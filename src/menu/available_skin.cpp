/*
 * Derives two opposite visibility states from one stored number: zero shows the owner, anything
 * else shows the badge.
 */
#include "menu/available_skin.hpp"

#include "menu/menu_audio_controller.hpp"
#include "progress/save_keys.hpp"

namespace gelmo {

void AvailableSkin::OnStart() {
  MenuAudioController::SkinBuy.Add(this, [this] { ChangeState(); });
  ChangeState();
}

// The callbacks capture this, so they must not outlive the component; an event given to Listen
// must still exist here.
void AvailableSkin::OnDestroyed() {
  MenuAudioController::SkinBuy.Remove(this);
  if (_extra) _extra->Remove(this);
}

void AvailableSkin::Listen(ComponentEvent& event) {
  _extra = &event;
  event.Add(this, [this] { ChangeState(); });
}

void AvailableSkin::ChangeState() {
  // A hidden marker stays subscribed and can show itself again.
  const bool locked = Store::GetInt(SaveKeys::SkinKey(skinIndex), SaveKeys::kSkinFallback) == 0;
  owner().SetShown(locked);
  if (SceneObject* badge = ownedBadge.get()) badge->SetShown(!locked);
}

}  // namespace gelmo
