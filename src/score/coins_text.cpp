/*
 * A refused purchase only arms a countdown here; OnFrame then refreshes the balance and derives
 * the shake's offset and tint from the time left, so both fade together.
 */
#include "score/coins_text.hpp"

#include <algorithm>
#include <cmath>

#include "menu/menu_audio_controller.hpp"
#include "platform/format.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"
#include "progress/wallet.hpp"

namespace gelmo {

void CoinsText::OnStart() {
  MenuAudioController::CoinsShort.Add(this, [this] { Refused(); });
}

void CoinsText::OnDestroyed() {
  MenuAudioController::CoinsShort.Remove(this);
}

void CoinsText::Refused() {
  UiRect* rect = Find<UiRect>();
  UiText* label = Find<UiText>();
  // Capturing mid-shake would store a displaced x and a reddened colour as the rest.
  if (_shakeLeft <= 0) {  // a refusal during a shake starts it again from its rest
    if (rect) _restX = rect->position.x;
    if (label) _restColor = label->color;
  }
  _shakeLeft = kShakeSeconds;
}

void CoinsText::OnFrame() {
  UiText* label = Find<UiText>();
  if (label) label->SetText(Format::Pattern(Wallet::Money(), "000000"));
  if (_shakeLeft <= 0) return;
  // The cap keeps one long frame from swallowing the shake; the clamp ends on exactly 0, which
  // restores the resting x and colour.
  _shakeLeft = std::max(0.0f, _shakeLeft - std::min(Time::realFrameTime(), 0.1f));
  const float left = _shakeLeft / kShakeSeconds;  // 1 at the start, 0 at rest
  const float elapsed = kShakeSeconds - _shakeLeft;
  // Nine swings a second, fading: with 0.225 s left the reach is 9.
  if (UiRect* rect = Find<UiRect>())
    rect->position.x = _restX + kShakeReference * left * std::sin(elapsed * 2 * 3.14159265f * 9);
  if (label) {
    constexpr Color kRefused{1, 0.3f, 0.25f, 1};
    Color c = _restColor;
    c.r += (kRefused.r - c.r) * left;
    c.g += (kRefused.g - c.g) * left;
    c.b += (kRefused.b - c.b) * left;
    label->color = c;
    label->Touch();
  }
}

}  // namespace gelmo
