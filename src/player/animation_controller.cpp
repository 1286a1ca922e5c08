/*
 * Turns the animator's state into a sprite of the selected skin, in two steps per frame. OnFrame
 * copies the clip name and progress; OnAfterFrame maps the clip to one of four sprite families,
 * takes the skin's list there and overwrites the renderer's sprite. Where the clip, skin or list
 * has no match, the sprite is left as it was.
 */
#include "player/animation_controller.hpp"

#include <cmath>

#include "platform/store.hpp"
#include "progress/save_keys.hpp"

namespace gelmo {

void AnimationController::SetAnimProgress(float value) {
  // 2.25 becomes 0.25, and exactly 1 wraps to 0, the first frame.
  animProgress = std::fmod(value, 1.0f);
}

void AnimationController::OnCreate() {
  _animator = Find<Animator>();
  _renderer = Find<SpriteView>();
}

void AnimationController::OnStart() {
  // Replaces a skin set by ShowSkin before the start, unless preSelect is on.
  if (!preSelect) _selectedSkin = SaveKeys::Read(SaveKeys::KeySkin);
}

void AnimationController::OnFrame() {
  if (!_animator) return;
  clipName = _animator->ClipName();
  SetAnimProgress(_animator->StateProgress());
}

size_t AnimationController::FrameIndex(float progress, size_t count) {
  if (count == 0) return 0;
  float step = 1.0f / float(count);
  float raw = progress / step;
  // Eight frames at progress 0.3 give a step of 0.125 and a raw value of 2.4, so frame 2. Negative
  // progress gives frame 0, as a negative float must not be cast to size_t.
  size_t index = raw > 0 ? size_t(raw) : 0;
  // 1/n is rounded, so a progress just below 1 can give n for long lists: keep the last frame.
  return index < count ? index : count - 1;
}

void AnimationController::OnAfterFrame() {
  if (!_renderer) return;
  const std::vector<SpriteId>* frames = nullptr;
  auto pick = [&](const auto& family, auto member) {
    if (_selectedSkin >= 0 && size_t(_selectedSkin) < family.animations.size())
      frames = &(family.animations[size_t(_selectedSkin)].*member);
  };
  if (clipName == "Idle") pick(movement, &MovementAnimationsArray::MovementAnimations);
  else if (clipName == "Jump") pick(jump, &JumpAnimationsArray::JumpAnimations);
  else if (clipName == "Right" || clipName == "ContinueRight")
    pick(jumpOtherSide, &JumpOtherSideAnimationsArray::JumpOtherSideAnimations);
  else if (clipName == "Attack") pick(attack, &AttackAnimationsArray::AttackAnimations);
  else return;  // any other clip keeps the animator's own sprite
  if (!frames || frames->empty()) return;
  _renderer->sprite = (*frames)[FrameIndex(animProgress, frames->size())];
}

void AnimationController::ListSprites(std::vector<SpriteChoice>& out) const {
  if (!_renderer || _selectedSkin < 0) return;
  auto add = [&](const auto& family, auto member) {
    if (size_t(_selectedSkin) < family.animations.size())
      for (SpriteId s : family.animations[size_t(_selectedSkin)].*member) out.push_back({_renderer, s});
  };
  add(movement, &MovementAnimationsArray::MovementAnimations);
  add(jump, &JumpAnimationsArray::JumpAnimations);
  add(jumpOtherSide, &JumpOtherSideAnimationsArray::JumpOtherSideAnimations);
  add(attack, &AttackAnimationsArray::AttackAnimations);
}

int AnimationController::ChangeSkin() {
  int next = _selectedSkin + 1;
  // One test is enough, since neither 5 nor 9 is skipped: 3 goes to 5 and 7 to 9.
  if (next == 4 || next == 8) ++next;
  if (next > 12) next = 0;
  _selectedSkin = next;
  return _selectedSkin;
}

}  // namespace gelmo
