#include "menu/menu_marks.hpp"

#include "menu/menu_audio_controller.hpp"
#include "menu/pregame.hpp"
#include "menu/save_keys.hpp"
#include "player/animation_controller.hpp"

namespace gelmo {

namespace {
void ShowIf(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* p = o.get(); p && p->shownSelf() != shown) p->SetShown(shown);
}
}  // namespace

void DescribedSkinMark::OnFrame() {
  MenuAudioController* m = menu.get();
  ShowIf(mark, m && m->described && m->selectedId == skinIndex);
}

void ChosenBonusMark::OnFrame() {
  Pregame* p = pregame.get();
  ShowIf(mark, p && p->selectedBonus == bonus);
}

void EquippedSkinText::OnFrame() {
  AnimationController* g = gelmo.get();
  ShowIf(mark, g && g->selectedSkin == SaveKeys::Read(SaveKeys::KeySkin));
}

}  // namespace gelmo
