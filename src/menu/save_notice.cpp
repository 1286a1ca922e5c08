/*
 * Builds a label object that outlives scene loads and destroys itself once its real-time deadline
 * passes. ShowIfCannotSave is the conditional way in, and the static _shown flag keeps later calls
 * from building a second label.
 */
#include "menu/save_notice.hpp"

#include "platform/log.hpp"
#include "platform/sprite.hpp"
#include "platform/store.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"

namespace gelmo {

bool SaveNotice::_shown = false;

void SaveNotice::ShowOnce() {
  if (_shown) return;
  _shown = true;
  UiRectSettings rect;
  // Anchor and pivot sit at the top centre, so a y of -24 hangs the band 24 units below the edge.
  rect.anchorMin = rect.anchorMax = {0.5f, 1};
  rect.pivot = {0.5f, 1};
  rect.position = {0, -24};
  rect.size = {900, 84};
  SceneObject* o = CreateObject(kObjectName);
  o->Add<UiRect>(rect);
  // A dark band under the words, so they read over the bright sky too; touches pass through.
  auto* band = o->Add<UiImage>(kNoSprite, Color{0.08f, 0.1f, 0.18f, 0.78f});
  band->takesTouches = false;
  band->keepAspect = false;
  o->Add<UiText>(kText, 44, Color{1, 0.92f, 0.6f, 1});
  o->Add<SaveNotice>();
  KeepAcrossScenes(o);
}

void SaveNotice::ShowIfCannotSave() {
  if (!_shown && !Store::CanSave()) ShowOnce();
}

void SaveNotice::OnStart() {
  _until = Time::realTime() + kShownSeconds;
}

void SaveNotice::OnFrame() {
  if (Time::realTime() >= _until) Destroy(&owner());
}

}  // namespace gelmo
