/*
 * Writes the selected skin's caption each frame; if a reference is missing or the index is outside
 * the skin range, the old text stays.
 */
#include "menu/skin_name_text.hpp"

#include "menu/menu_audio_controller.hpp"
#include "platform/ui.hpp"
#include "player/animation_controller.hpp"

namespace gelmo {

void SkinNameText::OnFrame() {
  AnimationController* g = gelmo.get();
  MenuAudioController* m = menu.get();
  UiText* text = Find<UiText>();
  if (!g || !m || !text || g->selectedSkin() < 0 || g->selectedSkin() >= kSkinCount) return;
  text->SetText(m->infos[size_t(g->selectedSkin())]);  // unchanged text: no new raster, no allocation
}

}  // namespace gelmo
