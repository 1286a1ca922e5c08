// Starting the next run straight from the end of this one, without the menu in between.
//
// It counts as a start from the menu does (the games count, flushed at once, with its unlocks
// at 100 and 200) and leaves the time scale where the menu's way back would have left it: 0.75
// after the run-over popup (as `GoToMenu`), 1 from the pause screen (as `LoadMenu`), so a run
// started again plays exactly like one started from the menu. The bonuses keep their rules: the
// double-coins bonus was used up by the run that ends (the new run's score counter reads it
// cleared), and the power bonus belonged to that run as well, so it is cleared here just as the
// menu's mode selector clears it whenever the menu opens. An abandoned run (pause screen) pays
// nothing out, like leaving it for the menu.
#pragma once

namespace gelmo {

class PlayAgain {
 public:
  // The run-over popup's button: the run was already paid out when it was lost.
  static void FromRunOver();
  // The pause screen's button: the run is abandoned as it stands.
  static void FromPause();

 private:
  static void StartNextRun();
};

}  // namespace gelmo
