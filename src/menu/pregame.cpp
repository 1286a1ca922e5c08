/*
 * Sells the bonus described last: each Show method sets selectedBonus and BuyBonus acts on that
 * number, so a description must come before a purchase. Caps are read from the save at each call,
 * and after a sale the same Show method runs again to bring the text up to date.
 */
#include "menu/pregame.hpp"

#include "menu/menu_audio_controller.hpp"
#include "progress/save_keys.hpp"
#include "progress/wallet.hpp"

namespace gelmo {

using namespace SaveKeys;

std::string Pregame::WithPrice(const char* pattern, int price) {
  std::string out = pattern;
  // Only the first "{0}" is replaced; a pattern without one comes back unchanged.
  if (size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(price));
  return out;
}

void Pregame::SetInfo(const std::string& text) {
  if (UiText* t = InfoText.get()) t->SetText(text);
}

void Pregame::ShowExtraInfo() {
  selectedBonus = 1;
  SetInfo(Read(KeyBonusLives) == kExtraLivesCap ? "Extra life (maxed)"
                                                : WithPrice("Extra life ({0})", extraPrice));
}

void Pregame::ShowPowerInfo() {
  selectedBonus = 2;
  SetInfo(Read(KeyBonusPower) == 1 ? "Power (maxed)" : WithPrice("Power ({0})", powerPrice));
}

void Pregame::ShowX2Info() {
  selectedBonus = 3;
  SetInfo(Read(KeyBonusCoins) == 1 ? "X2 coins (maxed)" : WithPrice("X2 coins ({0})", x2Price));
}

void Pregame::BuyBonus() {
  int32_t money = Wallet::Money();
  // Cleared first, so that a return at a cap or with nothing selected does not keep the answer of
  // an earlier call.
  refused = false;
  auto refuse = [this] {
    refused = true;
    MenuAudioController::RefuseForCoins();
  };
  switch (selectedBonus) {
    case 3:
      if (Read(KeyBonusCoins) == 1) return;
      if (money < x2Price) return refuse();
      // On disk, coins and bonus in one commit, before the screen shows it.
      Wallet::Spend(x2Price, [] { Write(KeyBonusCoins, 1); });
      ShowX2Info();
      return;
    case 2:
      if (Read(KeyBonusPower) == 1) return;
      if (money < powerPrice) return refuse();
      Wallet::Spend(powerPrice, [] { Write(KeyBonusPower, 1); });
      ShowPowerInfo();
      return;
    case 1:
      // The cap counts lives held: one spent in a run can be bought again.
      if (Read(KeyBonusLives) == kExtraLivesCap) return;
      if (money < extraPrice) return refuse();
      Wallet::Spend(extraPrice, [] { Write(KeyBonusLives, Read(KeyBonusLives) + 1); });
      // Raised before the text is redrawn: from the default price, the first life costs 1000 and
      // the label then asks 2000.
      extraPrice += kExtraPriceStep;
      ShowExtraInfo();
      return;
    default: return;  // nothing described yet
  }
}

}  // namespace gelmo
