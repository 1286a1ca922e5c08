/*
 * Each frame, looks up the label and, if there is one, rewrites it with the best score zero-padded
 * to six digits.
 */
#include "score/score_board.hpp"

#include "platform/format.hpp"
#include "platform/ui.hpp"
#include "progress/wallet.hpp"

namespace gelmo {

void ScoreBoard::OnFrame() {
  UiText* label = Find<UiText>();
  if (!label) return;
  std::string best = Format::Pattern(Wallet::Best(), "000000");
  Format::CompositeInto(_text, "Default score: {0}\nRandom score: {1}", {best, best});
  label->SetText(_text);
}

}  // namespace gelmo
