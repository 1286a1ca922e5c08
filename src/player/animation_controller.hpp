// Draws the gelmo in the selected skin. One animator decides what the gelmo is doing and how
// far into it it is; after the frame's updates this component replaces the sprite with the
// matching frame of the selected skin's list for the clip now playing. Skins change only
// pictures, never timing or states. The menu's skin carousel uses it too (with `preSelect`).
#pragma once

#include <string>
#include <vector>

#include "platform/animator.hpp"
#include "platform/object.hpp"
#include "platform/render.hpp"

namespace gelmo {

// The four sprite families: per skin id, the frames of one clip in playing order.
struct MovementAnimationsArray {
  std::vector<SpriteId> MovementAnimations;
};
struct Movement {
  std::vector<MovementAnimationsArray> animations;
};
struct JumpOtherSideAnimationsArray {
  std::vector<SpriteId> JumpOtherSideAnimations;
};
struct JumpOtherSide {
  std::vector<JumpOtherSideAnimationsArray> animations;
};
struct JumpAnimationsArray {
  std::vector<SpriteId> JumpAnimations;
};
struct Jump {
  std::vector<JumpAnimationsArray> animations;
};
struct AttackAnimationsArray {
  std::vector<SpriteId> AttackAnimations;
};
struct Attack {
  std::vector<AttackAnimationsArray> animations;
};

class AnimationController : public Component {
 public:
  GELMO_COMPONENT(AnimationController)

  Movement movement;
  JumpOtherSide jumpOtherSide;
  gelmo::Jump jump;
  gelmo::Attack attack;
  std::string clipName;
  bool preSelect = false;

  // The skin drawn; the menu's carousel and shop show another with ShowSkin.
  int selectedSkin() const { return _selectedSkin; }
  void ShowSkin(int id) { _selectedSkin = id; }

  float AnimProgress() const { return animProgress; }
  // Stores the remainder of the value divided by 1 (with the value's sign).
  void SetAnimProgress(float value);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;       // sample the animator
  void OnAfterFrame() override;  // draw the sampled moment in the selected skin
  void ListSprites(std::vector<SpriteChoice>& out) const override;  // the selected skin's frames
  // Next id of the cycle 0, 1, 2, 3, 5, 6, 7, 9, 10, 11, 12, 0 (4 and 8 skipped).
  int ChangeSkin();

  // The frame index for a progress and a list length, kept within the list.
  static size_t FrameIndex(float progress, size_t count);

 private:
  int _selectedSkin = 0;
  float animProgress = 0;
  Animator* _animator = nullptr;
  SpriteView* _renderer = nullptr;
};

}  // namespace gelmo
