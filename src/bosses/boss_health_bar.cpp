#include "bosses/boss_health_bar.hpp"

#include <algorithm>

#include "platform/world.hpp"

namespace gelmo {

void BossHealthBar::OnFrame() {
  if (!_boss.alive()) {
    _boss = {};
    _fullHP = 0;
    _shownHP = 0;
    // Searched for only when something new was made since the last look: a boss is spawned.
    const uint64_t made = owner().world().ObjectsMade();
    if (made != _lookedAt) {
      _lookedAt = made;
      if (SceneObject* o = FindTagged("Boss")) _boss = Ref<Boss>(o->Find<Boss>());
    }
  }
  Boss* boss = _boss.get();
  Show(boss != nullptr);
  if (!boss) return;
  const int hp = std::max(boss->HP(), 0);
  _fullHP = std::max(_fullHP, hp);
  if (hp == _shownHP) return;
  _shownHP = hp;
  if (UiRect* f = fill.get()) f->size.x = _fullHP > 0 ? fullWidth * float(hp) / float(_fullHP) : 0;
}

void BossHealthBar::Show(bool shown) {
  SceneObject* b = bar.get();
  if (b && b->shownSelf() != shown) b->SetShown(shown);
}

}  // namespace gelmo
