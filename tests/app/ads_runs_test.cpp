// Scripted headless runs with the stand-in network, checked from their traces as a tool
// comparing runs would: death, the continue video watched, and the run going on with one more
// life under two seconds of invulnerability; a skin won in the menu; and the application key
// nowhere in what a run leaves behind.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "ads/ads_app_key.hpp"
#include "progress/save_keys.hpp"
#include "tools/run_session.hpp"

namespace gelmo::testing {
namespace {

std::vector<nlohmann::json> Frames(const std::string& trace) {
  std::vector<nlohmann::json> out;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

std::string Play(const std::string& script, double seconds, uint64_t seed = 3) {
  InputScript s;
  EXPECT_FALSE(InputScript::Parse(script, "test", s));
  SessionOptions o;
  o.seed = seed;
  o.bot = false;
  o.script = &s;
  o.trace = true;
  BotSession session(o);
  // Past the tutorial, whose first step would hold the run until the gelmo moves.
  session.store().SetInt(SaveKeys::KeyCompleteTutorial.key, 1);
  session.Seconds(seconds);
  return session.trace;
}

// The first frame at or after `from` for which `test` holds, or -1.
template <class F>
long First(const std::vector<nlohmann::json>& frames, long from, F&& test) {
  for (long i = std::max(from, 0L); i < long(frames.size()); ++i)
    if (test(frames[size_t(i)])) return i;
  return -1;
}

bool RunOver(const nlohmann::json& f) {
  return !f["player"].is_null() && f["player"]["AdditionPower"] == 0 && f["pause"] == 0;
}

TEST(AdsRunsTest, DeathThenAContinueVideoWatchedAndTheRunGoesOnWithOneMoreLife) {
  // The gelmo is left alone until a hazard ends its run; the same seed ends it at the same
  // moment, so a first pass finds that moment and the second presses the offer after it.
  std::vector<nlohmann::json> first = Frames(Play("1 click PlayButton\n1.5 click StartButton\n", 60));
  long death = First(first, 0, RunOver);
  ASSERT_GE(death, 0) << "the run never ended";
  double at = first[size_t(death)]["realtime"].get<double>();
  std::ostringstream script;
  script << "1 click PlayButton\n1.5 click StartButton\n"
         << at + 1.0 << " click ContinueOfferButton\n"
         << at + 2.0 << " ad finish\n";
  std::vector<nlohmann::json> frames = Frames(Play(script.str(), at + 8));

  ASSERT_EQ(First(frames, 0, RunOver), death) << "the same seed ends the run at the same frame";
  long shown = First(frames, death, [](const nlohmann::json& f) { return f["ads"]["showing"] == true; });
  ASSERT_GT(shown, death) << "the offer put a video on screen";
  long resumed = First(frames, shown, [](const nlohmann::json& f) { return f["pause"] == 1; });
  ASSERT_GT(resumed, shown);
  const nlohmann::json& r = frames[size_t(resumed)];
  EXPECT_EQ(r["player"]["AdditionPower"], 1);
  EXPECT_EQ(r["player"]["_isGod"], true);
  EXPECT_EQ(r["timeScale"], 0.75);
  EXPECT_EQ(r["ads"]["rewards"], nlohmann::json::array({"continue"}));
  EXPECT_EQ(r["ads"]["showing"], false);
  // Invulnerable for two seconds of real time, and the camera rises again.
  long mortal =
      First(frames, resumed, [](const nlohmann::json& f) { return f["player"]["_isGod"] == false; });
  ASSERT_GT(mortal, resumed);
  double god = frames[size_t(mortal)]["realtime"].get<double>() - r["realtime"].get<double>();
  EXPECT_NEAR(god, 2.0, 0.05);
  EXPECT_GT(frames[size_t(mortal)]["camera"].get<double>(), r["camera"].get<double>());
}

TEST(AdsRunsTest, ASkinOfferInTheMenuWatchedToTheEndOwnsTheSkinAndClosedEarlyDoesNot) {
  struct Case {
    const char* close;
    nlohmann::json rewards;
  };
  const Case cases[] = {{"ad finish", nlohmann::json::array({"skin 10"})},
                        {"ad close", nlohmann::json::array()}};
  for (const Case& c : cases) {
    std::vector<nlohmann::json> frames =
        Frames(Play(std::string("1 click ShopButton\n2 click SkinOffer10\n4 ") + c.close + "\n", 6));
    long shown = First(frames, 0, [](const nlohmann::json& f) { return f["ads"]["showing"] == true; });
    ASSERT_GE(shown, 0) << c.close;
    EXPECT_EQ(frames[size_t(shown) - 1]["ads"]["loaded"], true) << "a video was ready before the press";
    EXPECT_EQ(frames.back()["ads"]["showing"], false) << c.close;
    EXPECT_EQ(frames.back()["ads"]["rewards"], c.rewards) << c.close;
  }
}

// The close event reaches the offer at the end of the frame the card goes in, and the offer
// grants in its next frame: the same frame in every run, so the same seed and input give the
// same trace byte for byte, the frames after the reward included.
TEST(AdsRunsTest, AVideoPaysInTheFrameAfterItsCardGoesInEveryRun) {
  const std::string script = "1 click ShopButton\n2 click SkinOffer10\n4 ad finish\n";
  std::string first;
  for (int run = 0; run < 4; ++run) {
    std::string trace = Play(script, 5);
    std::vector<nlohmann::json> frames = Frames(trace);
    long shown = First(frames, 0, [](const nlohmann::json& f) { return f["ads"]["showing"] == true; });
    ASSERT_GE(shown, 0);
    long gone = First(frames, shown, [](const nlohmann::json& f) { return f["ads"]["showing"] == false; });
    ASSERT_GT(gone, shown);
    long paid = First(frames, 0, [](const nlohmann::json& f) { return !f["ads"]["rewards"].empty(); });
    EXPECT_EQ(paid, gone + 1) << "run " << run;
    if (run == 0) first = trace;
    else EXPECT_TRUE(trace == first) << "run " << run << " differs from the first";
  }
}

TEST(AdsRunsTest, TheApplicationKeyIsInNoLogLineAndNoTrace) {
  const std::string key(AdAppKey());
  ASSERT_EQ(key.size(), 48u);
  Log::Clear();
  std::string trace = Play(
      "1 click ShopButton\n2 click SkinOffer1\n3 ad close\n5 click SkinOffer1\n6 ad finish\n"
      "7 click ShopBackButton\n8 click PlayButton\n8.5 click StartButton\n",
      10);
  ASSERT_NE(trace.find("\"loaded\":true"), std::string::npos) << "the network was started with the key";
  for (const std::string& line : Log::Lines()) EXPECT_EQ(line.find(key), std::string::npos) << line;
  EXPECT_EQ(trace.find(key), std::string::npos);
}

}  // namespace
}  // namespace gelmo::testing

namespace gelmo::testing {
namespace {

TEST(AdsRunsTest, TheBotWatchesAVideoToContinueOncePerRun) {
  SessionOptions o;
  o.seed = 5;
  o.botOptions.giveUpAfter = 6;  // so that its runs keep ending
  BotSession session(o);
  std::vector<int> continuedIn;  // the scene load of each run the bot continued
  size_t seen = 0;
  session.afterFrame = [&](App&) {
    const auto& granted = ShowRewardVideo::GrantedRewards();
    for (; seen < granted.size(); ++seen)
      if (granted[seen].kind == ShowRewardVideo::Reward::Continue) continuedIn.push_back(Scenes::loadCount());
  };
  session.Seconds(120);
  ASSERT_GE(continuedIn.size(), 2u) << "the bot never used the continue offer";
  for (size_t i = 1; i < continuedIn.size(); ++i)
    EXPECT_NE(continuedIn[i], continuedIn[i - 1]) << "twice in one run";
  EXPECT_TRUE(session.stats.moneyMismatches == 0) << "a continued run pays each point once";
}

}  // namespace
}  // namespace gelmo::testing
