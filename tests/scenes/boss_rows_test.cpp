// Every boss of the table, in the shipped game: selected by its number, it is the boss the run
// creates, and beating it does what the shop and the shaft promise. A boss added to the table
// is checked here without a new test.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "art/art.hpp"
#include "audio/audio_controller.hpp"
#include "bosses/boss.hpp"
#include "data/bosses.hpp"
#include "progress/save_keys.hpp"
#include "run/game_controller.hpp"
#include "scenes_fixture.hpp"
#include "stage/main_controller.hpp"

namespace gelmo::testing {
namespace {

class BossRowsTest : public SceneTest {
 protected:
  // A fresh save past the tutorial, and a run started from the menu.
  GameController* FreshRun() {
    app.reset();  // before the store it writes to
    store = std::make_unique<MemoryStore>();
    store->SetInt("completeTutorial", 1);
    store->SetInt("completeBossTutorial", 1);
    Start(store.get());
    StartRun();
    Frames(2);
    EXPECT_EQ(Scenes::currentIndex(), kRunScene);
    return MainController::instance->GameController();
  }
  std::set<int> OwnedSkins() const {
    std::set<int> owned;
    for (int id = 0; id < kSkinCount; ++id)
      if (store->GetInt(SaveKeys::SkinKey(id)) == 1) owned.insert(id);
    return owned;
  }
  int OneShotsStarted() const {
    int n = 0;
    for (size_t c = 0; c < platform->audio.channelCount(); ++c) n += platform->audio.channel(int(c)).oneShots;
    return n;
  }
};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

TEST_F(BossRowsTest, EachBossIsTheOneItsNumberSelectsAndItsDefeatPaysWhatTheShopPromises) {
  std::set<ClipId> deathCalls;
  for (const BossInfo& row : kBosses) {
    for (int setting = 0; setting < kSettingCount; ++setting) {
      SCOPED_TRACE(std::string(row.nameFragment) + " beaten in setting " + std::to_string(setting));
      GameController* game = FreshRun();
      ASSERT_NE(game, nullptr);
      game->SetGameState(setting);
      AudioController* audio = AudioController::Instance();

      game->SetSelectBoss(int(row.id));
      SceneObject* object = FindTagged("Boss");
      ASSERT_NE(object, nullptr) << "selecting a boss creates it at once";
      EXPECT_EQ(World::Current().CountTagged("Boss"), 1u);
      for (const BossInfo& other : kBosses)
        EXPECT_EQ(NamesBoss(object->name(), other.id), &other == &row) << object->name();
      EXPECT_EQ(audio->musicPlayer->clip, audio->bossFight);
      Frames(1);  // the boss starts its routines
      ASSERT_EQ(FindTagged("Boss"), object);
      Boss* boss = object->Find<Boss>();
      ASSERT_NE(boss, nullptr);
      ASSERT_FALSE(boss->isDefence) << "a boss can be beaten from its spawn";

      const std::set<int> ownedBefore = OwnedSkins();
      const int oneShotsBefore = OneShotsStarted();
      const ClipId death = audio->*AudioController::ClipField(row.deathClip);
      const int deathCallsBefore = platform->audio.OneShotCount(death);
      Ref<SceneObject> beaten = object;
      boss->SetHP(0);

      // Exactly one skin more, the one the shop says this boss gives.
      std::set<int> gained;
      for (int id : OwnedSkins())
        if (!ownedBefore.count(id)) gained.insert(id);
      ASSERT_EQ(gained.size(), 1u);
      const std::string& info = ShippedData().menu.infos[size_t(*gained.begin())];
      EXPECT_NE(info.find("for defeat " + Lower(row.nameFragment)), std::string::npos) << info;

      // Its own death call, once, and nothing else.
      EXPECT_NE(death, kNoClip);
      EXPECT_EQ(platform->audio.OneShotCount(death), deathCallsBefore + 1);
      EXPECT_EQ(OneShotsStarted(), oneShotsBefore + 1);
      deathCalls.insert(death);

      // The run music, and the shaft moved on to the next setting.
      EXPECT_EQ(audio->musicPlayer->clip, audio->gameLoop);
      const int next = (setting + 1) % kSettingCount;
      EXPECT_EQ(game->GameState(), next);
      EXPECT_EQ(FindTagged("Background")->Find<SpriteView>()->sprite,
                Sprites::Find(BackgroundSpriteName(next)));
      Frames(1);
      EXPECT_FALSE(beaten.alive());
      EXPECT_FALSE(game->IsBossAlive());
    }
  }
  EXPECT_EQ(deathCalls.size(), kBosses.size()) << "every boss has a death call of its own";
}

}  // namespace
}  // namespace gelmo::testing
