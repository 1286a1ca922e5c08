/*
 * Polls the saved count every frame.
 */
#include "menu/bonus_badge.hpp"

#include <charconv>

#include "platform/store.hpp"

namespace gelmo {

void BonusBadge::OnFrame() {
  int held = Store::GetInt(key, 0);
  // _shown starts at -1, so even a stored 0 passes on the first frame and hides the badge.
  if (held == _shown) return;
  _shown = held;
  if (SceneObject* b = badge.get()) b->SetShown(held > 0);
  UiText* t = label.get();
  if (!t || held <= 0) return;
  if (cap <= 1) {
    t->SetText("ON");
    return;
  }
  // A positive int has at most 10 digits, so count, slash and cap need at most 21 characters.
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + 10, held);
  if (ec != std::errc()) return;
  *end++ = '/';
  auto [last, ec2] = std::to_chars(end, buffer + sizeof buffer, cap);
  if (ec2 == std::errc()) t->SetText(std::string_view(buffer, size_t(last - buffer)));
}

}  // namespace gelmo
