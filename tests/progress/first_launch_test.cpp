#include "progress/first_launch.hpp"

#include <gtest/gtest.h>

#include "menu/menu_fixture.hpp"
#include "progress/save_keys.hpp"
#include "run/run_fixture.hpp"

namespace gelmo::testing {
namespace {

class FirstLaunchTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    app->LoadNow(0);
  }
};

TEST_F(FirstLaunchTest, AFreshInstallOwnsAndSelectsTheDefaultSkin) {
  EXPECT_EQ(SaveKeys::Read(SaveKeys::KeySkin), 0) << "a reader before the first launch sees 0";
  InitFirstLaunch();
  EXPECT_EQ(store.GetInt("skin_3", -1), 1);
  EXPECT_EQ(store.GetInt("skin", -1), 3);
  EXPECT_EQ(store.GetInt("best", -1), 0);
  EXPECT_EQ(store.GetInt("money", -1), 0);
  EXPECT_EQ(store.unflushed.size(), 4u);
  EXPECT_EQ(store.flushes, 0);
  // The other keys keep their fallbacks.
  EXPECT_EQ(SaveKeys::Read(SaveKeys::KeyVibrate), 1);
  EXPECT_FLOAT_EQ(SaveKeys::Read(SaveKeys::KeyMusicVolume), 0.5f);
  EXPECT_FLOAT_EQ(SaveKeys::Read(SaveKeys::KeySoundVolume), 0.5f);
  EXPECT_EQ(SaveKeys::Read(SaveKeys::KeyMode), 0);
  EXPECT_FALSE(store.HasKey("Vibrate"));
}

TEST_F(FirstLaunchTest, ExistingKeysAreNeverOverwritten) {
  store.SetInt("skin", 7);
  store.SetInt("money", 250);
  store.SetInt("best", 0);
  store.unflushed.clear();
  InitFirstLaunch();
  EXPECT_EQ(store.unflushed, (std::vector<std::string>{"skin_3"})) << "only the missing key is written";
  EXPECT_EQ(store.GetInt("skin", -1), 7);
  EXPECT_EQ(store.GetInt("money", -1), 250);
  store.SetInt("skin_3", 0);  // not owned any more (a developer toggle, say)
  store.unflushed.clear();
  InitFirstLaunch();
  EXPECT_TRUE(store.unflushed.empty());
  EXPECT_EQ(store.GetInt("skin_3", -1), 0);
}

// A save names each skin "skin_" and its id in decimal: the skins a save holds under those
// names are the ones the shop shows owned, and a purchase is kept under its name.
TEST_F(MenuTest, SkinsAreOwnedUnderTheSavesOwnKeyNames) {
  store.SetInt("skin_0", 1);
  store.SetInt("skin_7", 1);
  store.SetInt("skin_12", 1);
  MenuScene s = Load(3000);
  for (int id = 0; id < kSkinCount; ++id)
    EXPECT_EQ(s.Locked(id), id != 0 && id != 3 && id != 7 && id != 12) << "skin " << id;
  s.menu->ShowInfo(12);
  EXPECT_EQ(store.GetInt("skin", -1), 12) << "an owned skin is selected when shown";
  s.menu->ShowInfo(5);
  s.menu->Buy();
  EXPECT_FALSE(s.Locked(5));
  EXPECT_EQ(store.GetInt("skin_5", -1), 1);
  EXPECT_EQ(store.GetInt("skin_8", -1), -1) << "nothing else is written under a skin's name";
}

}  // namespace
}  // namespace gelmo::testing
