#include "progress/wallet.hpp"

#include "platform/assert.hpp"
#include "platform/store.hpp"
#include "progress/save_keys.hpp"

namespace gelmo {

using SaveKeys::KeyBest;
using SaveKeys::KeyMoney;

int32_t Wallet::Money() {
  return SaveKeys::Read(KeyMoney);
}

int32_t Wallet::Best() {
  return SaveKeys::Read(KeyBest);
}

void Wallet::EarnRun(int32_t score) {
  // The whole score becomes coins, also when a continued run ends a second time: the points
  // made before the continue are paid again, the reward for watching the video.
  SaveKeys::Write(KeyMoney, Money() + score);
  if (Best() < score) SaveKeys::Write(KeyBest, score);
  // On disk before the popup shows it: a player who swipes the game away now keeps the coins.
  Commit();
}

void Wallet::PayAgain(int32_t score) {
  SaveKeys::Write(KeyMoney, Money() + score);
  Commit();
}

void Wallet::StartFresh() {
  if (!Store::HasKey(KeyBest.key)) SaveKeys::Write(KeyBest, 0);
  if (!Store::HasKey(KeyMoney.key)) SaveKeys::Write(KeyMoney, 0);
}

void Wallet::TakeCoins(int32_t price) {
  GELMO_ASSERT(price >= 0 && price <= Money(), "a purchase the coins cannot pay");
  SaveKeys::Write(KeyMoney, Money() - price);
}

void Wallet::Commit() {
  Store::Flush();
}

}  // namespace gelmo
