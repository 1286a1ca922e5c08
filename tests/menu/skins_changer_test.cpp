/*
 * Checks the menu carousel, which steps through owned skins, and the markers that show selection
 * and ownership in the shop. The carousel updates the gelmo and the store at once, but the shop's
 * markers read the store again only when an event they listen to is raised. Load makes skin 3
 * owned in each test, on top of the skins listed.
 */
#include <gtest/gtest.h>

#include "menu/menu_fixture.hpp"

namespace gelmo::testing {
namespace {

TEST_F(MenuTest, TheCarouselWalksUpwardThroughOwnedSkinsFromZeroAfterALoad) {
  struct Case {
    std::initializer_list<int> owned;
    const char* presses;  // R or L
    std::vector<int> selected;
  };
  // clang-format off
  const Case cases[] = {
      {{5}, "RRL", {3, 5, 3}},     // 1, 2, 3; 4, 5; 4, skip 5, 6 .. 12, 0 .. 3
      {{5, 7}, "RRL", {3, 5, 7}},  // Left from 5 asks for 4 and walks up to 7
      {{0}, "LL", {3, 0}},         // Left from 0 asks for 12, walks 12, 0 (skipped), 1, 2, 3; then 2 .. 0
      {{12}, "RL", {3, 12}},      {{1, 2}, "RRR", {1, 2, 3}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses);
    MenuScene s = Load(0, c.owned);
    EXPECT_EQ(s.carousel->Skin(), 0);
    for (size_t i = 0; c.presses[i]; ++i) {
      c.presses[i] == 'R' ? s.carousel->Right() : s.carousel->Left();
      EXPECT_EQ(s.carousel->Skin(), c.selected[i]);
      EXPECT_EQ(s.gelmo->selectedSkin(), c.selected[i]);
      EXPECT_EQ(store.GetInt("skin"), c.selected[i]);
    }
    // Presses change the stored selection without forcing it to disk.
    EXPECT_EQ(store.flushes, 0);
    for (int id : c.owned) store.SetInt("skin_" + std::to_string(id), 0);
  }
}

TEST_F(MenuTest, WithOnlyTheDefaultSkinTheArrowsDoNothing) {
  MenuScene s = Load(0);
  // The gelmo is given a skin the carousel is not on, so an arrow that redrew it would be noticed.
  s.gelmo->ShowSkin(6);
  s.carousel->Right();
  s.carousel->Left();
  EXPECT_EQ(s.carousel->Skin(), 0);
  EXPECT_EQ(s.gelmo->selectedSkin(), 6);
  EXPECT_TRUE(store.unflushed.empty()) << "nothing is written";
}

TEST_F(MenuTest, ASaveThatLostTheDefaultSkinLeavesTheCarouselWhereItIs) {
  // Skin 5 owned alone and selected: no second owned skin for the walk to find.
  MenuScene s = Load(0, {5});
  // Load writes skin_3, so its loss can only be set up afterwards.
  store.SetInt("skin_3", 0);
  s.carousel->Right();
  s.carousel->Right();
  ASSERT_EQ(s.carousel->Skin(), 5);
  // The first presses wrote the selection, so the list is cleared to catch writes of the third
  // press alone.
  store.unflushed.clear();
  s.carousel->Right();
  EXPECT_EQ(s.carousel->Skin(), 5);
  EXPECT_TRUE(store.unflushed.empty());
}

TEST_F(MenuTest, TheCarouselSavesAtOnceButTheShopHighlightMovesOnlyAtTheNextSkinEvent) {
  MenuScene s = Load(0, {5});
  s.carousel->Right();
  s.carousel->Right();
  EXPECT_EQ(store.GetInt("skin"), 5);
  EXPECT_TRUE(s.Highlighted(3));
  EXPECT_FALSE(s.Highlighted(5));
  MenuAudioController::SkinBuy.Raise();
  EXPECT_FALSE(s.Highlighted(3));
  EXPECT_TRUE(s.Highlighted(5));
}

TEST_F(MenuTest, MarkersFollowAnotherEventTheyJoinAndLeaveEveryEventWhenGone) {
  ComponentEvent granted;
  MenuScene s = Load(0);
  s.highlights[1]->Listen(granted);
  s.locks[1]->Listen(granted);
  ASSERT_TRUE(s.Locked(1));
  // Changing the store alone moves no marker; the raise below makes both read it again.
  store.SetInt("skin_1", 1);
  store.SetInt("skin", 1);
  granted.Raise();  // a video granted Bunny
  EXPECT_FALSE(s.Locked(1));
  EXPECT_TRUE(s.Highlighted(1));
  store.SetInt("skin_1", 0);
  granted.Raise();
  EXPECT_TRUE(s.Locked(1)) << "a hidden lock stays subscribed and shows itself again";
  size_t subscribers = MenuAudioController::SkinBuy.size();
  // One highlight and one lock for each of the 13 skins make at least 26.
  EXPECT_GE(subscribers, size_t(2 * kSkinCount));
  app->LoadNow(1);  // the menu goes
  Frames(1);
  // Both events are raised after the markers are gone, when neither may still hold a subscriber.
  MenuAudioController::SkinBuy.Raise();
  granted.Raise();
  EXPECT_EQ(MenuAudioController::SkinBuy.size(), 0u);
  EXPECT_EQ(granted.size(), 0u);
}

}  // namespace
}  // namespace gelmo::testing
