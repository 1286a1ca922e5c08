#include "progress/first_launch.hpp"

#include <gtest/gtest.h>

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

TEST(SaveKeysTest, SkinKeysAreDecimalWithoutLeadingZeros) {
  EXPECT_EQ(SaveKeys::SkinKey(0), "skin_0");
  EXPECT_EQ(SaveKeys::SkinKey(7), "skin_7");
  EXPECT_EQ(SaveKeys::SkinKey(12), "skin_12");
}

}  // namespace
}  // namespace gelmo::testing
