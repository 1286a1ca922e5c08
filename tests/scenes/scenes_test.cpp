/*
 * Plays the shipped scenes headless through the fixture: SetUp opens the menu on a memory store,
 * and the tests then press buttons and step frames at 1/60 s. Two tests watch a run as it scrolls,
 * for the camera's climb and for the walls around it. Two others work on a SQLite file in the temp
 * directory, closing and reopening it to stand in for a restart. The last follows a run from a
 * fresh save to its end and back to the menu.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/audio_controller.hpp"
#include "platform/store/sqlite_store.hpp"
#include "progress/save_keys.hpp"
#include "run/shake_controller.hpp"
#include "scenes_fixture.hpp"
#include "stage/main_controller.hpp"
#include "stage/no_death_mode.hpp"

namespace gelmo::testing {
namespace {

TEST_F(SceneTest, PlayThenStartBeginsARunWhoseCameraRisesFiveUnitsASecond) {
  EXPECT_EQ(Scenes::currentIndex(), kMenuScene);
  ASSERT_NE(AudioController::Instance(), nullptr);
  EXPECT_TRUE(AudioController::Instance()->musicPlayer->isPlaying()) << "the menu theme";
  StartRun();
  ASSERT_EQ(Scenes::currentIndex(), kRunScene);
  EXPECT_EQ(store->GetInt("countStartGame"), 1);
  // Keeps a hit from ending the run while the climb is measured. The switch is static and outlives
  // the app, so TearDown turns it off for the next test.
  NoDeathMode::SetEnabled(true);
  Camera* cam = Camera::Current();
  ASSERT_NE(cam, nullptr);
  float start = cam->transform().WorldPosition().y;
  Frames(120);
  // 120 frames of 1/60 s are 2 seconds, and 5 units a second over 2 seconds make 10.
  EXPECT_NEAR(cam->transform().WorldPosition().y - start, 10.0f, 0.25f);
  EXPECT_TRUE(FindTagged("Player"));
  EXPECT_EQ(AudioController::Instance()->musicPlayer->clip, AudioController::Instance()->gameLoop);
}

// Ten minutes of a run: walls are laid ahead and removed behind, so their number stays put.
TEST_F(SceneTest, AfterTenMinutesTheNumberOfLiveWallsIsStillBounded) {
  StartRun();
  NoDeathMode::SetEnabled(true);
  size_t most = 0;
  for (int second = 0; second < 600; ++second) {
    Frames(60);
    // Sampled once per simulated second. The count matches "Wall" anywhere in a name, so the tiles
    // are counted along with their wall nodes.
    most = std::max(most, CountNamed("Wall"));
  }
  // Each wall node has three picture tiles: a handful of pairs at most.
  EXPECT_LE(most, 4u * 2u * 4u);
  // The lower bound is one full pair: 2 sides of 4 objects each, a node and its three tiles.
  EXPECT_GE(CountNamed("Wall"), 2u * 4u);
  Camera* cam = Camera::Current();
  // The pairs around the camera cover its view.
  float y = cam->transform().WorldPosition().y;
  bool above = false, below = false;
  World::Current().ForEachObject([&](SceneObject& o) {
    // rfind with position 0 is a prefix test. Tiles are skipped because the span below is measured
    // from the wall node itself.
    if (o.name().rfind("WallLeft", 0) != 0 || o.name().find("Tile") != std::string::npos) return;
    float bottom = o.transform().WorldPosition().y;
    if (bottom <= y - 6) below = true;
    // A wall reaches 30.72 units up from its origin. With the camera at 100, a wall at 80 ends at
    // 110.72 and meets both conditions: 80 <= 94 and 110.72 >= 107.
    if (bottom + 30.72f >= y + 7) above = true;
  });
  EXPECT_TRUE(above && below);
  EXPECT_LE(World::Current().CountTagged("Enemy"), 40u) << "passed hazards are cleaned up";
}

TEST_F(SceneTest, TheSettingsTogglesSwitchAndRememberAcrossARestart) {
  std::string path = (std::filesystem::temp_directory_path() / "gelmo_scene_toggles.db").string();
  // SQLite may keep -wal and -shm files beside the database, so all three go, or an earlier run's
  // settings could leak in. Removing a file that does not exist is no error.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
  {
    auto file = std::make_unique<SqliteStore>(path);
    Start(file.get());
    Press("MusicButton");
    Press("SoundButton");
    Press("VibrationButton");
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_FLOAT_EQ(file->GetFloat("MusicVolume", -1), 0);
    EXPECT_FLOAT_EQ(file->GetFloat("SoundVolume", -1), 0);
    EXPECT_EQ(file->GetInt("Vibrate", -1), 0);
    EXPECT_FLOAT_EQ(AudioController::Instance()->musicPlayer->volume(), 0);
    // The app was started on a raw pointer to this store, so it must go before the store is
    // destroyed at the end of the block.
    app.reset();
  }
  {
    auto file = std::make_unique<SqliteStore>(path);
    // Read before the app starts, so the values can only come from the file.
    EXPECT_FLOAT_EQ(file->GetFloat("MusicVolume", -1), 0);
    EXPECT_EQ(file->GetInt("Vibrate", -1), 0);
    Start(file.get());
    Press("MusicButton");
    EXPECT_FLOAT_EQ(file->GetFloat("MusicVolume", -1), 0.5f);
    app.reset();
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

TEST_F(SceneTest, EverySavedKeyReadsItsFallbackFreshAndPersistsAcrossARestart) {
  std::string path = (std::filesystem::temp_directory_path() / "gelmo_scene_keys.db").string();
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
  struct Key {
    std::string name;
    bool isFloat;
    double fallback;
  };
  std::vector<Key> keys = {{"money", false, 0},
                           {"best", false, 0},
                           {"skin", false, 0},
                           {"bonus_1", false, 0},
                           {"bonus_2", false, 0},
                           {"bonus_3", false, 0},
                           {"Mode", false, 0},
                           {"MusicVolume", true, 0.5},
                           {"SoundVolume", true, 0.5},
                           {"Vibrate", false, 1},
                           {"completeTutorial", false, 0},
                           {"completeBossTutorial", false, 0},
                           {"countStartGame", false, 0}};
  for (int s = 0; s < 13; ++s) keys.push_back({"skin_" + std::to_string(s), false, 0});
  ASSERT_EQ(keys.size(), 26u);
  {
    SqliteStore file(path);
    for (const Key& k : keys) {
      EXPECT_FALSE(file.HasKey(k.name)) << k.name;
      // The written values differ from both the key's fallback and the -1 used when reading back:
      // 0.5 becomes 0.75, and Vibrate's 1 becomes 8.
      if (k.isFloat) file.SetFloat(k.name, float(k.fallback) + 0.25f);
      else file.SetInt(k.name, int(k.fallback) + 7);
    }
  }
  SqliteStore file(path);
  for (const Key& k : keys) {
    if (k.isFloat) EXPECT_FLOAT_EQ(file.GetFloat(k.name, -1), float(k.fallback) + 0.25f) << k.name;
    else EXPECT_EQ(file.GetInt(k.name, -1), int(k.fallback) + 7) << k.name;
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

TEST_F(SceneTest, TheFirstMenuSeedsAFreshSaveAndALostRunReturnsToTheMenu) {
  // SetUp wrote only the two tutorial keys, so these values come from loading the menu.
  EXPECT_EQ(store->GetInt("skin_3"), 1);
  EXPECT_EQ(store->GetInt("skin"), 3);
  StartRun();
  ASSERT_EQ(Scenes::currentIndex(), kRunScene);
  // Stand still until the shaft ends the run.
  for (int i = 0; i < 60 * 120 && MainController::instance && MainController::instance->pause > 0; ++i)
    Frames(1);
  // The wait also stops when the controller is gone or after 7200 frames (two minutes), so both
  // outcomes are ruled out here.
  ASSERT_TRUE(MainController::instance);
  EXPECT_EQ(MainController::instance->pause, 0) << "a gelmo that never moves is hit sooner or later";
  // Press aims at the button's current place on screen, so the popup gets half a second to come up
  // first.
  Frames(30);
  Press("PopupMenuButton");
  EXPECT_EQ(Scenes::currentIndex(), kMenuScene);
  EXPECT_FLOAT_EQ(Time::scale(), 0.75f);
}

}  // namespace
}  // namespace gelmo::testing
