/*
 * Each frame these components read state held elsewhere (the shop's described skin, the chosen
 * bonus, the saved skin, the ad network) and make a mark or caption match it. An unset or dead Ref
 * counts as no match, which hides the mark.
 */
#include "menu/menu_marks.hpp"

#include <algorithm>

#include "menu/menu_audio_controller.hpp"
#include "menu/pregame.hpp"
#include "platform/ad_network.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "player/animation_controller.hpp"
#include "progress/save_keys.hpp"

namespace gelmo {

namespace {
void ShowIf(const Ref<SceneObject>& o, bool shown) {
  // Compares the object's own flag, so a mark under a hidden parent is not set again every frame.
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

void SidePanelNote::OnFrame() {
  // One frame takes off at most 0.1 s, so a long hitch cannot swallow the note: a 2 s frame leaves
  // 2.9 of 3.
  if (_left > 0) _left = std::max(0.0f, _left - std::min(Time::realFrameTime(), 0.1f));
  MenuAudioController* m = menu.get();
  ShowIf(note, _left > 0 && m && m->layoutShowed && !m->Sliding());
}

void VideoReadyCaption::OnStart() {
  // Room for either text from the start: switching between them later allocates nothing.
  if (UiText* text = Find<UiText>()) {
    text->SetText(kNoVideo);
    text->SetText(readyText);
  }
}

void VideoReadyCaption::OnFrame() {
  UiText* text = Find<UiText>();
  if (!text) return;
  const bool ready = AdNetwork::Get().IsLoaded(AdType::kRewardedVideo);
  if (ready) text->SetText(readyText);  // an unchanged text allocates nothing
  else text->SetText(kNoVideo);
}

void EquippedSkinText::OnFrame() {
  AnimationController* g = gelmo.get();
  ShowIf(mark, g && g->selectedSkin() == SaveKeys::Read(SaveKeys::KeySkin));
}

}  // namespace gelmo
