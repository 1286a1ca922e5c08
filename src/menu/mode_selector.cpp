/*
 * Keeps the mode at 0 or 1, saves it on each change and draws the label from the save, not from
 * _mode.
 */
#include "menu/mode_selector.hpp"

#include "platform/ui.hpp"
#include "progress/save_keys.hpp"

namespace gelmo {

void ModeSelector::SetMode(int value) {
  // Minus from 0 gives -1 and wraps to 1; Plus from 1 gives 2 and wraps to 0.
  if (value < 0) value = 1;
  if (value >= 2) value = 0;
  _mode = value;
  SaveKeys::Write(SaveKeys::KeyMode, value);
}

void ModeSelector::OnStart() {
  SaveKeys::Write(SaveKeys::KeyBonusPower, 0);
}

void ModeSelector::OnFrame() {
  UiText* text = Find<UiText>();
  if (!text) return;
  int32_t mode = SaveKeys::Read(SaveKeys::KeyMode);
  if (mode == 1) text->SetText("Random");
  else if (mode == 0) text->SetText("Default");
}

}  // namespace gelmo
