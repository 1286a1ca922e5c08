/*
 * Polls the saved balance each frame, so a change shows without anyone notifying the label.
 */
#include "score/coins_text.hpp"

#include "menu/save_keys.hpp"
#include "platform/format.hpp"
#include "platform/ui.hpp"

namespace gelmo {

void CoinsText::OnFrame() {
  if (UiText* label = Find<UiText>())
    label->SetText(Format::Pattern(SaveKeys::Read(SaveKeys::KeyMoney), "000000"));
}

}  // namespace gelmo
