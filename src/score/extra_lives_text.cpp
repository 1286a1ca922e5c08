/*
 * Polls the saved count each frame and compares it with the last one shown.
 */
#include "score/extra_lives_text.hpp"

#include <charconv>

#include "progress/save_keys.hpp"

namespace gelmo {

void ExtraLivesText::OnFrame() {
  int lives = SaveKeys::Read(SaveKeys::KeyBonusLives);
  // _shown starts at -1, so a count of 0 still hides the children on the first frame.
  if (lives == _shown) return;
  _shown = lives;
  for (Transform* child : transform().children()) child->owner().SetShown(lives > 0);
  if (UiText* t = label.get()) {
    char buffer[16] = {'+'};
    auto [end, ec] = std::to_chars(buffer + 1, buffer + sizeof buffer, lives);
    t->SetText(std::string_view(buffer, ec == std::errc() ? size_t(end - buffer) : 1));
  }
}

}  // namespace gelmo
