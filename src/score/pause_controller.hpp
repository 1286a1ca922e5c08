// The pause screen of a run. Opening it freezes the run (time scale 0, pause factor 0) and
// shows the run's score and the stored best; closing it resumes at exactly the time scale the
// run had; the menu button abandons the run.
//
// The screen is either closed or open, and only Show and Hide move between the two. Show
// refuses while the screen is open (a second Show would store the frozen time scale 0 as the
// one to restore) and while the run is over (closing would set the pause factor back to 1 and
// unfreeze a lost run under its popup); Hide refuses while closed (it would restore a time
// scale that was never saved). Losing focus, going to the background and the Back key open
// the screen through the same Show, once the registered screen has started (before its start it
// has no animator, and opening then would freeze the run behind a panel that never shows).
//
// The keys that open the screen close it again: P (the gamepad's Start), Escape and Back (the
// gamepad's B) resume a run paused since an earlier frame, never in the frame that opened it.
//
// Click handlers hold a weak handle to their controller, so a duplicate screen that destroyed
// itself at start leaves nothing dangling on buttons it shares with the registered one.
#pragma once

#include "platform/animator.hpp"
#include "platform/object.hpp"
#include "platform/ui.hpp"

namespace gelmo {

class PauseController : public Component {
 public:
  GELMO_COMPONENT(PauseController)

  // --- set in the scene ---------------------------------------------------------------
  Ref<UiButton> closeButton;
  Ref<UiButton> menuButton;
  Ref<UiButton> pauseButton;
  Ref<UiText> scoreText;
  Ref<UiText> bestScoreText;

  // The registered pause screen; a controller destroyed with an earlier scene counts as absent.
  static inline Ref<PauseController> Instance;

  Animator* animator = nullptr;
  float saveTimeScale = 0;

  static inline const int HideAnimator = Animator::NameId("Hide");
  static inline const int ShowAnimator = Animator::NameId("Show");

  void OnStart() override;
  void OnFrame() override;
  void OnInterrupted(bool paused) override;

  void Init();
  void Show();
  void Hide();
  void LoadMenu();

  bool IsOpen() const { return _isOpen; }

 private:
  bool _isOpen = false;
  bool _openLastFrame = false;  // open at the end of the previous frame: keys may close it
};

}  // namespace gelmo
