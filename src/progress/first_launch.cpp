#include "progress/first_launch.hpp"

#include "platform/store.hpp"
#include "progress/save_keys.hpp"
#include "progress/wallet.hpp"

namespace gelmo {

void InitFirstLaunch() {
  using namespace SaveKeys;
  // Each step stands alone: an install that has a selected skin but lost the ownership key
  // gets the ownership back without its selection changing.
  const std::string defaultSkinKey = SkinKey(kDefaultSkin);
  if (!Store::HasKey(defaultSkinKey)) Store::SetInt(defaultSkinKey, 1);
  if (!Store::HasKey(KeySkin.key)) Write(KeySkin, kDefaultSkin);
  Wallet::StartFresh();
}

}  // namespace gelmo
