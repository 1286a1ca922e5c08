// The rewarded-video offers of the run-over popup and of the menu, on the real scenes.
#include <gtest/gtest.h>

#include "ads/offers_fixture.hpp"
#include "ads/skin_offer_label.hpp"
#include "progress/save_keys.hpp"

namespace gelmo::testing {
namespace {

using Reward = ShowRewardVideo::Reward;

// The kinds granted so far, in order. The list behind it is static and cleared in the fixture's
// SetUp, so comparing it whole shows that the test granted these rewards and no others.
std::vector<Reward> Kinds() {
  std::vector<Reward> out;
  for (const auto& g : ShowRewardVideo::GrantedRewards()) out.push_back(g.kind);
  return out;
}

TEST_F(OffersTest, ContinueClosedEarlyGrantsNothingAndWatchedToTheEndResumesWithOneMoreLife) {
  network.loaded = true;
  RunOver(40);
  Press("ContinueOfferButton");
  EXPECT_EQ(network.shows, std::vector<int>{AdType::kRewardedVideo});
  EXPECT_EQ(network.listener(), OfferOn("ContinueOfferButton"));

  // Sends shown and closed(false) without a finished event in between, which is the sequence that
  // must not pay.
  network.Video(false);
  Frames(3);
  EXPECT_EQ(Player()->AdditionPower(), 0);
  EXPECT_EQ(PauseFactor(), 0) << "the run stays over";
  EXPECT_TRUE(Named("ContinueOfferButton")->shown()) << "the offer stays for another try";

  // Moves the scale away from 0.75, so that finding 0.75 after the reward proves that continuing
  // the run sets it.
  Time::SetScale(1.2f);
  Press("ContinueOfferButton");
  network.Video(true);
  // The video events only set a flag in the offer; the grant happens in its next frame, so
  // checking before this call would be too early.
  Frames(1);
  EXPECT_EQ(Player()->AdditionPower(), 1);
  EXPECT_EQ(PauseFactor(), 1);
  EXPECT_TRUE(Player()->_isGod) << "two seconds of invulnerability";
  EXPECT_FLOAT_EQ(Time::scale(), 0.75f);
  EXPECT_EQ(Named("ContinueOfferButton"), nullptr) << "hidden: one continue per run";
  EXPECT_EQ(Kinds(), std::vector<Reward>{Reward::Continue});
  EXPECT_TRUE(Log::Contains("Video closed"));

  // The continued run ends again and pays its whole score again, the 40 before the continue too.
  int money = Store::GetInt("money");
  World::Current().FindNamed("ScoreUI")->Find<ScoreUI>()->score = 55;
  Frames(130);  // past the invulnerability
  EndRun();
  EXPECT_EQ(Store::GetInt("money"), money + 55);
  EXPECT_EQ(Store::GetInt("best"), 55);
}

TEST_F(OffersTest, CoinsOfferPaysTheRunsScoreAgainFlushedThenLeavesForTheMenu) {
  network.loaded = true;
  Store::SetInt("money", 10);
  RunOver(40);
  // The 10 stored beforehand plus the 40 the run itself paid when it ended. The offer then pays
  // the same 40 again, which gives the 90 below.
  ASSERT_EQ(Store::GetInt("money"), 50);
  Press("CoinsOfferButton");
  // Read after the run's own payment and the press, so that a higher count later can only come
  // from what follows the video.
  int flushes = counting.flushes;
  network.Video(true);
  Frames(3);
  EXPECT_EQ(Store::GetInt("money"), 90);
  EXPECT_GT(counting.flushes, flushes) << "the coins are on disk before the menu shows them";
  EXPECT_EQ(Scenes::currentIndex(), kMenuScene);
  EXPECT_FLOAT_EQ(Time::scale(), 0.75f);
  EXPECT_EQ(Kinds(), std::vector<Reward>{Reward::Coins});
}

TEST_F(OffersTest, TheLastOfferPressedHearsTheVideo) {
  network.loaded = true;
  RunOver(20);
  Press("ContinueOfferButton");
  // The network holds a single listener, so this press takes the place of the continue offer, and
  // the video below is reported to the coins offer alone.
  Press("CoinsOfferButton");
  EXPECT_EQ(network.listener(), OfferOn("CoinsOfferButton"));
  network.Video(true);
  Frames(3);
  EXPECT_EQ(Kinds(), std::vector<Reward>{Reward::Coins}) << "the continue offer was no longer listening";
  EXPECT_EQ(Scenes::currentIndex(), kMenuScene);
}

// The scripted network starts with loaded at false and this test leaves it there, so each press
// finds no video.
TEST_F(OffersTest, WithNoVideoLoadedNoOfferShowsAnything) {
  OpenShop();
  Press("SkinOffer1");
  Press("ShopBackButton");
  RunOver(30);
  Press("ContinueOfferButton");
  Press("CoinsOfferButton");
  Frames(3);
  EXPECT_TRUE(network.shows.empty());
  EXPECT_EQ(Player()->AdditionPower(), 0);
  // Just what the run paid by itself; a granted coins offer would have made it 60.
  EXPECT_EQ(Store::GetInt("money"), 30);
  EXPECT_TRUE(ShowRewardVideo::GrantedRewards().empty());
}

TEST_F(OffersTest, SkinOffersGrantTheirSkinOnceAndAskNothingForAnOwnedOne) {
  network.loaded = true;
  OpenShop();
  // The skins share one store and one shop, so each pass starts with the earlier skins owned and
  // the last of them selected.
  for (int skin : {1, 2, 10}) {
    std::string offer = "SkinOffer" + std::to_string(skin);
    SCOPED_TRACE(offer);
    const UiText* caption = Named(offer + "Text")->Find<UiText>();
    ASSERT_EQ(caption->text(), "WATCH");

    Press(offer);
    network.Video(false);  // closed early: nothing
    Frames(2);
    EXPECT_EQ(Store::GetInt(SaveKeys::SkinKey(skin)), 0);

    Press(offer);
    // Taken after the attempt that was closed early, so the increase belongs to the video watched
    // to the end.
    int flushes = counting.flushes;
    network.Video(true);
    Frames(2);
    EXPECT_EQ(Store::GetInt(SaveKeys::SkinKey(skin)), 1);
    EXPECT_EQ(Store::GetInt("skin"), skin) << "owned and selected";
    EXPECT_GT(counting.flushes, flushes);
    EXPECT_EQ(caption->text(), "OWNED") << "refreshed through ShowAds";
    EXPECT_EQ(Named("SkinLock" + std::to_string(skin)), nullptr) << "the shop's lock marker hides";
    EXPECT_TRUE(Named("SkinSelect" + std::to_string(skin))->Find<UiImage>()->enabled())
        << "and the highlight moves";
    // In the first pass skin 1 is the selected one and keeps its highlight; from the second pass
    // on it must have lost it.
    if (skin != 1) {
      EXPECT_FALSE(Named("SkinSelect1")->Find<UiImage>()->enabled());
    }

    // The list keeps growing over the loop, two videos for each skin (one closed early, one
    // watched), so the size is compared before and after the press: 2 for the first skin, 4 for
    // the second, 6 for the third.
    size_t shows = network.shows.size();
    IRewardedVideoListener* before = network.listener();
    Press(offer);  // owned now: nothing is asked for
    EXPECT_EQ(network.shows.size(), shows);
    EXPECT_EQ(network.listener(), before);
  }
  // One grant per skin, with none for the early closes or the presses on owned skins. Index 2 is
  // the last pass of the loop, hence skin 10.
  ASSERT_EQ(ShowRewardVideo::GrantedRewards().size(), 3u);
  EXPECT_EQ(ShowRewardVideo::GrantedRewards()[2].skin, 10);
}

TEST_F(OffersTest, AnOfferDestroyedWithItsSceneIsUnregistered) {
  network.loaded = true;
  OpenShop();
  Press("SkinOffer2");
  ASSERT_EQ(network.listener(), OfferOn("SkinOffer2"));
  Press("ShopBackButton");
  Press("PlayButton");
  Press("StartButton");
  // Starting the run has replaced the menu scene and destroyed the offer, which must have cleared
  // its registration; otherwise the network would call into a dead object at the next event.
  EXPECT_EQ(network.listener(), nullptr);
  network.Video(true);  // reaches no one
  Frames(2);
  EXPECT_EQ(Store::GetInt(SaveKeys::SkinKey(2)), 0);
}

}  // namespace
}  // namespace gelmo::testing
