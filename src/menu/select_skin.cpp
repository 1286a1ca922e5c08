/*
 * Lights its image when the saved skin equals skinIndex, checking at start and at each event it
 * has joined.
 */
#include "menu/select_skin.hpp"

#include "menu/menu_audio_controller.hpp"
#include "progress/save_keys.hpp"

namespace gelmo {

void SelectSkin::OnStart() {
  currentImage = Find<UiImage>();
  MenuAudioController::SkinBuy.Add(this, [this] { ChangeState(); });
  ChangeState();
}

void SelectSkin::OnDestroyed() {
  MenuAudioController::SkinBuy.Remove(this);
  if (_extra) _extra->Remove(this);
}

void SelectSkin::Listen(ComponentEvent& event) {
  // The event is kept by address and used again in OnDestroyed, so it must outlive this component.
  _extra = &event;
  event.Add(this, [this] { ChangeState(); });
}

void SelectSkin::ChangeState() {
  if (UiImage* image = currentImage.get()) image->SetEnabled(SaveKeys::Read(SaveKeys::KeySkin) == skinIndex);
}

}  // namespace gelmo
