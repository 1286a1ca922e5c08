// The one owner of the coins ("money") and the best score ("best"): every change to either
// goes through here, and each change that a player would be upset to lose is on disk when the
// call returns, before any screen can show it.
//
//   EarnRun(score)        a run has ended: its score becomes coins and may raise the best
//   PayAgain(score)       a rewarded video pays that run's score once more
//   Spend(price, grant)   a purchase: the price leaves the coins and `grant` writes what was
//                         bought, both in one flush (the caller has decided it is affordable:
//                         the shop and the pre-game screen compare the price differently)
//   StartFresh()          a fresh install: 0 coins and best score 0 where the keys are absent,
//                         not flushed (nothing to lose yet; the next scene load commits them)
//
// The keys and their stored form (32-bit integers under "money" and "best") are the save
// file's and never change. Reads go straight to the store, so a test or a replay that sets the
// keys itself is read as it set them.
#pragma once

#include <cstdint>
#include <utility>

namespace gelmo {

class Wallet {
 public:
  static int32_t Money();
  static int32_t Best();

  static void EarnRun(int32_t score);
  static void PayAgain(int32_t score);
  template <class Grant>
  static void Spend(int32_t price, Grant&& grant) {
    TakeCoins(price);
    std::forward<Grant>(grant)();
    Commit();
  }
  static void StartFresh();

 private:
  static void TakeCoins(int32_t price);
  static void Commit();
};

}  // namespace gelmo
