// The living boss's remaining hit points, as a small bar at the top of the screen.
//
// The bar stands in the middle of the screen under the place where the bosses hover, and is
// narrower than the space between the gelmo on its two walls, so it never covers the gelmo's
// lanes. It shows while a boss lives and is hidden otherwise. A boss's full health is the most
// the bar has seen it have: it sees every boss in the frame it arrives, before any strike.
// The bar reads the boss's `HP` every frame and touches the picture only when it changed.
#pragma once

#include <cstdint>

#include "bosses/boss.hpp"
#include "platform/object.hpp"
#include "platform/ui.hpp"

namespace gelmo {

class BossHealthBar : public Component {
 public:
  GELMO_COMPONENT(BossHealthBar)

  // --- set in the scene ---------------------------------------------------------------
  Ref<SceneObject> bar;   // the whole bar: hidden while no boss lives
  Ref<UiRect> fill;       // anchored at the bar's left end; its width is the share left
  float fullWidth = 100;  // of the fill at full health, reference pixels

  void OnFrame() override;

  // What the bar shows: the hit points left and the full health, 0 and 0 without a boss.
  int shownHP() const { return _shownHP; }
  int fullHP() const { return _fullHP; }

 private:
  void Show(bool shown);
  Ref<Boss> _boss;
  int _fullHP = 0;
  int _shownHP = 0;
  uint64_t _lookedAt = 0;  // the world's ObjectsMade() at the last search
};

}  // namespace gelmo
